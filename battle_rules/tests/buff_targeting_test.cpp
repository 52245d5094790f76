// Buffs that reach other units through the targeting: halo receivers,
// linked units, and a skill's own answer on its self buffs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_records.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using Testing::HateKit;

class BuffTargetingTest : public ::testing::Test {
 protected:
  // A link buff template (the catalogue hands out copies, so the test
  // keeps and adds this one).
  CommonLang::Ref<CommonAI::Zone::BuffTemplate> Link(int32_t id, bool assign, TargetType type,
                                                     int32_t count = 1) {
    // The cast result is used unchecked, so the builder has to supply HalvoBuffProp properties.
    auto buff = CommonAI::Zone::testing::BuffBuilder(id).LifeTime(10000).Build();
    auto& prop = *std::dynamic_pointer_cast<HalvoBuffProp>(buff->Properties);
    prop.ConType = BuffConType::Link;
    prop.IsLinkTypeAssignTarget = assign;
    prop.LinkTypeTargetCount = count;
    // Enemy is meant from the sender's side: the tests below put the link on a side 1 unit, have
    // side 0 send it, and expect another side 1 unit as target.
    prop.LinkTypeTargetSelectProp = HateKit::Select(CastTarget::Enemy, type);
    kit.scene->Templates().addBuff(buff);
    return buff;
  }
  // Answers in the order of units, so the expected lists below read as me, ally, foe.
  static std::vector<bool> Has(const std::vector<HalvoUnit*>& units, int32_t buffID) {
    std::vector<bool> ret;
    for (HalvoUnit* u : units) ret.push_back(HateKit::V(u).ContainBuff(buffID));
    return ret;
  }

  HateKit kit;
};

TEST_F(BuffTargetingTest, HalosReachTheEnemiesOrTheOwnSide) {
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* ally = kit.Add(0, 1, 0);
  HalvoUnit* foe = kit.Add(1, 2, 0);
  auto& hate = kit.Hate(me);
  // Halo receivers are taken from the sender's hate system, so both units are listed before any
  // halo starts.
  hate.AddUnit(*ally);
  hate.AddUnit(*foe);
  const std::vector<HalvoUnit*> all{me, ally, foe};
  kit.Buff(701);
  kit.Buff(702);
  kit.Buff(703);
  // The bool picks the side: true reaches foe alone, while false in the next call reaches ally and
  // the sender too. Each halo has its own buff id, so one halo's receivers cannot satisfy
  // another's check.
  HateKit::V(me).AddHaloBuff(0, 701, 5, 1000, true, 0, 0);
  EXPECT_EQ(Has(all, 701), (std::vector<bool>{false, false, true}));
  HateKit::V(me).AddHaloBuff(0, 702, 5, false, 0, 0);
  EXPECT_EQ(Has(all, 702), (std::vector<bool>{true, true, false}));
  HateKit::V(me).AddHaloBuffWhitoutSelf(0, 703, 5, 1000, 0, 0);
  EXPECT_EQ(Has(all, 703), (std::vector<bool>{false, true, false}));
  // A halo is held by its sender.
  EXPECT_TRUE(HateKit::V(foe).GetBuff(701)->IsHalo());
}

TEST_F(BuffTargetingTest, ALinkLeavesItsCarrierOutOfTheLinkedUnits) {
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* near = kit.Add(1, 1, 0);
  HalvoUnit* far = kit.Add(1, 5, 0);
  auto& hate = kit.Hate(me);
  hate.AddUnit(*near);
  hate.AddUnit(*far);

  // Seen from me, near stands at 1 and far at 5, so a count of 2 covers both. near carries the
  // buff and is dropped, which leaves far alone.
  ASSERT_TRUE(near->addBuff(Link(710, false, TargetType::Nearest, 2), me, nullptr, false, 0));
  HalvoBuff* link = HateKit::V(near).GetLinkBuff();
  ASSERT_NE(link, nullptr);
  ASSERT_NE(link->LinkType, nullptr);

  auto targets = link->LinkType->GetLinkTargets();
  EXPECT_EQ(HateKit::Ids(targets), std::vector<uint32_t>{far->ID()});
  // The target id stays 0 because this link was built with assign false; its units are found
  // through LinkType instead.
  EXPECT_EQ(link->GetLinkBuffTargetId(), 0u);
}

TEST_F(BuffTargetingTest, AnAssignedLinkIsPickedByTheSenderAndToldToTheScript) {
  HalvoUnit* me = kit.Add(0);
  HalvoUnit* near = kit.Add(1, 1, 0);
  HalvoUnit* far = kit.Add(1, 5, 0);
  auto& hate = kit.Hate(me);
  hate.AddUnit(*near);
  hate.AddUnit(*far);
  // The recorder has to be in place before addBuff, because the script is told while the buff is
  // being added.
  auto told = kit.lua->File("Buff/711").Define("OnLinkTarget_711");

  // Measured from the sender, far at 5 beats near at 1. Measured from the carrier the test would
  // prove less, as far is the only other enemy.
  ASSERT_TRUE(near->addBuff(Link(711, true, TargetType::Farest), me, nullptr, false, 0));
  HalvoBuff* link = HateKit::V(near).GetLinkBuff();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetLinkBuffTargetId(), far->ID());
  EXPECT_EQ(HateKit::Ids(link->LinkType->GetLinkTargets()), std::vector<uint32_t>{far->ID()});
  ASSERT_EQ(told->calls.size(), 1u);
  // The second script argument is the linked unit itself, not its id.
  EXPECT_EQ(std::get<CommonLang::Ref<CommonLang::Object>>(told->calls[0][1]).get(), far);
  told->calls.clear();

  // Picking the carrier itself assigns nobody.
  ASSERT_TRUE(near->addBuff(Link(712, true, TargetType::Nearest), me, nullptr, false, 0));
  // Fetched by id, since near was already given link 711 and GetLinkBuff does not say which link
  // is wanted.
  HalvoBuff* self = HateKit::V(near).GetBuff(712);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->GetLinkBuffTargetId(), 0u);
  // With the carrier as the one pick nothing remains, and the answer is a null list rather than an
  // empty one.
  EXPECT_EQ(self->LinkType->GetLinkTargets(), nullptr);
  ASSERT_EQ(told->calls.size(), 0u);  // another buff's script
}

TEST_F(BuffTargetingTest, ASkillsSelfBuffsAreItsScriptsChoice) {
  auto t = CommonAI::Zone::testing::SkillBuilder(30101).Build();
  std::dynamic_pointer_cast<HalvoSkillProp>(t->Properties)->SkillType = HalvoSkillType::SmallSkill;
  kit.scene->Templates().addSkill(t);
  // The script function captures answer by reference, so assigning to it later changes the reply
  // without defining the function again.
  LuaValue answer = true;
  kit.lua->File("1001/30101").Define("TryAddSelfBuff_30101", [&](const LuaArgs&) { return answer; });
  // The skill template is added to the catalogue before the unit that learns it is created.
  HalvoUnit* me = kit.Add(0, 0, 0, [](HalvoActorProp& p) { p.AddSkill(30101, 1); });
  CommonAI::Zone::LaunchSkill launch(30101);
  EXPECT_TRUE(HateKit::V(me).TryAddSelfBuff(*me, launch));
  // An empty LuaValue, as from a script that returns nothing, counts as no.
  answer = LuaValue();
  EXPECT_FALSE(HateKit::V(me).TryAddSelfBuff(*me, launch));
  // Skill 999 has neither a template nor a script here, and the result is a plain false.
  CommonAI::Zone::LaunchSkill missing(999);
  EXPECT_FALSE(HateKit::V(me).TryAddSelfBuff(*me, missing));
}

}  // namespace
}  // namespace HalvoCommon
