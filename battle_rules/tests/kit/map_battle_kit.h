#pragma once

// MapBattleKit: a map battle made through the game's zone factory on an
// open 20 x 20 grid map (1000 x 500 tiles) served by an in-memory map
// source, with a scene script held by a FakeLuaState ("Scene/9101"):
// SceneExpandInfo_ sets the border on logic cells (columns 10..50, rows
// 10..50) and five stations a side (home slot i at logic cell (20, 24 + 2i),
// visiting slot i at (26, 24 + 2i)), UnitJoin_ places each unit at its
// station and links it into its view, and CheckBattleFinish_ answers
// `finish` (by default: one side has no unit alive).
//
//   MapBattleKit kit;
//   kit.Init();
//   kit.scene->InitFirstFormations(kit.Side(0, 1), kit.Side(1, 1), true, false);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_map_factory.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/i_map_factory.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/map_battle_unit.h"
#include "battle_rules/tests/kit/battle_map_kit.h"
#include "battle_rules/tests/kit/battle_scene_kit.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/tests/kit/recording_listener.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon::Testing {

// Serves one map (or none) under any name and records what was asked.
class FakeMapSource : public IMapFactory {
 public:
  explicit FakeMapSource(CommonLang::Ref<BattleMapData> map) : map(std::move(map)) {}
  std::vector<uint8_t> LoadMapFile(const std::string&) override { return {}; }
  void Destroy() override { ++destroyed; }
  CommonLang::Ref<BattleMapData> LoadMapData(const std::string& name) override {
    asked.push_back(name);
    return map;
  }
  std::shared_ptr<CommonLang::IRoutine> LoadMapDataAsync(const std::string& name, MapCallback callback) override {
    asked.push_back(name);
    callback(map);
    return nullptr;
  }
  CommonLang::Ref<BattleMapData> map;
  std::vector<std::string> asked;
  int32_t destroyed = 0;
};

// Registered while it lives; every scene gets the same source.
class FakeMapFactory : public HalvoMapFactory {
 public:
  std::shared_ptr<IMapFactory> CreateMapFactory() override { return source; }
  std::shared_ptr<FakeMapSource> source =
      std::make_shared<FakeMapSource>(HalvoMapBattle::testkit::GridMap(20, 20));
};

// The map scene with its random source open to tests.
class ProbeMapScene : public MapBattleScene {
 public:
  using MapBattleScene::MapBattleScene;
  void UseRandom(CommonLang::Ref<CommonLang::Random> source) { random = std::move(source); }
};

class MapBattleKit {
 public:
  static constexpr int32_t kScene = 9101;
  static constexpr int32_t kUnit = 1001;
  static constexpr int32_t kSkill = 100101;

  explicit MapBattleKit(int32_t seed = 7) : seed(seed) {
    GameFormula formula;
    formula.InitPluginsData(BuffDataRoot());
    prop = CommonLang::New<HalvoSceneProp>();
    prop->MapFileName = "grid.map";
    data = CommonLang::New<CommonAI::Zone::ZoneEditor::SceneData>();
    data->ID = kScene;
    data->Name = "map";
    data->LogicCoordinateDimensionSize = 0.03f;
    data->Properties = prop;
    DefineScript();
  }
  ~MapBattleKit() {
    if (scene != nullptr) scene->Dispose();
  }
  MapBattleKit(const MapBattleKit&) = delete;
  MapBattleKit& operator=(const MapBattleKit&) = delete;

  FakeLuaFile& SceneFile() { return lua->File("Scene/" + std::to_string(kScene)); }

  // Templates (the normal skill of template range `range`) and a probe
  // scene made as the factory makes it; OnInitScene unless `init` is false.
  void Init(bool init = true, float range = 100.0f) {
    AddTemplates(range);
    probe = CommonLang::New<ProbeMapScene>(&templates, &recorder, data, seed);
    scene = probe;
    if (init) scene->OnInitScene(lua);
  }

  CommonLang::Ref<Formation> Side(int32_t index, int32_t count) { return SideOf(index, count, kUnit); }

  std::vector<MapBattleUnit*> Units() const { return UnitsOf<MapBattleUnit>(*scene); }

  template <class E>
  int32_t CountEvents() const {
    return CountEventsOf<E>(*scene, recorder);
  }

  FakeMapFactory maps;  // registered before any scene is made
  int32_t seed;
  CommonAI::Zone::TemplateManager templates;
  CommonAI::Zone::Instance::RecordingListener recorder;
  std::shared_ptr<FakeLuaState> lua = std::make_shared<FakeLuaState>();
  CommonLang::Ref<HalvoSceneProp> prop;
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> data;
  CommonLang::Ref<MapBattleScene> scene;
  CommonLang::Ref<ProbeMapScene> probe;
  std::function<bool()> finish;
  float unitSpeed = 60.0f;
  float guardRange = 100.0f;
  std::vector<CommonLang::Ref<MapBattleUnit>> joined;

 private:
  void AddTemplates(float range) {
    using namespace CommonAI::Zone::testing;
    auto attack = AttackOf(0);
    attack->MaskDamage = true;
    auto hit = CommonLang::New<HalvoAttackProp>();
    hit->FromSkill = kSkill;
    hit->IsDamage = true;
    hit->AttackType = HalvoAttackType::Physical;
    attack->Properties = hit;
    auto skill = SkillBuilder(kSkill)
                     .Name("strike")
                     .Range(range)
                     .CoolDown(500)
                     .Action(ActionBuilder(400).Name("strike").Frame(KeyFrameBuilder(200).Attack(attack)))
                     .Build();
    auto skillProp = std::dynamic_pointer_cast<HalvoSkillProp>(skill->Properties);
    skillProp->SkillType = HalvoSkillType::NormalSkill;
    skillProp->TargetProperties = HateKit::Select(CommonAI::Zone::SkillTemplate::CastTarget::Enemy, TargetType::Nearest);
    templates.addSkill(skill);
    auto unit = UnitBuilder(kUnit).Name("soldier").HP(100).Speed(unitSpeed).Build();
    unit->GuardRange = guardRange;
    auto actor = std::dynamic_pointer_cast<HalvoActorProp>(unit->Properties);
    actor->InitHP = 100;
    actor->AddSkill(kSkill, 1);
    templates.addUnit(unit);
  }

  void DefineScript() {
    const std::string id = std::to_string(kScene);
    SceneFile().Define("SceneExpandInfo_" + id, [this](const LuaArgs&) {
      scene->SetStationCountAndSceneBorder(5, 5, 10, 50, 10, 50);
      for (int32_t i = 0; i < 5; ++i) scene->SetStationPos(i, 20, 24 + 2 * i, 26, 24 + 2 * i);
      return LuaValue();
    });
    SceneFile().Define("UnitJoin_" + id, [this](const LuaArgs& args) {
      auto info = std::dynamic_pointer_cast<CommonAI::Zone::UnitInfo>(std::get<CommonLang::Ref<CommonLang::Object>>(args[1]));
      auto view = std::dynamic_pointer_cast<HalvoUnitView>(std::get<CommonLang::Ref<CommonLang::Object>>(args[2]));
      const auto force = std::get<uint8_t>(args[3]);
      const int32_t enter = force == 0 ? view->Index : -view->Index;
      auto pos = scene->GetEnterFormatePosition(force, enter);
      auto* unit = dynamic_cast<MapBattleUnit*>(scene->AddZoneUnit(info, "soldier", force, view->Level, pos->x, pos->y, 0));
      if (unit == nullptr) return LuaValue();
      unit->enterIndex = enter;
      unit->FormationIndex(view->Index);
      view->unit = CommonLang::RefOf(unit);
      joined.push_back(CommonLang::RefOf(unit));
      return LuaValue();
    });
    SceneFile().Define("CheckBattleFinish_" + id, [this](const LuaArgs&) {
      if (finish) return LuaValue(finish());
      return LuaValue(scene->HomeArmy()->unitAliveCount == 0 || scene->VisitArmy()->unitAliveCount == 0);
    });
  }
};

}  // namespace HalvoCommon::Testing
