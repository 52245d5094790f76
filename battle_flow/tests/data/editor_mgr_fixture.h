#pragma once

// The battle data loaders' tests read testdata/battle/game as an unpacked
// resource folder, with a runtime to step routines and the engine log
// captured. Every process-wide setting they touch is put back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/data/battle_res_load.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "game_utils/fun.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"
#include "tolvane_paths.h"

namespace BattleDataTest {

class RoutineHost : public Platform::Engine::Behaviour {};

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BattleEditorMgr::ResetForTests();
    mNotice = Fun::NoticeLv.load();
    Fun::SetNoticeLv(0);
    mBin = CommonAI::Zone::ZoneEditor::EditorTemplates::DEFAULT_LOAD_FROM_BIN;
    // Once: every install rebuilds the message codec.
    static const bool kFactory = [] {
      CommonAI::Zone::TemplateManager::setFactory(
          CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
      return true;
    }();
    (void)kFactory;
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::filesystem::path(TOLVANE_TESTDATA) / "battle/game");
    mRuntime = std::make_unique<Platform::Engine::Runtime>();
    mRuntime->Registry().Register<RoutineHost, Platform::Engine::Behaviour>("RoutineHost",
                                                                          "Tests.BattleData.RoutineHost");
    mHost = mRuntime->CreateObject("host")->AddComponent<RoutineHost>();
  }
  void TearDown() override {
    mHost = {};
    mRuntime.reset();
    BattleEditorMgr::ResetForTests();
    CommonAI::Zone::ZoneEditor::EditorTemplates::DEFAULT_LOAD_FROM_BIN = mBin;
    Fun::SetNoticeLv(mNotice);
    ResourceManager::TEST_Reset();
  }

  // Starts `routine` (its first step runs now) and steps frames until it
  // ends; returns the frames stepped, or -1 when it still runs after 200.
  int RunToEnd(Platform::Engine::Routine routine) {
    const auto handle = mHost->StartRoutine(std::move(routine));
    for (int frames = 0; frames <= 200; ++frames) {
      if (!handle.IsRunning()) return frames;
      mRuntime->Step(0.033f);
    }
    return -1;
  }
  void Step() { mRuntime->Step(0.033f); }

  // Engine log lines containing `part`.
  std::vector<std::string> LinesWith(const std::string& part) const {
    std::vector<std::string> found;
    for (const auto& line : mLog.Lines())
      if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
  }

  static BattleEditorMgr& Made() {
    BattleEditorMgr::Create(nullptr);
    return *BattleEditorMgr::Self();
  }

  Platform::Engine::LogCapture mLog;
  std::unique_ptr<Platform::Engine::Runtime> mRuntime;
  Platform::Engine::Handle<RoutineHost> mHost;
  int32_t mNotice = 0;
  bool mBin = true;
};

}  // namespace BattleDataTest
