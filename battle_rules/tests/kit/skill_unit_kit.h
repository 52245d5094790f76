#pragma once

// SkillUnitKit: a battle scene that has ticked once (33 ms) and whose feature
// requests and unit-move points the test sees and sets, skill templates of
// the game's kinds, and started game units whose attribute records list
// skills. The units open the skill driver's inner fields to the test.
//
//   SkillUnitKit kit;
//   kit.Skill(101, HalvoSkillType::NormalSkill);
//   DriverUnit* u = kit.Add(0, {{101, 1}});
//   DriverUnit* foe = kit.Add(1, {}, 1, 0);
//   kit.Hate(u).AddUnit(*foe);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/skill_template.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon::Testing {

class DriverUnit : public HalvoUnit {
 public:
  using HalvoUnit::HalvoUnit;
  using HalvoUnit::actionSpeed;
  using HalvoUnit::attackAngle;
  using HalvoUnit::attackRange;
  using HalvoUnit::CanLauCon;
  using HalvoUnit::currentIPESkillActionPassTime;
  using HalvoUnit::DisplayerPauseCD;
  using HalvoUnit::FeatureCD;
  using HalvoUnit::isMakeAvatar;
  using HalvoUnit::playIPESkillAction;
  using HalvoUnit::Prop;

  int32_t GetMaxSP() const override { return 1000; }
  // Enters a requested state (a launched skill) now, as the next tick
  // would.
  void Settle() { updateState(); }

  // The template ids of the rotation, head first.
  std::vector<int32_t> Queue() const {
    std::vector<int32_t> ids;
    for (const auto& s : skillQueue) ids.push_back(s->TemplateID());
    return ids;
  }
};

class DriverScene : public GameUnitScene {
 public:
  using GameUnitScene::GameUnitScene;

  CommonLang::Ref<CommonAI::Zone::Instance::InstanceUnit> CreateUnit(
      const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
      uint8_t force, int32_t level) override {
    return CommonAI::Zone::Instance::InstanceUnit::Create<DriverUnit>(*this, info, name, force, level);
  }

  void Stage(StageState s) { state = s; }
  void UseRandom(const CommonLang::Ref<CommonLang::Random>& source) { random = source; }

  void FreshFeature(uint32_t unitID, bool isFeature) override {
    featureRequests.emplace_back(unitID, isFeature);
  }
  CommonLang::Ref<Vector2> GetUnitMoveSkillTargetPoint(const HalvoTargetSelectProp&) override {
    ++movePointAsks;
    return movePoint;
  }

  std::vector<std::pair<uint32_t, bool>> featureRequests;
  CommonLang::Ref<Vector2> movePoint = CommonLang::New<Vector2>(4.0f, 5.0f);
  int32_t movePointAsks = 0;
};

class SkillUnitKit {
 public:
  using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;

  SkillUnitKit() {
    GameFormula formula;
    formula.InitPluginsData(BuffDataRoot());
    scene->OnInitScene(lua);
    scene->Update(33);
    scene->Stage(StageState::Guard);
  }
  ~SkillUnitKit() { scene->Dispose(); }
  SkillUnitKit(const SkillUnitKit&) = delete;
  SkillUnitKit& operator=(const SkillUnitKit&) = delete;

  // A skill of `type` on the nearest enemy, range 5, no cool-down, with
  // one action of a second (none for a passive skill), registered in the
  // scene's catalogue.
  CommonLang::Ref<CommonAI::Zone::SkillTemplate> Skill(
      int32_t id, HalvoSkillType type,
      const std::function<void(HalvoSkillProp&, CommonAI::Zone::SkillTemplate&)>& edit = {}) {
    CommonAI::Zone::testing::SkillBuilder builder(id);
    builder.Name("skill").Range(5);
    if (type != HalvoSkillType::PassiveSkill) builder.Action(CommonAI::Zone::testing::ActionBuilder(1000).Name("act"));
    auto t = builder.Build();
    auto prop = std::dynamic_pointer_cast<HalvoSkillProp>(t->Properties);
    prop->SkillType = type;
    prop->TargetProperties = HateKit::Select(CastTarget::Enemy, TargetType::Nearest);
    if (edit) edit(*prop, *t);
    scene->Templates().addSkill(t);
    return t;
  }

  // A started unit at (x, y) whose record lists `skills` (id, level) in
  // order.
  DriverUnit* Add(uint8_t force, const std::vector<std::pair<int32_t, int32_t>>& skills, float x = 0,
                  float y = 0, const std::function<void(HalvoActorProp&)>& edit = {},
                  CommonAI::Zone::Instance::InstanceUnit* summoner = nullptr) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).Build();
    auto prop = std::dynamic_pointer_cast<HalvoActorProp>(info->Properties);
    for (const auto& [id, lv] : skills) prop->AddSkill(id, lv);
    if (edit) edit(*prop);
    records.push_back(prop);
    auto* u = dynamic_cast<DriverUnit*>(scene->AddUnit(info, "unit", force, 1, x, y, 0, nullptr, summoner));
    StartFighting(u);
    return u;
  }

  TestHateSystem& Hate(HalvoUnit* owner) { return GiveTestHate(owner); }

  // The script file of a skill of the kit's unit template.
  FakeLuaFile& File(int32_t skillId) { return lua->File("1001/" + std::to_string(skillId)); }

  // Later Events calls see only what is queued after this.
  void Mark() { mark = scene->SendingEvents().size(); }
  // The queued events of type E since the last Mark, in order.
  template <class E>
  std::vector<const E*> Events() const {
    std::vector<const E*> ret;
    const auto& all = scene->SendingEvents();
    for (size_t i = mark; i < all.size(); ++i)
      if (const auto* m = dynamic_cast<const E*>(all[i].get())) ret.push_back(m);
    return ret;
  }

  static HalvoUnitVirtual& V(HalvoUnit* unit) { return *unit->UnitVirtual(); }

  std::shared_ptr<FakeLuaState> lua = std::make_shared<FakeLuaState>();
  CommonLang::Ref<DriverScene> scene = CommonLang::New<DriverScene>();
  std::vector<CommonLang::Ref<HalvoActorProp>> records;
  size_t mark = 0;
};

}  // namespace HalvoCommon::Testing
