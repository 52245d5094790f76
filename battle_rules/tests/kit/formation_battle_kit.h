#pragma once

// FormationBattleKit: a formation battle made through the game's zone
// factory, with a scene script held by a FakeLuaState ("Scene/9001"):
// SceneExpandInfo_ lays out a border (columns 2..18, rows 2..18) and
// stations (home slot i at column 8 - i, visiting slot i at column 12 + i,
// both on row 10), UnitJoin_ places each unit at its station (or `offset`
// behind it) and links it into its view, and CheckBattleFinish_ answers
// `finish` (by default: one side has no unit alive).
//
//   FormationBattleKit kit;
//   kit.Init();
//   kit.scene->InitFirstFormations(kit.Side(0, 2), kit.Side(1, 2), true, false);
//   kit.scene->UpdateReport(33);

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
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_unit.h"
#include "battle_rules/tests/kit/battle_scene_kit.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/tests/kit/recording_listener.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon::Testing {

// The formation scene with its random source open to tests.
class ProbeNormalScene : public NormalBattleScene {
 public:
  using NormalBattleScene::NormalBattleScene;
  void UseRandom(CommonLang::Ref<CommonLang::Random> source) { random = std::move(source); }
};

class FormationBattleKit {
 public:
  static constexpr int32_t kScene = 9001;
  static constexpr int32_t kUnit = 1001;
  static constexpr int32_t kSkill = 100101;

  explicit FormationBattleKit(int32_t seed = 7) : seed(seed) {
    GameFormula formula;
    formula.InitPluginsData(BuffDataRoot());
    prop = CommonLang::New<HalvoSceneProp>();
    data = CommonLang::New<CommonAI::Zone::ZoneEditor::SceneData>();
    data->ID = kScene;
    data->Name = "formation";
    data->LogicCoordinateDimensionSize = 0.03f;
    data->Properties = prop;
    DefineScript();
  }
  ~FormationBattleKit() {
    if (scene != nullptr) scene->Dispose();
  }
  FormationBattleKit(const FormationBattleKit&) = delete;
  FormationBattleKit& operator=(const FormationBattleKit&) = delete;

  FakeLuaFile& SceneFile() { return lua->File("Scene/" + std::to_string(kScene)); }
  FakeLuaFile& SkillFile() { return lua->File(std::to_string(kUnit) + "/" + std::to_string(kSkill)); }

  // The unit template (with its normal skill of template range `range`)
  // and a probe scene; OnInitScene unless `init` is false.
  void Init(bool init = true, float range = 100.0f) {
    AddTemplates(range);
    probe = CommonLang::New<ProbeNormalScene>(&templates, &recorder, data, seed);
    scene = probe;
    if (init) scene->OnInitScene(lua);
  }
  // The same with the scene made by the installed factory.
  void InitThroughFactory(float range) {
    AddTemplates(range);
    auto made = CommonAI::Zone::TemplateManager::Factory().CreateEditorScene(templates, &recorder, data, seed);
    scene = std::dynamic_pointer_cast<NormalBattleScene>(made);
    scene->OnInitScene(lua);
  }

  // A formation of `count` unit views of the kit's template in slots
  // 0..count-1.
  CommonLang::Ref<Formation> Side(int32_t index, int32_t count) { return SideOf(index, count, kUnit); }

  // Every game unit of the zone, in zone order.
  std::vector<NormalBattleUnit*> Units() const { return UnitsOf<NormalBattleUnit>(*scene); }

  template <class E>
  int32_t CountEvents() const {
    return CountEventsOf<E>(*scene, recorder);
  }

  int32_t seed;
  CommonAI::Zone::TemplateManager templates;
  CommonAI::Zone::Instance::RecordingListener recorder;
  std::shared_ptr<FakeLuaState> lua = std::make_shared<FakeLuaState>();
  CommonLang::Ref<HalvoSceneProp> prop;
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> data;
  CommonLang::Ref<NormalBattleScene> scene;
  CommonLang::Ref<ProbeNormalScene> probe;  // null when made by the factory
  // How far behind its station (toward its own side) a unit joins.
  float offset = 0.0f;
  int64_t unitHP = 100;
  std::function<bool()> finish;
  // More skills of the unit template (id, kind), after the normal one.
  std::vector<std::pair<int32_t, HalvoSkillType>> extraSkills;
  // Edits the unit template's record after its skills are listed.
  std::function<void(HalvoActorProp&)> editActor;
  float unitSpeed = 60.0f;
  // Held: the zone lets a dead unit go.
  std::vector<CommonLang::Ref<NormalBattleUnit>> joined;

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
    auto actor = std::dynamic_pointer_cast<HalvoActorProp>(unit->Properties);
    actor->InitHP = unitHP;
    actor->AddSkill(kSkill, 1);
    for (const auto& [id, type] : extraSkills) {
      auto extra = SkillBuilder(id).Name("extra").Range(range).Action(ActionBuilder(400).Name("extra")).Build();
      auto extraProp = std::dynamic_pointer_cast<HalvoSkillProp>(extra->Properties);
      extraProp->SkillType = type;
      extraProp->TargetProperties = skillProp->TargetProperties;
      templates.addSkill(extra);
      actor->AddSkill(id, 1);
    }
    if (editActor) editActor(*actor);
    templates.addUnit(unit);
  }

  void DefineScript() {
    const std::string id = std::to_string(kScene);
    SceneFile().Define("SceneExpandInfo_" + id, [this](const LuaArgs&) {
      scene->SetStationCountAndSceneBorder(5, 5, 2, 18, 2, 18);
      for (int32_t i = 0; i < 5; ++i) scene->SetStationPos(i, 8 - i, 10, 12 + i, 10);
      return LuaValue();
    });
    SceneFile().Define("UnitJoin_" + id, [this](const LuaArgs& args) {
      auto info = std::dynamic_pointer_cast<CommonAI::Zone::UnitInfo>(std::get<CommonLang::Ref<CommonLang::Object>>(args[1]));
      auto view = std::dynamic_pointer_cast<HalvoUnitView>(std::get<CommonLang::Ref<CommonLang::Object>>(args[2]));
      const auto force = std::get<uint8_t>(args[3]);
      const int32_t enter = force == 0 ? view->Index : -view->Index;
      auto pos = scene->GetEnterFormatePosition(force, enter);
      const float back = force == 0 ? -offset : offset;
      auto* unit = dynamic_cast<NormalBattleUnit*>(
          scene->AddZoneUnit(info, "soldier", force, view->Level, pos->x + back, pos->y, 0));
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
