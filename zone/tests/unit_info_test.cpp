// The unit template: defaults and derived values, the partial binary form
// against the generator's bytes and the shared data root, which fields
// survive it, the XML form, and the unit's deep copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "base/binding/property_util.h"
#include "base/binding/xml_util.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/unit_samples.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::UnitGolden;
using Names = std::vector<std::string>;

// Parses the text and builds the object it describes, then narrows the result to a unit. The cast
// gives null when the root object is of another type, so callers assert on the result before using
// it.
Ref<UnitInfo> FromXmlText(std::string_view text) {
  const auto doc = CommonLang::XmlUtil::FromString(text);
  return std::dynamic_pointer_cast<UnitInfo>(
      CommonLang::XmlUtil::XmlToObject(doc, nullptr).ObjectRef());
}

// Takes the first list by value and erases from that copy, so the caller's list stays whole. The
// order of the remaining names is kept, which matters because the results are compared as ordered
// vectors.
Names Without(Names all, const Names& minus) {
  std::erase_if(all, [&](const std::string& n) {
    return std::find(minus.begin(), minus.end(), n) != minus.end();
  });
  return all;
}

// Builds the string from the whole byte range, so its length comes from the data and not from a
// terminating zero.
std::string FileText(std::string_view relative) {
  const auto bytes = CommonLang::testing::ReadTestDataFile(relative);
  return std::string(bytes.begin(), bytes.end());
}

TEST(UnitInfoTest, DefaultsAndDerivedValues) {
  UnitInfo u;
  EXPECT_EQ(u.UType, UnitInfo::UnitType::TYPE_MONSTER);
  EXPECT_EQ(u.UTypeAsInt(), 3);
  // Compared by bit pattern because NaN is never equal to itself, so a plain float comparison
  // would fail even when the default is right.
  EXPECT_EQ(std::bit_cast<uint32_t>(u.TurnSpeedSEC), 0x7FC00000u);  // not set, not 0
  EXPECT_EQ(u.GuardRange, 100.0f);
  EXPECT_EQ(u.GuardRangeGroup, 5.0f);
  EXPECT_EQ(u.MoveSpeedSEC, 6.0f);
  EXPECT_EQ(u.RecoveryIntervalMS, 1000);
  EXPECT_EQ(u.DamageTimeMS, 10);
  EXPECT_EQ(u.HealthPoint, 100);
  EXPECT_EQ(u.InventorySize, 1);
  // An assert rather than an expect, since the next line dereferences the skill. The default is an
  // existing skill record with id 0, not null.
  ASSERT_NE(u.BaseSkillID, nullptr);
  EXPECT_EQ(u.BaseSkillID->SkillID, 0);
  EXPECT_EQ(u.Skills->Count(), 0);
  EXPECT_EQ(u.Events->Count(), 0);
  EXPECT_EQ(u.Attributes, nullptr);
  EXPECT_NE(dynamic_cast<Instance::SimpleUnitProperties*>(u.Properties.get()), nullptr);
  // Idle recovery follows the interval: on at the default of 1000 ms, off once the interval is 0.
  EXPECT_TRUE(u.IdleRecover());
  u.RecoveryIntervalMS = 0;
  EXPECT_FALSE(u.IdleRecover());

  // Unset and empty text both count as having no background; only "bg" below turns the answer to
  // true.
  EXPECT_FALSE(u.HasBigSkillBg());
  u.BigSkillBg = Str("");
  EXPECT_FALSE(u.HasBigSkillBg());
  u.BigSkillBg = Str("bg");
  EXPECT_TRUE(u.HasBigSkillBg());

  // The same object changes type between the checks, so the answers must be worked out from the
  // current UType at each call. A value cached at construction would fail here.
  u.UType = UnitInfo::UnitType::TYPE_SUMMON;
  EXPECT_TRUE(u.IsSummon());
  EXPECT_TRUE(u.IsSummonType());
  EXPECT_FALSE(u.IsPet());
  u.UType = UnitInfo::UnitType::TYPE_PET;
  EXPECT_TRUE(u.IsPet());
  EXPECT_FALSE(u.IsSummon());

  // Both id accessors return ID, and the text form is the name followed by the id in brackets.
  u.ID = 1001;
  u.Name = Str("Knight");
  EXPECT_EQ(u.TemplateID(), 1001);
  EXPECT_EQ(u.GetID(), 1001);
  EXPECT_EQ(u.ToString().str(), "Knight(1001)");
}

TEST(UnitInfoTest, GetSkillByIdPrefersTheNormalAttack) {
  auto u = testing::SampleUnitInfo();  // base 2001; skills 2002, 2003
  // Shares id 2001 with the normal attack. After both additions the list holds 2002, 2003, 2001,
  // 2003, so 2001 is found both as the base skill and in the list, and 2003 twice within the list.
  auto dup = testing::SampleSkill(3120, 2001);
  u->Skills->Add(dup);
  auto second2003 = testing::SampleSkill(3121, 2003);
  u->Skills->Add(second2003);
  EXPECT_EQ(u->GetSkillByID(2001), u->BaseSkillID);
  // The first match in list order wins: index 1, not the later addition at index 3. An id found
  // nowhere gives null.
  EXPECT_EQ(u->GetSkillByID(2003), (*u->Skills)[1]);
  EXPECT_EQ(u->GetSkillByID(9), nullptr);
  // Without a normal attack the search falls through to the list and finds the duplicate at index
  // 2. With the list gone as well, the lookup returns null instead of failing.
  u->BaseSkillID = nullptr;
  EXPECT_EQ(u->GetSkillByID(2001), dup);
  u->Skills = nullptr;
  EXPECT_EQ(u->GetSkillByID(2001), nullptr);
}

TEST(UnitInfoTest, EncodesToGoldenBytes) {
  EXPECT_EQ(testing::EncodeExt(testing::SampleUnitInfo()), UnitGolden("unit_info"));
  // Every field outside the binary form changes nothing.
  EXPECT_EQ(testing::EncodeExt(testing::SampleFullUnitInfo()), UnitGolden("unit_info"));

  // The constructor creates the base skill, the skill list and the property block, so each must be
  // cleared by hand to exercise how null references are encoded.
  auto bare = New<UnitInfo>();
  bare->ID = 1202;
  bare->BaseSkillID = nullptr;
  bare->Skills = nullptr;
  bare->Properties = nullptr;
  EXPECT_EQ(testing::EncodeExt(bare), UnitGolden("unit_info_bare"));
}

TEST(UnitInfoTest, DecodesTheGoldenBytes) {
  const auto back = testing::DecodeExt<UnitInfo>(UnitGolden("unit_info"));
  ASSERT_NE(back, nullptr);
  // Comparing XML text also covers members that the binary form leaves out. It matches only while
  // the sample and a freshly decoded unit agree on those, so giving the sample a value there would
  // break this line but not the byte comparison.
  EXPECT_EQ(testing::XmlText(back), testing::XmlText(testing::SampleUnitInfo()));
  EXPECT_EQ(back->DeadLaunchSpell->SerialNumber(), 3109u);
  EXPECT_EQ(back->DeadEffect->LaunchEffectTarget, LaunchEffectTarget::Scene);

  const auto bare = testing::DecodeExt<UnitInfo>(UnitGolden("unit_info_bare"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->ID, 1202);
  EXPECT_EQ(bare->BaseSkillID, nullptr);
  EXPECT_EQ(bare->Skills, nullptr);
  EXPECT_EQ(bare->Properties, nullptr);  // an id of 0 leaves none
}

// Reading into a template whose block is of another class, or into one
// without a block, fails with the stream's unresolved-record error.
TEST(UnitInfoTest, PropertiesMustFitTheTemplatesOwnBlock) {
  auto other = New<UnitInfo>();
  other->Properties = nullptr;
  const auto bytes =
      testing::EncodeBody(*testing::SampleUnitInfo());  // ends in the block's id 0x4600
  {
    // Built by hand instead of through the decode helper, because the read has to go into an
    // existing template whose block was removed.
    CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
    CommonLang::InputStream in(&buffer, &testing::RecordCodec());
    // Caught by hand because the message is checked too: it must name the id of the block that had
    // nowhere to go. The FAIL line is reached only if the read returns normally.
    try {
      other->ReadExternal(in);
      FAIL() << "read into no block";
    } catch (const CommonLang::IOException& e) {
      EXPECT_STREQ(e.what(), "Can Not Resolve IExternalizable Message : 0x4600");
    }
  }
  // The block is read in place: the template keeps its own object.
  auto own = New<UnitInfo>();
  // Holding a second reference keeps the original block alive through the read, so its address
  // can't be reused by a replacement and the pointer comparison below is meaningful.
  const Ref<IUnitProperties> block = own->Properties;
  testing::DecodeBody(bytes, *own);
  EXPECT_EQ(own->Properties, block);
}

TEST(UnitInfoTest, ShortDataFailsWithEndOfStream) {
  auto bytes = testing::EncodeBody(*testing::SampleUnitInfo());
  // Cuts the tail, where the block's id sits. The resize has to come before the span is taken, or
  // the span would still carry the old length.
  bytes.resize(bytes.size() - 3);
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &testing::RecordCodec());
  UnitInfo u;
  EXPECT_THROW(u.ReadExternal(in), CommonLang::IOException);
}

// One row per member, in declaration order: whether it survives the
// binary form.
TEST(UnitInfoTest, BinaryFormCarriesExactlyTheMarkedFields) {
  // The rows must follow the declaration order, because the name lists built from them are
  // compared with reflected members as ordered vectors.
  const struct {
    const char* field;
    // True when the value comes back after encoding and decoding; false when the decoded unit
    // holds the default instead.
    bool bin;
  } table[] = {
      {"UType", true},
      {"IsKillByLauncherDead", true},
      {"ID", true},
      {"Name", true},
      {"IsElite", true},
      {"SummonIsRealyUnit", true},
      {"FileName", true},
      {"BigSkillBg", true},
      {"SpawnEffect", true},
      {"DeadEffect", true},
      {"RemovedEffect", false},
      {"CrushEffect", false},
      {"DamageEffect", true},
      {"BodyScale", true},
      {"BodyHeight", true},
      {"BodySize", true},
      {"BodyHitSize", true},
      {"GuardRange", true},
      {"GuardRangeLimit", false},
      {"GuardRangeGroup", false},
      {"RecoveryIntervalMS", false},
      {"HealthRecoveryPoint", false},
      {"ManaRecoveryPoint", false},
      {"Weight", false},
      {"IsMoveable", true},
      {"IsTurnable", false},
      {"IsCanBeTarget", true},
      {"MoveSpeedSEC", true},
      {"TurnSpeedSEC", false},
      {"DamageTimeMS", false},
      {"BaseSkillID", true},
      {"Skills", true},
      {"Triggers", false},
      {"LaunchSpellHeight", true},
      {"LaunchSpellRadius", true},
      {"DeadLaunchSpell", true},
      {"HealthPoint", false},
      {"ManaPoint", false},
      {"StaminaPoint", false},
      {"GenExp", false},
      {"DropItemsSet", false},
      {"DropMoney", false},
      {"InventorySize", false},
      {"InventoryList", false},
      {"LifeTimeMS", true},
      {"SpawnTimeMS", false},
      {"DeadTimeMS", false},
      {"RebirthTimeMS", false},
      {"UserTag", false},
      {"IsDynamic", false},
      {"Events", false},
      {"Properties", true},
      {"Attributes", false},
      {"EditorPath", false},
  };
  Names members, dropped;
  for (const auto& row : table) {
    members.push_back(row.field);
    if (!row.bin) dropped.push_back(row.field);
  }
  const auto full = testing::SampleFullUnitInfo();
  const auto fresh = New<UnitInfo>();
  Names declared;
  // Fields are collected before properties, which is why EditorPath, a property, is the last row.
  // A member added to the type fails this comparison until it gets a row of its own.
  for (const auto* m : UnitInfo::StaticType().Fields()) declared.push_back(m->Name());
  for (const auto* m : UnitInfo::StaticType().Properties()) declared.push_back(m->Name());
  EXPECT_EQ(declared, members);
  // The sample moves every member off its default but the field-less block.
  Names allButBlock = members;
  // The block is taken out because it compares equal between the sample and a fresh unit, so it
  // could never show up as a difference.
  std::erase(allButBlock, "Properties");
  EXPECT_EQ(testing::DifferingMembers(*full, *fresh), allButBlock);

  const auto back = testing::DecodeExt<UnitInfo>(testing::EncodeExt(full));
  ASSERT_NE(back, nullptr);
  // Checks both directions at once: each member marked false must be lost, and each one marked
  // true must come back equal to the sample.
  EXPECT_EQ(testing::DifferingMembers(*full, *back), dropped);
  // The reverse view: against a fresh unit only the carried members may differ. HealthPoint, for
  // example, differs from the sample above but equals the default here, so it was reset rather
  // than garbled.
  EXPECT_EQ(testing::DifferingMembers(*fresh, *back), Without(allButBlock, dropped));
}

TEST(UnitInfoTest, BinaryFormLosesHitPointsAndTriggersButKeepsSkillsAndSpawnEffect) {
  const auto full = testing::SampleFullUnitInfo();
  const auto back = testing::DecodeExt<UnitInfo>(testing::EncodeExt(full));
  ASSERT_NE(back, nullptr);
  // This is the constructor's default, not the sample's value, as the reader never touches the
  // field.
  EXPECT_EQ(back->HealthPoint, 100);
  // The list is empty rather than null, because the constructor creates it and decoding leaves it
  // alone. RemovedEffect has no such default object and stays null.
  EXPECT_EQ(back->Triggers->Count(), 0);
  EXPECT_EQ(back->RemovedEffect, nullptr);
  EXPECT_TRUE(std::isnan(back->TurnSpeedSEC));
  ASSERT_EQ(back->Skills->Count(), 2);
  EXPECT_EQ((*back->Skills)[1]->SkillID, 2003);
  EXPECT_EQ(back->SpawnEffect->Name.str(), "fx/spawn");
  EXPECT_EQ(back->SpawnEffect->SerialNumber(), 3101u);
}

// The shared data root's binary unit against its XML twin: the routes
// differ in exactly the fields the binary form leaves out.
TEST(UnitInfoTest, DataRootBinaryAndXmlFormsAgree) {
  const std::string xml = FileText("zone/editor_min/units/1001.xml");
  const auto fromXml = FromXmlText(xml);
  ASSERT_NE(fromXml, nullptr);
  const auto fromBin = testing::DecodeExt<UnitInfo>(
      CommonLang::testing::ReadTestDataFile("zone/editor_min_bin/units/1001.xml.xml"));
  ASSERT_NE(fromBin, nullptr);
  // Of the members the binary form drops, only these two show up, since the others hold equal
  // values on both routes. The names come in declaration order.
  EXPECT_EQ(testing::DifferingMembers(*fromXml, *fromBin), (Names{"HealthPoint", "EditorPath"}));
  EXPECT_EQ(fromBin->BaseSkillID->SerialNumber(), 105u);
  // The opposite direction: a unit loaded from XML must encode to the binary file byte for byte,
  // so reader and writer are both held to the same data.
  EXPECT_EQ(testing::EncodeExt(fromXml),
            CommonLang::testing::ReadTestDataFile("zone/editor_min_bin/units/1001.xml.xml"));
}

TEST(UnitInfoTest, XmlFormRoundTrips) {
  // The data root's file is written back to the same text.
  const std::string xml = FileText("zone/editor_min/units/1001.xml");
  const auto fromXml = FromXmlText(xml);
  ASSERT_NE(fromXml, nullptr);
  EXPECT_EQ(testing::XmlText(fromXml), xml);

  // Every field of a full template comes back.
  const auto full = testing::SampleFullUnitInfo();
  const std::string text = testing::XmlText(full);
  const auto back = FromXmlText(text);
  ASSERT_NE(back, nullptr);
  // The member comparison shows that no value was lost, and the text comparison after it shows
  // that writing is stable on a second pass.
  EXPECT_EQ(testing::DifferingMembers(*full, *back), Names{});
  EXPECT_EQ(testing::XmlText(back), text);
  // The enum is written by its name, not its number. On the next line, a property's element
  // carries a "property." prefix that fields don't have.
  EXPECT_NE(text.find("<UType>TYPE_SUMMON</UType>"), std::string::npos);
  EXPECT_NE(text.find("<property.EditorPath>units/1201</property.EditorPath>"), std::string::npos);
  EXPECT_EQ(back->Events->Count(), 2);
  // A character outside ASCII must survive both the writing and the parsing.
  EXPECT_EQ((*back->Attributes)[1].str(), "火");
}

// How a reference in the copy relates to the one in the source: Deep for a separate object, Shared
// for the same one.
enum class Kind { Deep, Shared, None };

TEST(UnitInfoTest, CloneIsDeepButSharesTheDeathSpell) {
  const auto source = testing::SampleFullUnitInfo();
  const auto copy = source->CloneUnitInfo();
  // Equal content is checked first; the table below then looks only at object identity, which a
  // comparison by value can't see.
  EXPECT_EQ(testing::DifferingMembers(*source, *copy), Names{});

  // Compares addresses only. Two nulls would count as Shared, so a Deep row also fails if the
  // sample leaves that reference empty on both sides.
  auto same = [](const void* a, const void* b) { return a == b ? Kind::Shared : Kind::Deep; };
  const struct {
    const char* field;
    Kind kind;
    Kind expected;
  } table[] = {
      {"SpawnEffect", same(source->SpawnEffect.get(), copy->SpawnEffect.get()), Kind::Deep},
      {"DeadEffect", same(source->DeadEffect.get(), copy->DeadEffect.get()), Kind::Deep},
      {"RemovedEffect", same(source->RemovedEffect.get(), copy->RemovedEffect.get()), Kind::Deep},
      {"CrushEffect", same(source->CrushEffect.get(), copy->CrushEffect.get()), Kind::Deep},
      {"DamageEffect", same(source->DamageEffect.get(), copy->DamageEffect.get()), Kind::Deep},
      {"BaseSkillID", same(source->BaseSkillID.get(), copy->BaseSkillID.get()), Kind::Deep},
      {"Skills", same(source->Skills.get(), copy->Skills.get()), Kind::Deep},
      {"Skills[0]", same((*source->Skills)[0].get(), (*copy->Skills)[0].get()), Kind::Deep},
      {"Triggers", same(source->Triggers.get(), copy->Triggers.get()), Kind::Deep},
      {"Triggers[0]", same((*source->Triggers)[0].get(), (*copy->Triggers)[0].get()), Kind::Deep},
      {"DropItemsSet", same(source->DropItemsSet.get(), copy->DropItemsSet.get()), Kind::Deep},
      {"DropItemsSet[0]", same((*source->DropItemsSet)[0].get(), (*copy->DropItemsSet)[0].get()),
       Kind::Deep},
      {"DropItemsSet[0][0]",
       same((*(*source->DropItemsSet)[0]->DropItems)[0].get(),
            (*(*copy->DropItemsSet)[0]->DropItems)[0].get()),
       Kind::Deep},
      {"InventoryList", same(source->InventoryList.get(), copy->InventoryList.get()), Kind::Deep},
      {"InventoryList[0]", same((*source->InventoryList)[0].get(), (*copy->InventoryList)[0].get()),
       Kind::Deep},
      {"Events", same(source->Events.get(), copy->Events.get()), Kind::Deep},
      {"Properties", same(source->Properties.get(), copy->Properties.get()), Kind::Deep},
      {"Attributes", same(source->Attributes.get(), copy->Attributes.get()), Kind::Deep},
      {"DeadLaunchSpell", same(source->DeadLaunchSpell.get(), copy->DeadLaunchSpell.get()),
       Kind::Shared},
  };
  // Uses expect so that one wrong row doesn't hide the rest; the field name is added to the
  // message to tell the rows apart.
  for (const auto& row : table) EXPECT_EQ(row.kind, row.expected) << row.field;

  // Cloned records keep their serials.
  EXPECT_EQ(copy->SpawnEffect->SerialNumber(), 3101u);
  EXPECT_EQ(copy->BaseSkillID->SerialNumber(), 3106u);
  // Reads the copy's second skill, so it has to run before the list is cleared below.
  EXPECT_EQ((*copy->Skills)[1]->SerialNumber(), 3108u);
  EXPECT_EQ((*copy->Triggers)[0]->SerialNumber(), 3110u);
  EXPECT_EQ((*copy->DropItemsSet)[0]->SerialNumber(), 3111u);

  // Changing the copy leaves the source alone.
  copy->Events->Add(999);
  // The edits reach the copy at different depths: list contents, an array element and a field
  // inside a nested record. A shallow copy at one of these places would change the source values
  // checked next.
  copy->Skills->Clear();
  (*copy->Attributes)[0] = Str("x");
  copy->SpawnEffect->Name = Str("other");
  EXPECT_EQ(source->Events->Count(), 2);
  EXPECT_EQ(source->Skills->Count(), 2);
  EXPECT_EQ((*source->Attributes)[0].str(), "hp = 10");
  EXPECT_EQ(source->SpawnEffect->Name.str(), "fx/spawn");

  // The clone interface gives the same copy.
  const auto viaInterface = std::dynamic_pointer_cast<UnitInfo>(source->Clone());
  // The interface returns a more general reference, so the result is cast back and asserted before
  // it is dereferenced.
  ASSERT_NE(viaInterface, nullptr);
  EXPECT_EQ(testing::DifferingMembers(*source, *viaInterface), Names{});
}

TEST(UnitInfoTest, CloneKeepsNoneAsNone) {
  // Clears references that the constructor fills, so a clone that kept its own fresh defaults
  // instead of copying the null would be caught. Attributes needs no clearing, being null by
  // default.
  auto source = New<UnitInfo>();
  source->BaseSkillID = nullptr;
  source->Skills = nullptr;
  source->Triggers = nullptr;
  source->Events = nullptr;
  source->Properties = nullptr;
  const auto copy = source->CloneUnitInfo();
  EXPECT_EQ(copy->BaseSkillID, nullptr);
  EXPECT_EQ(copy->Skills, nullptr);
  EXPECT_EQ(copy->Triggers, nullptr);
  EXPECT_EQ(copy->Events, nullptr);
  EXPECT_EQ(copy->Properties, nullptr);
  EXPECT_EQ(copy->Attributes, nullptr);
  // The unset marker must be copied as NaN, not turned into 0; isnan is needed because NaN fails
  // an equality check.
  EXPECT_TRUE(std::isnan(copy->TurnSpeedSEC));
}

TEST(UnitInfoTest, Annotations) {
  using CommonLang::PropertyUtil;
  const auto& type = UnitInfo::StaticType();
  EXPECT_EQ(type.FullName(), "CommonAI.Zone.UnitInfo");
  // A nested type is joined to its outer type with a plus sign, while namespaces are joined with
  // dots.
  EXPECT_EQ(CommonLang::TypeOf<UnitInfo::UnitType>().FullName(), "CommonAI.Zone.UnitInfo+UnitType");
  // The id under which the codec knows the unit itself, distinct from the 0x4600 of its property
  // block.
  EXPECT_EQ(testing::RecordCodec().GetTypeID(type), 0x4002);
  EXPECT_NE(
      PropertyUtil::GetAttribute<ZoneEditor::LocalizationTextAttribute>(*type.GetField("Name")),
      nullptr);
  EXPECT_NE(PropertyUtil::GetAttribute<ZoneEditor::ResourceIDAttribute>(*type.GetField("FileName")),
            nullptr);
  const auto events =
      PropertyUtil::GetAttribute<ZoneEditor::TemplatesIDAttribute>(*type.GetField("Events"));
  ASSERT_NE(events, nullptr);
  // Types are compared by descriptor address, which relies on StaticType returning the same object
  // at each call.
  EXPECT_EQ(events->TemplateType(), &UnitEventTemplate::StaticType());
}

}  // namespace
}  // namespace CommonAI::Zone
