// Unit trigger templates: binary form against the generator's bytes, what
// survives it, the copy a unit runs, the editor text and the XML form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/property_util.h"
#include "base/binding/xml_util.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/unit_samples.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::Object;
using CommonLang::Formula::TriggerCondition;
using testing::UnitGolden;
using Names = std::vector<std::string>;

// Pins the state the constructor leaves: an empty event list rather than null, a ready properties
// block, and no skill to launch. Other tests here rely on these values to tell a field that was
// lost from one that was carried over.
TEST(UnitTriggerTemplateTest, Defaults) {
  UnitTriggerTemplate t;
  EXPECT_EQ(t.CoolDownTimeMS, 10000);
  EXPECT_EQ(t.CanLanuchCount, 0);
  EXPECT_EQ(t.TriggerCondition, TriggerCondition::AND);
  ASSERT_NE(t.Triggers, nullptr);
  EXPECT_EQ(t.Triggers->Count(), 0);
  EXPECT_NE(dynamic_cast<Instance::SimpleUnitTriggerProperties*>(t.Properties.get()), nullptr);
  EXPECT_EQ(t.DoSkill, nullptr);
  t.ID = 901;
  t.Name = Str("狂怒");
  EXPECT_EQ(t.TemplateID(), 901);
  EXPECT_EQ(t.ToString().str(), "狂怒(901)");
  // An empty name leaves just the bracketed ID, without a placeholder.
  t.Name = Str();
  EXPECT_EQ(t.ToString().str(), "(901)");
}

// Compares with stored bytes instead of decoding again, because a mistake made alike in encoder
// and decoder would pass a round trip unnoticed.
TEST(UnitTriggerTemplateTest, EncodesToGoldenBytes) {
  auto sample = testing::SampleUnitTrigger();
  EXPECT_EQ(testing::EncodeExt(sample), UnitGolden("unit_trigger_template"));
  EXPECT_EQ(testing::EncodeExt(New<UnitTriggerTemplate>()),
            UnitGolden("unit_trigger_template_default"));
}

TEST(UnitTriggerTemplateTest, DecodesTheGoldenBytes) {
  const auto back = testing::DecodeExt<UnitTriggerTemplate>(UnitGolden("unit_trigger_template"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->EditorPath().str(), "triggers/901");
  ASSERT_EQ(back->Triggers->Count(), 2);
  // The list holds events through a common base, so the casts check that the concrete type and the
  // order of each entry were restored.
  EXPECT_NE(std::dynamic_pointer_cast<OnDamageHpPctChanged>((*back->Triggers)[0]), nullptr);
  const auto attack = std::dynamic_pointer_cast<OnAttackTrigger>((*back->Triggers)[1]);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->AType, AttackType::SkillAttack);
  ASSERT_NE(back->DoSpell, nullptr);
  EXPECT_EQ(back->DoSpell->SerialNumber(), 2103u);
  EXPECT_EQ(back->DoSpell->SeekingTargetExpect, SpellTemplate::SeekingExpect::NearestIgnoreInChain);
  EXPECT_EQ(back->DoEffect->Name.str(), "fx/rage");
}

TEST(UnitTriggerTemplateTest, NoneEventsAreDroppedAndAMissingListStaysMissing) {
  const auto dropped =
      testing::DecodeExt<UnitTriggerTemplate>(UnitGolden("unit_trigger_template_none_entry"));
  ASSERT_NE(dropped, nullptr);
  // The remaining events close up and keep their order, so the list holds no null entry for the
  // dropped one.
  ASSERT_EQ(dropped->Triggers->Count(), 2);
  EXPECT_NE(std::dynamic_pointer_cast<OnDamageTrigger>((*dropped->Triggers)[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<OnUnitHasBuffTrigger>((*dropped->Triggers)[1]), nullptr);

  const auto noList =
      testing::DecodeExt<UnitTriggerTemplate>(UnitGolden("unit_trigger_template_no_list"));
  ASSERT_NE(noList, nullptr);
  EXPECT_EQ(noList->ID, 903);
  // The constructor makes an empty list, so decoding has to replace it with null for the two cases
  // to stay distinct. FunctionText must then cope with null, and encoding must give the same bytes
  // again.
  EXPECT_EQ(noList->Triggers, nullptr);
  EXPECT_EQ(noList->FunctionText().str(), "");
  EXPECT_EQ(testing::EncodeExt(noList), UnitGolden("unit_trigger_template_no_list"));
}

// The template with OR and a launch count of 3 comes back as AND and 0,
// and a template without properties gets the constructor's block.
TEST(UnitTriggerTemplateTest, BinaryFormCarriesAllButCountConditionAndProperties) {
  auto full = testing::SampleUnitTrigger();
  // A fresh template has a properties block, so null is the value that makes this member differ as
  // well.
  full->Properties = nullptr;
  const auto fresh = New<UnitTriggerTemplate>();
  const Names all = {
      "ID",      "Name",   "CoolDownTimeMS", "CanLanuchCount", "TriggerCondition", "Triggers",
      "DoSkill", "DoBuff", "DoSpell",        "DoEffect",       "Properties",       "EditorPath"};
  // Checks the sample before using it: every listed member differs from the default, so one that
  // the binary form loses cannot go unnoticed by happening to equal the constructor's value. A
  // field added to the template needs a value in the sample and a place in this list.
  EXPECT_EQ(testing::DifferingMembers(*full, *fresh), all);

  const auto back = testing::DecodeExt<UnitTriggerTemplate>(testing::EncodeExt(full));
  EXPECT_EQ(testing::DifferingMembers(*full, *back),
            (Names{"CanLanuchCount", "TriggerCondition", "Properties"}));
  EXPECT_EQ(back->TriggerCondition, TriggerCondition::AND);
  EXPECT_EQ(back->CanLanuchCount, 0);
  EXPECT_NE(back->Properties, nullptr);
}

// The copy a unit runs: what reaches it and what it keeps from the
// constructor.
TEST(UnitTriggerTemplateTest, UnitCopyDropsConditionCountAndProperties) {
  auto source = testing::SampleUnitTrigger();  // OR, count 3
  // As in the binary test, null makes it visible that the copy gets its own block instead of the
  // source's value.
  source->Properties = nullptr;
  const auto copy = source->CloneUnitTriggerTemplate();
  EXPECT_EQ(testing::DifferingMembers(*source, *copy),
            (Names{"CanLanuchCount", "TriggerCondition", "Properties"}));
  EXPECT_EQ(copy->TriggerCondition, TriggerCondition::AND);
  EXPECT_EQ(copy->CanLanuchCount, 0);
  EXPECT_NE(copy->Properties, nullptr);  // a fresh block from the factory

  // Deep: every event and deed is a new object; records keep their serials.
  ASSERT_EQ(copy->Triggers->Count(), source->Triggers->Count());
  // A new list is not enough, since it could still hold the source's events; the loop compares the
  // entries one by one.
  EXPECT_NE(copy->Triggers.get(), source->Triggers.get());
  for (int32_t i = 0; i < copy->Triggers->Count(); ++i)
    EXPECT_NE((*copy->Triggers)[i], (*source->Triggers)[i]);
  EXPECT_NE(copy->DoSkill, source->DoSkill);
  EXPECT_NE(copy->DoBuff, source->DoBuff);
  EXPECT_NE(copy->DoSpell, source->DoSpell);
  EXPECT_NE(copy->DoEffect, source->DoEffect);
  EXPECT_EQ(copy->DoSpell->SerialNumber(), 2103u);
  // Covers what the pointer comparisons above do not reach, such as objects nested inside the
  // events and deeds.
  EXPECT_EQ(testing::SharedObjects(source, copy), 0u);

  // Clone must give the same result as the typed method. The objects are distinct, so the
  // comparison goes through their XML text, which also shows the fields the binary form leaves
  // out.
  const auto viaInterface = std::dynamic_pointer_cast<UnitTriggerTemplate>(source->Clone());
  ASSERT_NE(viaInterface, nullptr);
  EXPECT_EQ(testing::XmlText(viaInterface), testing::XmlText(copy));
}

// Null members have to be copied as null: a missing list must not turn into an empty one, and an
// absent deed must not be followed.
TEST(UnitTriggerTemplateTest, UnitCopyOfATemplateWithoutDeedsOrList) {
  auto source = New<UnitTriggerTemplate>();
  source->Triggers = nullptr;
  const auto copy = source->CloneUnitTriggerTemplate();
  EXPECT_EQ(copy->Triggers, nullptr);
  EXPECT_EQ(copy->DoSkill, nullptr);
  EXPECT_EQ(copy->DoSpell, nullptr);
}

TEST(UnitTriggerTemplateTest, FunctionText) {
  auto two = New<UnitTriggerTemplate>();
  two->Triggers->Add(testing::SampleHpChanged());
  two->Triggers->Add(testing::SampleHasBuff());
  two->DoBuff = New<LaunchBuff>(4002);
  // The events are joined by one word for "and", and the deed follows after a comma. Here the HP
  // threshold is an absolute 500; the sample below has the percentage form.
  EXPECT_EQ(two->FunctionText().str(),
            "当单位被攻击且血量大于500时 并且 当单位拥有4001时，触发BUFF:4002");

  // Every deed present, in the order skill, buff, spell, effect.
  EXPECT_EQ(testing::SampleUnitTrigger()->FunctionText().str(),
            "当单位被攻击且血量小于或等于25.5%时 并且 "
            "当单位攻击类型为SkillAttack时有30%概率，触发技能:2002，"
            "触发BUFF:4002，触发法术:3002 数量:3，触发特效:fx/rage");

  // Without events the text is empty, even though there is a deed to describe.
  auto none = New<UnitTriggerTemplate>();
  none->DoBuff = New<LaunchBuff>(4002);
  EXPECT_EQ(none->FunctionText().str(), "");

  // The opposite case: an event without a deed gives the event's text alone, with no trailing
  // comma.
  auto one = New<UnitTriggerTemplate>();
  one->Triggers->Add(testing::SampleDamage());
  EXPECT_EQ(one->FunctionText().str(), "当单位被攻击有30.5%概率");
}

TEST(UnitTriggerTemplateTest, XmlFormCarriesEveryField) {
  const auto full = testing::SampleUnitTrigger();
  const std::string text = testing::XmlText(full);
  const auto doc = CommonLang::XmlUtil::FromString(text);
  const auto back = std::dynamic_pointer_cast<UnitTriggerTemplate>(
      CommonLang::XmlUtil::XmlToObject(doc, nullptr).ObjectRef());
  ASSERT_NE(back, nullptr);
  // No member differs, so XML keeps the launch count, the OR condition and the null properties
  // that the binary form and the unit's copy lose.
  EXPECT_EQ(testing::DifferingMembers(*full, *back), Names{});
  EXPECT_EQ(back->TriggerCondition, TriggerCondition::OR);
  EXPECT_EQ(back->CanLanuchCount, 3);
  // EditorPath is written under a name with the prefix "property.", while TriggerCondition below
  // uses its plain name and stores the enum as text. Both spellings are part of the form that is
  // read back.
  EXPECT_NE(text.find("<property.EditorPath>triggers/901</property.EditorPath>"),
            std::string::npos);
  EXPECT_NE(text.find("<TriggerCondition>OR</TriggerCondition>"), std::string::npos);
  // The HP threshold keeps its values in XML too.
  auto hp = New<UnitTriggerTemplate>();
  // The full sample has the percentage event, so the absolute one needs a template of its own.
  hp->Triggers->Add(testing::SampleHpChanged());
  const auto hpBack = std::dynamic_pointer_cast<UnitTriggerTemplate>(
      CommonLang::XmlUtil::XmlToObject(CommonLang::XmlUtil::FromString(testing::XmlText(hp)),
                                       nullptr)
          .ObjectRef());
  ASSERT_NE(hpBack, nullptr);
  const auto event = std::dynamic_pointer_cast<OnDamageHpChanged>((*hpBack->Triggers)[0]);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->OP, NumericComparisonOP::GREATER_THAN);
  EXPECT_EQ(event->ExpectHP, 500);
}

TEST(UnitTriggerTemplateTest, NameIsLocalised) {
  // The field is looked up by its name as a string, so renaming the member without changing this
  // text makes the lookup return null.
  const auto* name = UnitTriggerTemplate::StaticType().GetField("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_NE(CommonLang::PropertyUtil::GetAttribute<ZoneEditor::LocalizationTextAttribute>(*name),
            nullptr);
  // Pins the number under which the record codec knows this type.
  EXPECT_EQ(testing::RecordCodec().GetTypeID(UnitTriggerTemplate::StaticType()), 0x4010);
}

}  // namespace
}  // namespace CommonAI::Zone
