#pragma once

// Helpers of the unit and object event tests: frames (type id + body)
// through the shared message registry, with BeforeWrite before writing and
// EndRead after reading as every codec does; a small catalogue of the
// skills and records the samples refer to; the generated golden frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/binding/type_of.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/list.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"
#include "zone/tests/client_message_frames.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_action_data.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone::testing {

using CommonLang::New;

// Serials of the records the samples refer to.
inline constexpr uint32_t kCastEffectSN = 700101;
inline constexpr uint32_t kHitEffectSN = 700102;
inline constexpr uint32_t kHitAttackSN = 700103;
inline constexpr uint32_t kKnockAttackSN = 700104;

// Skill 2001: three actions of 300, 400 and 500 ms, cool-down 1000.
// Skill 2002: single-action, actions of 200 and 350 ms, cool-down 800.
inline Ref<SkillTemplate> SkillWithActions(int32_t id, bool single, int32_t coolDownMS,
                                           std::initializer_list<int32_t> times) {
  auto sk = New<SkillTemplate>();
  sk->ID = id;
  sk->IsSingleAction = single;
  sk->CoolDownMS = coolDownMS;
  sk->ActionQueue = New<CommonLang::List<Ref<UnitActionData>>>();
  for (const int32_t t : times) {
    auto action = New<UnitActionData>();
    action->TotalTimeMS = t;
    sk->ActionQueue->Add(action);
  }
  return sk;
}

// The catalogue of the samples: both skills, and the records of the four
// serials indexed.
class UnitMessageCatalog {
 public:
  UnitMessageCatalog() : templates(New<TemplateManager>()) {
    multi = SkillWithActions(2001, false, 1000, {300, 400, 500});
    single = SkillWithActions(2002, true, 800, {200, 350});
    templates->addSkill(multi);
    templates->addSkill(single);
    castEffect = Effect(kCastEffectSN, "cast_fx");
    hitEffect = Effect(kHitEffectSN, "hit_fx");
    auto effects = New<CommonLang::List<Ref<LaunchEffect>>>();
    effects->Add(castEffect);
    effects->Add(hitEffect);
    templates->Rehash(CommonLang::ToDyn(effects));
    hitAttack = New<AttackProp>();
    hitAttack->SerialNumber(kHitAttackSN);
    hitAttack->Attack = 30;
    knockAttack = New<AttackProp>();
    knockAttack->SerialNumber(kKnockAttackSN);
    knockAttack->DamageActionName = "knock";
    auto attacks = New<CommonLang::List<Ref<AttackProp>>>();
    attacks->Add(hitAttack);
    attacks->Add(knockAttack);
    templates->Rehash(CommonLang::ToDyn(attacks));
  }

  static Ref<LaunchEffect> Effect(uint32_t sn, const char* name) {
    auto e = New<LaunchEffect>();
    e->SerialNumber(sn);
    e->Name = name;
    return e;
  }

  Ref<TemplateManager> templates;
  Ref<SkillTemplate> multi;
  Ref<SkillTemplate> single;
  Ref<LaunchEffect> castEffect;
  Ref<LaunchEffect> hitEffect;
  Ref<AttackProp> hitAttack;
  Ref<AttackProp> knockAttack;
};

template <class T>
Ref<T> DecodeAs(const std::vector<uint8_t>& bytes, TemplateManager& templates) {
  auto event = std::dynamic_pointer_cast<T>(DecodeFrame(bytes, templates));
  EXPECT_NE(event, nullptr) << "not a " << T::StaticType().FullName();
  return event;
}

inline std::vector<uint8_t> UnitMessageGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/messages/unit.hex", name);
}

}  // namespace CommonAI::Zone::testing
