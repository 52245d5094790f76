#pragma once

// HateKit: a battle scene whose random draws are recorded, started game
// units placed where a test says, and a targeting object of the small
// derived kind below for any of them.
//
//   HateKit kit;
//   HalvoUnit* me = kit.Add(0);
//   HalvoUnit* foe = kit.Add(1, 3, 0);
//   TestHateSystem& hate = kit.Hate(me);
//   hate.AddUnit(*foe);
//   kit.Select(CastTarget::Enemy, TargetType::Nearest);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "zone/tests/kit/counting_random.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon::Testing {

// The formation-slot choice belongs to the battle kinds; this one answers
// the last candidate (removing it unless repeats are allowed) and counts
// its calls.
class TestHateSystem : public HalvoBaseHateSystem {
 public:
  using HalvoBaseHateSystem::HalvoBaseHateSystem;

  CommonLang::Ref<HalvoUnit> ComFormation(UnitList& listUnit,
                                          const HalvoTargetSelectProp& selectProp) override {
    ++formationCalls;
    if (throwInFormation) throw CommonLang::InvalidOperationException("formation");
    if (listUnit.Count() == 0) return nullptr;
    CommonLang::Ref<HalvoUnit> pick = listUnit[listUnit.Count() - 1];
    if (!selectProp.CanRepeated) listUnit.RemoveAt(listUnit.Count() - 1);
    return pick;
  }

  int32_t formationCalls = 0;
  bool throwInFormation = false;
};

// A unit that has started fighting and is past its spawn protection.
inline HalvoUnit* StartFighting(HalvoUnit* u) {
  if (u != nullptr) {
    u->IsStart = true;
    u->ClearInvincible();
  }
  return u;
}

// A targeting object of the test kind, installed on `owner`.
inline TestHateSystem& GiveTestHate(HalvoUnit* owner) {
  auto hate = CommonLang::New<TestHateSystem>(*owner);
  owner->HateSystem = hate;
  return *hate;
}

class HateScene : public GameUnitScene {
 public:
  using GameUnitScene::GameUnitScene;
  // Puts `source` between the scene and its draws.
  void UseRandom(const CommonLang::Ref<CommonLang::Random>& source) { random = source; }
  const CommonLang::Ref<CommonLang::Random>& Source() const { return random; }
};

class HateKit {
 public:
  using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
  using CountingRandom = CommonLang::testing::CountingRandom;

  HateKit() {
    GameFormula formula;
    formula.InitPluginsData(BuffDataRoot());
    scene->OnInitScene(lua);
    draws = CommonLang::New<CountingRandom>(scene->Source());
    scene->UseRandom(draws);
  }
  ~HateKit() { scene->Dispose(); }
  HateKit(const HateKit&) = delete;
  HateKit& operator=(const HateKit&) = delete;

  // A started unit of its own template at (x, y), past its spawn
  // protection.
  HalvoUnit* Add(uint8_t force, float x = 0, float y = 0,
                 const std::function<void(HalvoActorProp&)>& edit = {}) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).Build();
    auto prop = std::dynamic_pointer_cast<HalvoActorProp>(info->Properties);
    if (edit) edit(*prop);
    return StartFighting(dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "unit", force, 1, x, y, 0)));
  }

  TestHateSystem& Hate(HalvoUnit* owner) { return GiveTestHate(owner); }

  // Later draws answer `values` in order (each still recorded).
  void Replay(const std::vector<int32_t>& values) {
    std::vector<CommonLang::testing::RandomDraw> queued;
    for (int32_t v : values) queued.push_back({CommonLang::testing::RandomCall::Range(0, 0), v, 0});
    draws = CountingRandom::Replaying(queued);
    scene->UseRandom(draws);
  }

  static CommonLang::Ref<HalvoTargetSelectProp> Select(CastTarget camp, TargetType type) {
    auto p = CommonLang::New<HalvoTargetSelectProp>();
    p->TarCamp = camp;
    p->TarType = type;
    return p;
  }

  // A buff template with a control type (None: a plain buff).
  void Buff(int32_t id, BuffConType conType = BuffConType::None) {
    auto buff = CommonAI::Zone::testing::BuffBuilder(id).LifeTime(10000).Build();
    std::dynamic_pointer_cast<HalvoBuffProp>(buff->Properties)->ConType = conType;
    scene->Templates().addBuff(buff);
    BuffDataRoot().Templates().addBuff(buff);
  }
  bool Give(HalvoUnit* to, int32_t id) {
    return to->addBuff(scene->Templates().getBuff(id), nullptr, nullptr, false, 0);
  }

  static HalvoUnitVirtual& V(HalvoUnit* unit) { return *unit->UnitVirtual(); }

  template <class List>
  static std::vector<uint32_t> Ids(const List& list) {
    std::vector<uint32_t> ids;
    for (const auto& u : list) ids.push_back(u->ID());
    return ids;
  }
  template <class List>
  static std::vector<uint32_t> Ids(const CommonLang::Ref<List>& list) {
    return list == nullptr ? std::vector<uint32_t>{} : Ids(*list);
  }

  std::shared_ptr<FakeLuaState> lua = std::make_shared<FakeLuaState>();
  CommonLang::Ref<HateScene> scene = CommonLang::New<HateScene>();
  CommonLang::Ref<CountingRandom> draws;
};

}  // namespace HalvoCommon::Testing
