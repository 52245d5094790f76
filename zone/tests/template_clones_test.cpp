// The clone helpers: which members a copy leaves out (the serial number
// counts as a member: kept or new), and that no copy shares a nested
// record, list or property block with its source.

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "zone/instance/simple_properties.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Object;
using Names = std::vector<std::string>;

// One row of the clone table, with the concrete types hidden behind Object so that records of
// different classes share one loop.
struct CloneCase {
  const char* type;
  std::function<Ref<Object>()> make;
  std::function<Ref<Object>(const Object&)> clone;
  // Names are compared as an ordered list, so they must stand in the order DifferingMembers
  // reports them.
  Names dropped;
};

// Builds a row from a sample function and a clone method. R is separate from T because a clone
// method may be declared to return another type than the record it is called on.
template <class T, class R>
CloneCase Case(Ref<T> (*make)(), Ref<R> (T::*clone)() const, Names dropped = {}) {
  return {T::StaticType().Name().c_str(),
          [make] { return std::static_pointer_cast<Object>(make()); },
          [clone](const Object& o) {
            // The downcast holds because the loop passes in the object made by the same row, and
            // that is a T.
            return std::static_pointer_cast<Object>((static_cast<const T&>(o).*clone)());
          },
          std::move(dropped)};
}

TEST(TemplateClonesTest, CopiesAreDeepAndLeaveOutOnlyTheListedMembers) {
  using U = UnitActionData;
  // A loss inside a nested record shows in its owner too: a buff key frame drops Energy, so the
  // full buff template lists the three members that hold key frames. The sample buff template
  // lists nothing and must come back equal.
  const CloneCase cases[] = {
      Case(testing::FullLinkEffect, &LaunchEffect::CloneLaunchEffect, {"RealyOffsetZ"}),
      Case(testing::SampleLaunchBuff, &LaunchBuff::CloneLaunchBuff),
      Case(testing::SampleSummonUnit, &SummonUnit::CloneSummonUnit),
      Case(testing::SampleBlinkMove, &BlinkMove::CloneBlinkMove),
      Case(testing::SampleStartMove, &StartMove::CloneStartMove),
      Case(testing::SampleDropItem, &DropItem::CloneDropItem),
      Case(testing::SampleDropItemList, &DropItemList::CloneDropItemList),
      Case(testing::SampleUseItem, &UseItem::CloneUseItem),
      Case(testing::SampleLaunchTrigger, &LaunchTrigger::CloneLaunchTrigger),
      Case(testing::SampleInventoryItem, &InventoryItem::CloneInventoryItem),
      Case(testing::SampleLaunchSkill, &LaunchSkill::CloneLaunchSkill),
      // Kept for result parity: an energy change copy draws a new serial.
      Case(testing::FullEnergyProp, &EnergyProp::CloneEnergyProp, {"SerialNumber"}),
      Case(testing::SampleAttackProp, &AttackProp::CloneAttackProp),
      Case(testing::SampleStatusChange, &U::StatusChange::CloneStatusChange),
      Case(testing::SampleAttackShape, &U::AttackShape::CloneAttackShape),
      Case(testing::SampleThrowTarget, &U::ThrowTarget::CloneThrowTarget),
      Case(testing::SampleUnitKeyFrame, &U::KeyFrame::CloneKeyFrame),
      Case(testing::SampleUnitAction, &U::CloneUnitActionData),
      Case(testing::FullSkillTemplate, &SkillTemplate::CloneSkillTemplate),
      Case(testing::SampleLaunchSpell, &LaunchSpell::CloneLaunchSpell),
      Case(testing::SampleSpellKeyFrame, &SpellTemplate::KeyFrame::CloneKeyFrame),
      Case(testing::FullSpellTemplate, &SpellTemplate::CloneSpellTemplate),
      // Kept for result parity: a buff copy carries no key frame's energy.
      Case(testing::FullBuffKeyFrame, &BuffTemplate::KeyFrame::CloneKeyFrame, {"Energy"}),
      Case(testing::FullBuffTemplate, &BuffTemplate::Clone,
           {"HitKeyFrame", "KeyFrames", "EndKeyFrame"}),
      Case(testing::SampleBuffTemplate, &BuffTemplate::Clone),
      // Kept for result parity: the shop flags stay false.
      Case(testing::FullItemTemplate, &ItemTemplate::Clone, {"BuyCostMoney", "SellGotMoney"}),
  };
  for (const CloneCase& c : cases) {
    SCOPED_TRACE(c.type);
    const Ref<Object> src = c.make();
    const Ref<Object> copy = c.clone(*src);
    // This compares pointers: a clone method that returned its own object would pass the member
    // comparison below.
    ASSERT_NE(copy, src);
    // The same type description on both sides rules out a derived record being copied as its base.
    EXPECT_EQ(&copy->GetTypeMeta(), &src->GetTypeMeta());
    // The match is exact in both directions. A member that stops being copied fails the row, and
    // so does a listed member that starts being copied, so a change to a clone method must be
    // matched here.
    EXPECT_EQ(testing::DifferingMembers(*src, *copy), c.dropped);
    // Equal members could still point at the same nested object, and a change in the copy would
    // then reach the source. The count of objects reachable from both must be 0.
    EXPECT_EQ(testing::SharedObjects(src, copy), 0u);
  }
}

// Calls Clone through ICloneable, the way code does that does not know the concrete class, and
// expects the same type and an unshared copy.
TEST(TemplateClonesTest, CloneInterfaceGivesTheNamedCopy) {
  const std::function<Ref<Object>()> cases[] = {
      [] { return testing::FullLinkEffect(); },    [] { return testing::SampleLaunchSpell(); },
      [] { return testing::FullSkillTemplate(); }, [] { return testing::FullSpellTemplate(); },
      [] { return testing::FullItemTemplate(); },
  };
  for (const auto& make : cases) {
    const Ref<Object> src = make();
    SCOPED_TRACE(src->GetTypeMeta().FullName());
    // Object and ICloneable are separate bases, so this is a cross cast. It gives null if the
    // record does not implement the interface, which stops the test before the call.
    const auto* cloneable = dynamic_cast<const CommonLang::ICloneable*>(src.get());
    ASSERT_NE(cloneable, nullptr);
    const Ref<Object> copy = cloneable->Clone();
    EXPECT_EQ(&copy->GetTypeMeta(), &src->GetTypeMeta());
    EXPECT_EQ(testing::SharedObjects(src, copy), 0u);
  }
}

TEST(TemplateClonesTest, SimpleBlocksCloneToAFreshBlockOfTheirOwnKind) {
  using namespace Instance;
  // One block of each simple kind, held as Object so that the same checks run over them.
  const Ref<Object> blocks[] = {
      CommonLang::New<SimpleUnitProperties>(),   CommonLang::New<SimpleSkillProperties>(),
      CommonLang::New<SimpleSpellProperties>(),  CommonLang::New<SimpleBuffProperties>(),
      CommonLang::New<SimpleItemProperties>(),   CommonLang::New<SimpleUnitTriggerProperties>(),
      CommonLang::New<SimpleSceneProperties>(),  CommonLang::New<SimpleAttackProperties>(),
      CommonLang::New<SimpleTargetProperties>(),
  };
  for (const Ref<Object>& src : blocks) {
    SCOPED_TRACE(src->GetTypeMeta().FullName());
    const auto* cloneable = dynamic_cast<const CommonLang::ICloneable*>(src.get());
    ASSERT_NE(cloneable, nullptr);
    const Ref<Object> copy = cloneable->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, src);
    const Object& copied = *copy;
    const Object& original = *src;
    // typeid on a reference to a polymorphic object gives its dynamic class. A block that
    // inherited Clone from a base and returned that base would fail here.
    EXPECT_EQ(typeid(copied), typeid(original));
    EXPECT_EQ(&copy->GetTypeMeta(), &src->GetTypeMeta());
  }
}

TEST(TemplateClonesTest, AttackCopiesIntoAGivenRecord) {
  auto src = testing::SampleAttackProp();
  auto target = CommonLang::New<AttackProp>();
  // This overload fills the record it is given and returns that same record, so the caller decides
  // which object receives the values.
  auto ret = src->CloneAttackProp(target);
  EXPECT_EQ(ret, target);
  EXPECT_EQ(testing::DifferingMembers(*src, *target), std::vector<std::string>{});
  // Copying into an existing record must be as deep as a fresh clone: no nested object may be
  // shared with the source.
  EXPECT_EQ(testing::SharedObjects(src, target), 0u);
}

}  // namespace
}  // namespace CommonAI::Zone
