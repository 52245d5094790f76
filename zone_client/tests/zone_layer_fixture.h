#pragma once

// Helpers of the layer tests: a data root whose scenes come from memory, a
// client that records actions, a logger factory that keeps what is logged,
// and a fixture with a layer and short ways to feed it messages.
//
// The types and the zone factory are installed by the test binary's global
// environment (battle_local_play_test.cpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"
#include "base/time/clock.h"
#include "zone/data/item_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/client_mirror.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

// Reaches the layer's store directly, for objects no message makes.
class ZoneLayerTestPeer {
 public:
  static bool Add(ZoneLayer& layer, const CommonLang::Ref<ZoneObject>& obj) { return layer.addObj(obj); }
  // A scene copy carries no terrain grid; tests give the layer one.
  static void SetTerrainSrc(ZoneLayer& layer, const CommonLang::Ref<CommonAI::Zone::ZoneInfo>& grid) {
    layer.mTerrainDataSrc = grid;
  }
};

namespace testing_layer {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
namespace Zone = CommonAI::Zone;
namespace Editor = CommonAI::Zone::ZoneEditor;

// Scenes by id from memory; the layer's cached, cloned load finds them.
class MemoryRoot : public Editor::EditorTemplates {
 public:
  MemoryRoot() : EditorTemplates(Str(""), &Zone::TemplateManager::MessageCodec()) {}
  Ref<Editor::SceneData> LoadScene(const Str& file, bool, bool) override {
    const std::string path = file.str();
    const size_t end = path.rfind(".xml");
    size_t start = end;
    while (start > 0 && isdigit(static_cast<unsigned char>(path[start - 1]))) --start;
    if (end == std::string::npos || start == end) return nullptr;
    const int32_t id = std::stoi(path.substr(start, end - start));
    for (const auto& scene : scenes)
      if (scene->ID == id) return scene;
    return nullptr;
  }
  using EditorTemplates::LoadScene;
  Ref<Editor::SceneData> AddScene(int32_t id, const char* file = "scene.bg", const char* bgm = "theme.ogg") {
    auto scene = New<Editor::SceneData>();
    scene->ID = id;
    scene->FileName = Str(file);
    scene->BGM = Str(bgm);
    scenes.push_back(scene);
    return scene;
  }
  std::vector<Ref<Editor::SceneData>> scenes;
};

class RecordingClient : public ILayerClient {
 public:
  void SendAction(const Ref<Zone::Action>& action) override { actions.push_back(action); }
  std::vector<Ref<Zone::Action>> actions;
};

// Keeps every logger it makes, by name.
class KeepingLoggers : public CommonLang::LoggerFactory {
 public:
  Ref<CommonLang::Logger> CreateLogger(const Str& name) override {
    auto logger = New<CommonLang::ListLogger>(name);
    made.push_back(logger);
    return logger;
  }
  // Every line logged so far by loggers named `name`.
  std::vector<std::string> Lines(const char* name) {
    std::vector<std::string> out;
    for (const auto& logger : made) {
      if (logger->Name().str() != name) continue;
      CommonLang::List<Str> lines;
      logger->PopLogs(lines);
      for (const Str& line : lines) out.push_back(line.str());
    }
    return out;
  }
  std::vector<Ref<CommonLang::ListLogger>> made;
};

// Installs a KeepingLoggers for its lifetime.
class LoggerScope {
 public:
  LoggerScope() : saved(CommonLang::LoggerFactory::CurrentFactory()), loggers(New<KeepingLoggers>()) {
    CommonLang::ListLogger::EnableConsole = false;
    CommonLang::LoggerFactory::SetFactory(loggers);
  }
  ~LoggerScope() {
    CommonLang::LoggerFactory::SetFactory(saved);
    CommonLang::ListLogger::EnableConsole = true;
  }
  Ref<CommonLang::LoggerFactory> saved;
  Ref<KeepingLoggers> loggers;
};

class LayerTest : public ::testing::Test {
 protected:
  static constexpr int32_t kUnitTemplate = 101;
  static constexpr int32_t kItemTemplate = 201;
  static constexpr int32_t kSpellTemplate = 301;
  static constexpr int32_t kSceneID = 7;

  LayerTest() {
    InstallClientMirror();
    root = New<MemoryRoot>();
    root->AddScene(kSceneID);
    auto unit = New<Zone::UnitInfo>();
    unit->ID = kUnitTemplate;
    unit->Name = Str("Soldier");
    unit->BodySize = 1.0f;
    root->Templates().addUnit(unit);
    auto item = New<Zone::ItemTemplate>();
    item->ID = kItemTemplate;
    item->Name = Str("Gem");
    item->BodySize = 0.5f;
    root->Templates().addItem(item);
    auto spell = New<Zone::SpellTemplate>();
    spell->ID = kSpellTemplate;
    root->Templates().addSpell(spell);
    layer = New<ZoneLayer>(*root, &client);
    layer->SetClock(clock);
  }

  void Send(const Ref<CommonLang::IMessage>& msg) { layer->ProcessMessage(msg); }

  void Enter(int32_t sceneID = kSceneID) {
    auto enter = New<Zone::ClientEnterScene>();
    enter->sceneID = sceneID;
    enter->spaceDiv = 10;
    enter->resVersion = Str("r1");
    Send(enter);
  }

  static Ref<Zone::SyncUnitInfo> UnitSync(uint32_t id, float x, float y, uint8_t force = 0,
                                          int32_t templateID = kUnitTemplate) {
    auto syn = New<Zone::SyncUnitInfo>();
    syn->ObjectID = id;
    syn->TemplateID = templateID;
    syn->x = x;
    syn->y = y;
    syn->Force = force;
    return syn;
  }

  static Ref<Zone::AddUnitEvent> AddUnit(uint32_t id, float x, float y, float direction = 0.0f) {
    auto add = New<Zone::AddUnitEvent>();
    add->Sync = UnitSync(id, x, y);
    add->Sync->direction = direction;
    return add;
  }

  static Ref<Zone::SyncItemInfo> ItemSync(uint32_t id, float x, float y, uint8_t force = 0) {
    auto syn = New<Zone::SyncItemInfo>();
    syn->ObjectID = id;
    syn->TemplateID = kItemTemplate;
    syn->x = x;
    syn->y = y;
    syn->Force = force;
    return syn;
  }

  static Ref<Zone::AddItemEvent> AddItem(uint32_t id, float x, float y) {
    auto add = New<Zone::AddItemEvent>();
    add->Sync = ItemSync(id, x, y);
    return add;
  }

  static Ref<Zone::RemoveObjectEvent> Remove(uint32_t id) {
    auto remove = New<Zone::RemoveObjectEvent>();
    remove->object_id = id;
    return remove;
  }

  LoggerScope logs;  // first: the layer takes its loggers when made
  CommonLang::FakeClock clock{1000};
  RecordingClient client;
  Ref<MemoryRoot> root;
  Ref<ZoneLayer> layer;
};

}  // namespace testing_layer
}  // namespace CommonAIClient
