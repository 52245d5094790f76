// The editor annotations of the template and record fields: which fields
// name a template (and of which class), a level, a resource file, or a text
// that the localisation table translates.

#include <gtest/gtest.h>

#include <string>

#include "base/binding/property_util.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/tests/record_samples.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::MemberMeta;
using CommonLang::PropertyUtil;
using CommonLang::TypeMeta;
using namespace ZoneEditor;

// Throwing instead of returning null makes a renamed or removed field fail with the type and field
// in the message, and lets the callers use the reference without a check.
const MemberMeta& FieldOf(const TypeMeta& type, const char* name) {
  const MemberMeta* m = type.GetField(name);
  if (m == nullptr) throw std::runtime_error(type.FullName() + " has no field " + name);
  return *m;
}

TEST(RecordAnnotationsTest, TemplateIdFieldsNameTheirTemplateClass) {
  // The rows hold references to type descriptions, because the test is about which description an
  // attribute points to, not about its name.
  const struct {
    const TypeMeta& type;
    const char* field;
    const TypeMeta& templateType;
  } cases[] = {
      {LaunchSkill::StaticType(), "SkillID", SkillTemplate::StaticType()},
      {SummonUnit::StaticType(), "FromSkillID", SkillTemplate::StaticType()},
      {LaunchSpell::StaticType(), "FromSkillID", SkillTemplate::StaticType()},
      {LaunchTrigger::StaticType(), "FromSkillID", SkillTemplate::StaticType()},
      {LaunchSpell::StaticType(), "SpellID", SpellTemplate::StaticType()},
      {LaunchBuff::StaticType(), "BuffID", BuffTemplate::StaticType()},
      {LaunchTrigger::StaticType(), "FromBuffID", BuffTemplate::StaticType()},
      {DropItem::StaticType(), "ItemTemplateID", ItemTemplate::StaticType()},
      {UseItem::StaticType(), "ItemTemplateID", ItemTemplate::StaticType()},
      {InventoryItem::StaticType(), "ItemTemplateID", ItemTemplate::StaticType()},
      {SummonUnit::StaticType(), "UnitTemplateID", UnitInfo::StaticType()},
      {LaunchTrigger::StaticType(), "TriggerTemplateID", UnitTriggerTemplate::StaticType()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.Name() + "::" + c.field);
    auto attr = PropertyUtil::GetAttribute<TemplateIDAttribute>(FieldOf(c.type, c.field));
    // A missing attribute ends the whole test here, since the next line reads through the pointer;
    // later rows are then not checked.
    ASSERT_NE(attr, nullptr);
    // Addresses are compared, so the attribute has to refer to the very object that StaticType()
    // returns.
    EXPECT_EQ(attr->TemplateType(), &c.templateType);
  }
  // A field holding several ids carries an attribute type of its own, so it is looked up apart
  // from the single-id rows above.
  auto keep = PropertyUtil::GetAttribute<TemplatesIDAttribute>(
      FieldOf(BuffTemplate::StaticType(), "UnitKeepSkillsID"));
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->TemplateType(), &SkillTemplate::StaticType());
  EXPECT_NE(PropertyUtil::GetAttribute<TemplateLevelAttribute>(
                FieldOf(SummonUnit::StaticType(), "UnitLevel")),
            nullptr);
  // A plain number is not marked.
  EXPECT_EQ(
      PropertyUtil::GetAttribute<TemplateIDAttribute>(FieldOf(SummonUnit::StaticType(), "Count")),
      nullptr);
}

TEST(RecordAnnotationsTest, TemplateNamesAreLocalisedAndFilesAreResources) {
  // The four template types share the field names Name and ID, so one pair of checks serves them
  // all.
  for (const TypeMeta* type : {&SkillTemplate::StaticType(), &SpellTemplate::StaticType(),
                               &BuffTemplate::StaticType(), &ItemTemplate::StaticType()}) {
    SCOPED_TRACE(type->FullName());
    EXPECT_NE(PropertyUtil::GetAttribute<LocalizationTextAttribute>(FieldOf(*type, "Name")),
              nullptr);
    // The counter-check: the lookup has to tell marked fields from unmarked ones, or the check on
    // Name would prove nothing.
    EXPECT_EQ(PropertyUtil::GetAttribute<LocalizationTextAttribute>(FieldOf(*type, "ID")), nullptr);
  }
  // Fields are found by their text, so each name must be spelled just as the record spells it,
  // FileNameDestory included.
  const struct {
    const TypeMeta& type;
    const char* field;
  } resources[] = {
      {UnitActionData::StaticType(), "ActionEffectFileName"},
      {SpellTemplate::StaticType(), "FileName"},
      {SpellTemplate::StaticType(), "FileNameSpawn"},
      {SpellTemplate::StaticType(), "FileNameDestory"},
      {ItemTemplate::StaticType(), "FileName"},
      {BuffTemplate::StaticType(), "UnitFileName"},
  };
  // EXPECT lets the loop run on after a miss, so one run lists all unmarked fields, each named by
  // the streamed text. A field that does not exist still ends the test through the exception in
  // FieldOf.
  for (const auto& r : resources)
    EXPECT_NE(PropertyUtil::GetAttribute<ResourceIDAttribute>(FieldOf(r.type, r.field)), nullptr)
        << r.field;
}

}  // namespace
}  // namespace CommonAI::Zone
