/*
 * Pins down skill templates and the action, attack and launch records they hold. The first tests
 * build records in memory and check defaults, lookups, predicates and display texts. The last ones
 * take golden bytes, overwrite a type id at a known offset and decode the result, so they depend
 * on the exact field order of the golden record. Failures there are checked by message, because
 * the message carries the id that could not be resolved.
 */
#include "zone/data/skill_template.h"

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "zone/data/attack_prop.h"
#include "zone/data/skill_records.h"
#include "zone/data/unit_action_data.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/record_samples.h"
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using Shape = UnitActionData::AttackShape::Shape;

Ref<UnitActionData> ActionOf(const char* name, int32_t ms) {
  auto a = New<UnitActionData>();
  a->ActionName = name;
  a->TotalTimeMS = ms;
  return a;
}

TEST(SkillTemplateTest, ConstructorsSetDefaultsAndTakeTheFactoryBlock) {
  SkillTemplate s(42);
  EXPECT_EQ(s.ID, 42);
  EXPECT_EQ(s.TemplateID(), 42);
  EXPECT_EQ(s.CoolDownMS, 30);
  EXPECT_EQ(s.SingleActionCoolDownMS, 500);
  EXPECT_EQ(s.AttackRange, 3.0f);
  EXPECT_TRUE(s.AttackMustBeInRange);
  EXPECT_EQ(s.ExpectTarget, SkillTemplate::CastTarget::Enemy);
  ASSERT_NE(s.ActionQueue, nullptr);
  EXPECT_EQ(s.ActionQueue->Count(), 0);
  ASSERT_NE(s.Properties, nullptr);
  // The cast proves which class the factory supplied; a null check alone would accept any other
  // block.
  EXPECT_NE(dynamic_cast<Instance::SimpleSkillProperties*>(s.Properties.get()), nullptr);
  EXPECT_NE(SkillTemplate().Properties, s.Properties);  // one block per template
}

// The result is the cooldown times one minus the rate, cut to whole milliseconds and not allowed
// below zero. A rate of 0.25 turns 1000 into 750, 1.5 would give -500 and yields 0, and a negative
// rate lengthens the time: -0.5 gives 1500.
TEST(SkillTemplateTest, ToUnitSkillTotalTime) {
  const struct {
    int32_t coolDown;
    float rate;
    int32_t expected;
  } cases[] = {
      {1000, 0.25f, 750}, {1000, 1.5f, 0},     {1000, 1.0f, 0},
      {1000, 0.0f, 1000}, {1000, -0.5f, 1500}, {333, 0.1f, 299},  // 333 * 0.9f is 299.7, truncated
      {30, 0.0f, 30},
  };
  for (const auto& c : cases) {
    SkillTemplate s;
    s.CoolDownMS = c.coolDown;
    EXPECT_EQ(s.ToUnitSkillTotalTime(c.rate), c.expected) << c.coolDown << " x " << c.rate;
  }
}

// Names may repeat in a queue, and the lookup returns the first match: "hit" gives the 300 ms
// action, not the 250 ms one. The total adds all entries, 300 + 450 + 250 = 1000, and the array
// keeps queue order.
TEST(SkillTemplateTest, ActionLookupAndTimes) {
  SkillTemplate s;
  auto first = ActionOf("hit", 300);
  s.ActionQueue->Add(first);
  s.ActionQueue->Add(ActionOf("spin", 450));
  s.ActionQueue->Add(ActionOf("hit", 250));
  EXPECT_EQ(s.GetActionByName("hit"), first);
  EXPECT_EQ(s.GetActionByName("spin")->TotalTimeMS, 450);
  EXPECT_EQ(s.GetActionByName("none"), nullptr);
  EXPECT_EQ(s.GetActionByName(Str()), nullptr);
  EXPECT_EQ(s.ActionQueueTimeMS(), 1000);
  auto times = s.ActionQueueTimeArray();
  ASSERT_EQ(times->Length(), 3);
  EXPECT_EQ((*times)[0], 300);
  EXPECT_EQ((*times)[1], 450);
  EXPECT_EQ((*times)[2], 250);

  // A queue read as none answers as an empty one.
  s.ActionQueue = nullptr;
  EXPECT_EQ(s.GetActionByName("hit"), nullptr);
  EXPECT_EQ(s.ActionQueueTimeMS(), 0);
  EXPECT_EQ(s.ActionQueueTimeArray()->Length(), 0);
}

// Circle counts as a strip too, while Round belongs to none of the three groups.
TEST(SkillTemplateTest, AttackShapePredicates) {
  const struct {
    Shape shape;
    bool single, fan, strip;
  } cases[] = {
      {Shape::Single, true, false, false},    {Shape::Round, false, false, false},
      {Shape::Fan, false, true, false},       {Shape::Strip, false, false, true},
      {Shape::StripRay, false, false, true},  {Shape::StripRayTouchEnd, false, false, true},
      {Shape::RectStrip, false, false, true}, {Shape::RectStripRay, false, false, true},
      {Shape::WideStrip, false, false, true}, {Shape::Circle, false, false, true},
  };
  for (const auto& c : cases) {
    UnitActionData::AttackShape a;
    a.AShape = c.shape;
    SCOPED_TRACE(static_cast<int>(c.shape));
    EXPECT_EQ(a.IsSingle(), c.single);
    EXPECT_EQ(a.IsShapeFan(), c.fan);
    EXPECT_EQ(a.IsShapeStrip(), c.strip);
  }
}

// A body hit needs a BodyHit record and an action that neither moves nor jumps to the target;
// either flag alone turns it off.
TEST(SkillTemplateTest, BodyHitAndDamagePredicates) {
  const struct {
    bool hit, move, jump, expected;
  } bodyCases[] = {{true, false, false, true},
                   {false, false, false, false},
                   {true, true, false, false},
                   {true, false, true, false}};
  for (const auto& c : bodyCases) {
    UnitActionData a;
    a.BodyHit = c.hit ? New<AttackProp>() : nullptr;
    a.IsMoveToTarget = c.move;
    a.IsJumpToTarget = c.jump;
    EXPECT_EQ(a.IsBodyHit(), c.expected);
  }

  AttackProp attack;
  EXPECT_FALSE(attack.IsDamage());
  EXPECT_FALSE(attack.IsHitMove());
  attack.HitMove = New<StartMove>();
  EXPECT_FALSE(attack.IsHitMove());  // a move without the hit state
  attack.MaskDamage = true;
  EXPECT_TRUE(attack.IsHitMove());
  EXPECT_TRUE(attack.IsDamage());
  // Each flag is set on a fresh AttackProp, so it must count as damage without help from
  // MaskDamage.
  for (auto set : {&AttackProp::MaskHitFly, &AttackProp::MaskKnockDown}) {
    AttackProp a;
    a.*set = true;
    EXPECT_TRUE(a.IsDamage());
  }
}

TEST(SkillTemplateTest, TextForms) {
  UnitActionData::StatusChange all;
  // Setting the flags through member pointers shows the labels in their fixed order; each label
  // brings its own trailing comma, and no flags give an empty text.
  for (auto f :
       {&UnitActionData::StatusChange::IsCancelable,
        &UnitActionData::StatusChange::IsCancelableBySkill,
        &UnitActionData::StatusChange::IsNoneBlock, &UnitActionData::StatusChange::IsNoneTouch,
        &UnitActionData::StatusChange::IsFaceToTarget, &UnitActionData::StatusChange::IsInvisible,
        &UnitActionData::StatusChange::IsControlMoveable,
        &UnitActionData::StatusChange::IsControlFaceable})
    all.*f = true;
  const struct {
    Str text;
    const char* expected;
  } cases[] = {
      {testing::SampleSkillTemplate()->ToString(), "火球(304)"},
      {SkillTemplate().ToString(), "(0)"},
      {testing::SampleUnitAction()->ToString(), "动作: attack01 (900(毫秒))"},
      {testing::SampleUnitKeyFrame()->ToString(), "Frame: @120"},
      {testing::SampleAttackShape()->ToString(), "重定向攻击范围:Circle"},
      {UnitActionData::AttackShape().ToString(), "重定向攻击范围:Round"},
      {testing::SampleThrowTarget()->ToString(), "重定向攻击范"},
      {testing::SampleLaunchSkill()->ToString(), "触发技能:304"},
      {testing::SampleAttackProp()->ToString(), "攻击"},
      {testing::SampleStatusChange()->ToString(), "移动可取消,无碰撞,可控制转向,"},
      {all.ToString(), "移动可取消,技能可取消,霸体,无碰撞,面向目标,隐身,可控制移动,可控制转向,"},
      {UnitActionData::StatusChange().ToString(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(SkillTemplateTest, LaunchSkillDefaultsAndListClone) {
  LaunchSkill l(7);
  EXPECT_EQ(l.SkillID, 7);
  EXPECT_TRUE(l.AutoLaunch);
  EXPECT_EQ(LaunchSkill::CloneList(nullptr), nullptr);
  auto list = New<List<Ref<LaunchSkill>>>();
  list->Add(testing::SampleLaunchSkill());
  // CloneList copies the elements as well as the list, so the new entry is another object; a null
  // list stays null.
  auto copy = LaunchSkill::CloneList(list);
  ASSERT_EQ(copy->Count(), 1);
  EXPECT_NE((*copy)[0], (*list)[0]);
  EXPECT_EQ((*copy)[0]->SerialNumber(), 1202u);
  EXPECT_EQ(UnitActionData::CloneList(nullptr), nullptr);
  EXPECT_EQ(UnitActionData::KeyFrame::CloneList(nullptr), nullptr);
}

// Decoding leaves both energy values at 0 while the serial number is present, so code that reads a
// decoded record cannot rely on those values.
TEST(SkillTemplateTest, EnergyChangeReadFromBytesIsEmpty) {
  auto back = testing::DecodeExt<EnergyProp>(testing::EncodeExt(testing::FullEnergyProp()));
  EXPECT_EQ(back->SerialNumber(), 1203u);
  EXPECT_EQ(back->EnergyValue, 0);
  EXPECT_EQ(back->EnergyPercent, 0);
}

// Bytes of a skill whose properties record names `id` (the last field).
std::vector<uint8_t> SkillWithPropertiesId(int32_t id) {
  auto bytes = testing::RecordGolden("skill_template");
  const uint32_t u = static_cast<uint32_t>(id);
  // The id goes into the last four bytes, low byte first: 0x4602 is stored as 02 46 00 00.
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(u >> (8 * i));
  return bytes;
}

TEST(SkillTemplateTest, PropertiesAreReadIntoTheExistingBlock) {
  // An id of 0 leaves the template without properties.
  auto none = testing::DecodeExt<SkillTemplate>(SkillWithPropertiesId(0));
  EXPECT_EQ(none->Properties, nullptr);

  // An id naming another class fails with the stream's unresolved error.
  const int32_t spellBlock =
      testing::RecordCodec().GetTypeID(Instance::SimpleSpellProperties::StaticType());
  // Zero means no properties, so an id of 0 here would repeat the case above instead of reaching
  // the error.
  ASSERT_NE(spellBlock, 0);
  try {
    testing::DecodeExt<SkillTemplate>(SkillWithPropertiesId(spellBlock));
    FAIL() << "read a foreign block";
  } catch (const CommonLang::IOException& e) {
    EXPECT_STREQ(e.what(), "Can Not Resolve IExternalizable Message : 0x4602");
  }
}

TEST(SkillTemplateTest, UnknownRecordIdFailsTheRead) {
  auto bytes = testing::RecordGolden("skill_template");
  // The first action's type id follows the s32 template id, the s32 skill
  // id, the name ("火球", 2 + 6 bytes) and the s32 count.
  const size_t at = 4 + 4 + 8 + 4;
  // The offset is 20. These checks stop the test if the golden layout moves, since the bytes
  // patched below would then belong to another field. The low half of the id, 0x4004, is stored as
  // 04 40.
  ASSERT_EQ(bytes[at], 0x04);
  ASSERT_EQ(bytes[at + 1], 0x40);
  // Both low bytes become 0x77, which gives the id 0x7777 that the message must name.
  bytes[at] = 0x77;
  bytes[at + 1] = 0x77;
  try {
    testing::DecodeExt<SkillTemplate>(bytes);
    FAIL() << "read an unknown record";
  } catch (const CommonLang::IOException& e) {
    EXPECT_STREQ(e.what(), "Can Not Resolve IExternalizable Message : 0x7777");
  }
}

}  // namespace
}  // namespace CommonAI::Zone
