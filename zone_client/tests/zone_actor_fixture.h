#pragma once

// A small world for the actor tests: a data root whose scene carries a
// terrain grid, a layer that records the actions it sends, a factory that
// makes unit and actor mirrors, and helpers to lock the actor, add other
// units and step frames as the layer drives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/lang/list.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/player_events.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/terrain_test_util.h"
#include "zone/zone_types.h"
#include "zone_client/actor/zone_actor.h"
#include "zone_client/actor/zone_actor_skill_actions.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient::testing_actor {

using CommonAI::Zone::Action;
using CommonAI::Zone::ItemTemplate;
using CommonAI::Zone::LockActorEvent;
using CommonAI::Zone::SkillTemplate;
using CommonAI::Zone::SyncMode;
using CommonAI::Zone::SyncPosEvent;
using CommonAI::Zone::SyncUnitInfo;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::UnitActionData;
using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitFieldChangedEvent;
using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// Keeps every action the layer hands to its driver.
class RecordingClient : public ILayerClient {
 public:
  void SendAction(const Ref<Action>& action) override { sent.push_back(action); }

  template <class T>
  std::vector<T*> Of() const {
    std::vector<T*> out;
    for (const auto& a : sent)
      if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    return out;
  }
  template <class T>
  int Count() const {
    return static_cast<int>(Of<T>().size());
  }

  std::vector<Ref<Action>> sent;
};

// The plain factory with unit and actor mirrors in its client slots.
class ActorFactory : public CommonAI::Zone::Instance::SimpleInstanceZoneFactory {
 public:
  Ref<ZoneUnit> CreateClientUnit(ZoneLayer& parent, const Ref<UnitInfo>& info, const Ref<SyncUnitInfo>& syn,
                                 const Ref<CommonAI::Zone::AddUnitEvent>& add) override {
    return ZoneUnit::Create(info, syn, parent, add);
  }
  Ref<ZoneActor> CreateClientActor(ZoneLayer& parent, const Ref<UnitInfo>& info,
                                   const Ref<LockActorEvent>& e) override {
    return ZoneActor::Create(info, e, parent);
  }
};

// A data root that answers every scene load with the scene the test made.
class SceneRoot : public EditorTemplates {
 public:
  using EditorTemplates::EditorTemplates;
  Ref<SceneData> LoadScene(const Str&, bool, bool) override { return scene; }
  Ref<SceneData> scene;
};

class ActorTest : public ::testing::Test {
 protected:
  static constexpr int32_t kActorTemplate = 100;
  static constexpr int32_t kUnitTemplate = 200;
  static constexpr uint32_t kActorID = 1;

  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<ActorFactory>());
    root = New<SceneRoot>(Str(""), &TemplateManager::MessageCodec());
    templates().CFG()->PLAYER_NONE_TOUCH = false;
    layer = New<ZoneLayer>(*root, &client);
    actorInfo = New<UnitInfo>();
    actorInfo->ID = kActorTemplate;
    actorInfo->Name = Str("Hero");
    actorInfo->MoveSpeedSEC = 10.0f;
    actorInfo->TurnSpeedSEC = 3.0f;
    actorInfo->BodySize = 1.0f;
    actorInfo->BodyHitSize = 1.0f;
    actorInfo->InventorySize = 3;
    templates().addUnit(actorInfo);
    unitInfo = New<UnitInfo>();
    unitInfo->ID = kUnitTemplate;
    unitInfo->Name = Str("Wolf");
    unitInfo->BodySize = 1.0f;
    unitInfo->BodyHitSize = 1.0f;
    templates().addUnit(unitInfo);
  }

  void TearDown() override {
    layer->Dispose();
    layer = nullptr;
    // The other suites expect the plain factory.
    TemplateManager::setFactory(CommonAI::Zone::Instance::InstanceZoneFactory::Create<
                                CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
  }

  TemplateManager& templates() { return root->Templates(); }

  static Ref<SyncUnitInfo> Snapshot(uint32_t id, int32_t templateID, float x, float y, uint8_t force = 0) {
    auto syn = New<SyncUnitInfo>();
    syn->ObjectID = id;
    syn->TemplateID = templateID;
    syn->x = x;
    syn->y = y;
    syn->Force = force;
    syn->status = static_cast<uint8_t>(UnitActionStatus::Idle);
    syn->IsTouchObj(true);
    syn->IsTouchMap(true);
    syn->fields = New<UnitFieldChangedEvent>(id, UnitFieldChangedEvent::MASK_HP);
    syn->fields->currentHP = 100;
    return syn;
  }

  // A lock event for the actor at (x, y); the test may fill it further.
  static Ref<LockActorEvent> LockEvent(float x, float y) {
    auto e = New<LockActorEvent>();
    e->UnitData = Snapshot(kActorID, kActorTemplate, x, y);
    return e;
  }

  ZoneActor* Lock(const Ref<LockActorEvent>& e) {
    layer->ProcessMessage(e);
    return layer->Actor();
  }
  ZoneActor* Lock(float x, float y) { return Lock(LockEvent(x, y)); }

  ZoneUnit* AddUnit(uint32_t id, float x, float y, uint8_t force = 1) {
    layer->ProcessMessage(New<CommonAI::Zone::AddUnitEvent>(Snapshot(id, kUnitTemplate, x, y, force)));
    return layer->GetUnit(id);
  }

  // Gives the layer a terrain of 1 × 1 cells drawn as rows ('.' open),
  // through its scene entry and InitTerrain. The layer's copy of a cached
  // scene does not carry the grid (the scene's binary form leaves the
  // terrain out), so the grid is written into the layer's terrain source
  // before the terrain is built.
  void Terrain(const std::vector<std::string>& rows) {
    const Ref<CommonAI::Zone::ZoneInfo> grid = CommonAI::Zone::testing::TerrainOf(rows, 1, 1);
    auto scene = New<SceneData>();
    scene->ID = 7;
    scene->SetTerrain(grid);
    root->scene = scene;
    auto enter = New<CommonAI::Zone::ClientEnterScene>(7, 0, Str(""));
    layer->ProcessMessage(enter);
    const Ref<CommonAI::Zone::ZoneInfo>& src = layer->TerrainSrc();
    ASSERT_NE(src, nullptr);
    src->mXCount = grid->mXCount;
    src->mYCount = grid->mYCount;
    src->mGridCellW = grid->mGridCellW;
    src->mGridCellH = grid->mGridCellH;
    src->mTerrainMatrix = grid->mTerrainMatrix;
    Ref<CommonAI::Zone::Helper::ZoneManhattanMap> map;
    Ref<CommonAI::Zone::Helper::AstarManhattan> finder;
    Ref<CommonAI::Zone::Helper::ManhattanMapAreaGenerator> areas;
    layer->InitTerrain(*enter, map, finder, areas);
    ASSERT_NE(layer->PathFinder(), nullptr);
  }

  void ClientMode() { layer->ActorSyncMode(SyncMode::MoveByClient_PreSkillByClient); }

  // One frame as the layer drives it.
  void Step(int32_t intervalMS = 100) {
    layer->BeginUpdate(intervalMS);
    layer->Update();
  }

  // A skill of one action per entry of `times`, registered in the
  // templates.
  Ref<SkillTemplate> AddSkill(int32_t id, std::vector<int32_t> times) {
    auto sk = New<SkillTemplate>(id);
    sk->CoolDownMS = 1000;
    sk->ActionQueue = New<CommonLang::List<Ref<UnitActionData>>>();
    for (int32_t t : times) {
      auto action = New<UnitActionData>();
      action->TotalTimeMS = t;
      sk->ActionQueue->Add(action);
    }
    templates().addSkill(sk);
    return sk;
  }

  // The login skill set that OnAdded applies.
  static void GiveSkills(LockActorEvent& e, const std::vector<Ref<SkillTemplate>>& skills) {
    auto set = New<CommonAI::Zone::PlayerSkillChangedEvent>();
    set->object_id = kActorID;
    set->skills = New<CommonLang::List<Ref<SkillTemplate>>>();
    set->skillsLv = New<CommonLang::List<int32_t>>();
    for (const auto& sk : skills) {
      set->skills->Add(sk);
      set->skillsLv->Add(1);
    }
    e.Skills = set;
  }

  Ref<SceneRoot> root;
  RecordingClient client;
  Ref<ZoneLayer> layer;
  Ref<UnitInfo> actorInfo;
  Ref<UnitInfo> unitInfo;
};

}  // namespace CommonAIClient::testing_actor
