#pragma once

// A small world for the unit mirror tests: a data root with a few
// templates and a layer on it, with the mirror's default creators in the
// factory, so units can come in through the layer's messages and the
// effects they make come back through the layer.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/lang/list.h"
#include "zone/data/buff_template.h"
#include "zone/data/config.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/zone_types.h"
#include "zone_client/layer/client_mirror.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"
#include "zone_client/unit/zone_unit_buffs.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient::testing_unit {

using CommonAI::Zone::BuffTemplate;
using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::SyncUnitInfo;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::UnitActionData;
using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitFieldChangedEvent;
using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// A data root whose one scene comes from memory, whatever file is asked for.
class UnitRoot : public EditorTemplates {
 public:
  UnitRoot() : EditorTemplates(Str(""), &TemplateManager::MessageCodec()) {}
  Ref<CommonAI::Zone::ZoneEditor::SceneData> LoadScene(const Str&, bool, bool) override { return scene; }
  using EditorTemplates::LoadScene;
  Ref<CommonAI::Zone::ZoneEditor::SceneData> scene;
};

class UnitMirrorTest : public ::testing::Test {
 protected:
  static constexpr int32_t kUnitTemplate = 100;

  static void SetUpTestSuite() {
    static std::once_flag once;
    std::call_once(once, [] {
      auto& registry = CommonLang::TypeRegistry::Global();
      CommonLang::RegisterCommonLangTypes(registry);
      CommonAI::RegisterZoneTypes(registry);
      TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<
                                  CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
      InstallClientMirror();
    });
  }

  void SetUp() override {
    root = New<UnitRoot>();
    layer = New<ZoneLayer>(*root, nullptr);
    info = New<UnitInfo>();
    info->ID = kUnitTemplate;
    info->Name = Str("Knight");
    info->MoveSpeedSEC = 5.0f;
    info->TurnSpeedSEC = 1.0f;
    templates().addUnit(info);
  }

  void TearDown() override {
    layer->Dispose();
    layer = nullptr;
  }

  TemplateManager& templates() { return root->Templates(); }

  // A snapshot at (x, y) with the given HP (none when `hp` < 0).
  static Ref<SyncUnitInfo> Snapshot(uint32_t id, float x, float y, int64_t hp = 100) {
    auto syn = New<SyncUnitInfo>();
    syn->ObjectID = id;
    syn->TemplateID = kUnitTemplate;
    syn->x = x;
    syn->y = y;
    syn->status = static_cast<uint8_t>(UnitActionStatus::Idle);
    syn->IsTouchObj(true);
    syn->fields = New<UnitFieldChangedEvent>(id, hp >= 0 ? UnitFieldChangedEvent::MASK_HP : 0);
    syn->fields->currentHP = hp;
    return syn;
  }

  // A mirror the layer does not hold (its effects find no object).
  Ref<ZoneUnit> Loose(uint32_t id = 1, float x = 0, float y = 0, int64_t hp = 100) {
    return ZoneUnit::Create(info->CloneUnitInfo(), Snapshot(id, x, y, hp), *layer, nullptr);
  }

  // A mirror that enters through the layer's unit-add message.
  ZoneUnit* Added(const Ref<SyncUnitInfo>& syn) {
    layer->ProcessMessage(New<CommonAI::Zone::AddUnitEvent>(syn));
    return layer->GetUnit(syn->ObjectID);
  }

  // One frame as the layer drives it, for a mirror the layer holds or not.
  void Step(int32_t intervalMS, ZoneUnit* loose = nullptr) {
    layer->BeginUpdate(intervalMS);
    if (loose != nullptr) loose->UpdateAI();
    if (loose != nullptr) loose->Update();
    layer->Update();
  }

  // Hands one event to `unit` the way the layer would.
  static void Send(ZoneUnit& unit, const Ref<CommonAI::Zone::ObjectEvent>& e) { unit.DoEvent(e); }

  void SendToLayer(const Ref<CommonLang::IMessage>& msg) { layer->ProcessMessage(msg); }

  static Ref<UnitFieldChangedEvent> Fields(uint32_t id, uint32_t mask) { return New<UnitFieldChangedEvent>(id, mask); }

  static Ref<LaunchEffect> Effect(const char* name) {
    auto effect = New<LaunchEffect>();
    effect->Name = Str(name);
    return effect;
  }

  // A skill whose actions last `times` ms each.
  Ref<SkillTemplate> AddSkill(int32_t id, std::vector<int32_t> times, int32_t coolDownMS = 1000) {
    auto sk = New<SkillTemplate>(id);
    sk->CoolDownMS = coolDownMS;
    sk->ActionQueue = New<CommonLang::List<Ref<UnitActionData>>>();
    for (size_t i = 0; i < times.size(); ++i) {
      auto action = New<UnitActionData>();
      action->TotalTimeMS = times[i];
      action->ActionName = Str(("a" + std::to_string(i)).c_str());
      sk->ActionQueue->Add(action);
    }
    templates().addSkill(sk);
    return sk;
  }

  Ref<BuffTemplate> AddBuff(int32_t id) {
    auto buff = New<BuffTemplate>();
    buff->ID = id;
    buff->KeyFrames = New<CommonLang::List<Ref<BuffTemplate::KeyFrame>>>();
    templates().addBuff(buff);
    return buff;
  }

  static Ref<BuffTemplate::KeyFrame> BuffFrame(int32_t frameMS, std::vector<Ref<LaunchEffect>> effects) {
    auto frame = New<BuffTemplate::KeyFrame>();
    frame->FrameMS = frameMS;
    frame->Effects = New<CommonLang::List<Ref<LaunchEffect>>>();
    for (auto& e : effects) frame->Effects->Add(e);
    return frame;
  }

  Ref<UnitRoot> root;
  Ref<ZoneLayer> layer;
  Ref<UnitInfo> info;
};

}  // namespace CommonAIClient::testing_unit
