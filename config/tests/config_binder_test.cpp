/*
 * Feeds small JSON texts to the config binder and checks the records it fills, the counts it
 * reports and the messages it gives when it refuses a text. Most cases go through HeroConfig rows
 * with BindConfigRows, while single records and the constants go through BindConfigObject.
 * Accepted texts and refused ones sit in separate case tables, each looped over with fresh rows so
 * that no case sees another's result. The last test looks at the type descriptions behind the
 * binding: finding a row type by table name, finding a field by name, and binding rows whose type
 * is known only at run time.
 */
#include "config/config_binder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "config/config_rows.h"
#include "config/config_tables.h"
#include "config/constant_config.h"

namespace {

using BinderHeroRows = std::vector<CommonLang::Ref<HeroConfig>>;

// One accepted text and the check of what it bound. The check runs only after the bind has
// succeeded, so it may look at the rows without testing the result again.
struct BinderRowCase {
  const char* name;
  const char* json;
  std::function<void(const BinderHeroRows&, const ConfigBindResult&)> check;
};

// The JSON of each case is an array even for a single row, so a check reads rows[0] for the first
// object in the text.
TEST(ConfigBinderTest, BindsRowsMemberByMember) {
  const BinderRowCase cases[] = {
      {"missing members keep their defaults", R"([{"ID": 1}])",
       [](const BinderHeroRows& rows, const ConfigBindResult&) {
         const HeroConfig& r = *rows[0];
         EXPECT_EQ(r.ID, 1);
         EXPECT_EQ(r.InitStarLv, 0);
         EXPECT_EQ(static_cast<int32_t>(r.HeroQuality), 0);
         EXPECT_FALSE(r.IsOpen);
         EXPECT_EQ(r.SkinList, nullptr);
         EXPECT_EQ(r.SkillList, nullptr);
       }},
      {"[] is an empty list, null an absent one", R"([{"SkinList": [], "NormalSkill": null}])",
       [](const BinderHeroRows& rows, const ConfigBindResult&) {
         // The list must be known to exist before Count is called through it, so this check has to
         // end the lambda on failure.
         ASSERT_NE(rows[0]->SkinList, nullptr);
         EXPECT_EQ(rows[0]->SkinList->Count(), 0);
         EXPECT_EQ(rows[0]->NormalSkill, nullptr);
       }},
      {"member names match exactly, case included", R"([{"id": 5, "Id": 6, "ID": 7}])",
       [](const BinderHeroRows& rows, const ConfigBindResult& result) {
         // Three spellings arrive and only the last one is a member. The 5 and the 6 never reach
         // ID, yet both names are reported, in the order they were met.
         EXPECT_EQ(rows[0]->ID, 7);
         EXPECT_EQ(result.unknownMembers, 2);
         EXPECT_EQ(result.unknownMemberNames, (std::vector<std::string>{"id", "Id"}));
       }},
      {"an enum is its integer, named or not", R"([{"HeroQuality": 3, "HeroRace": -7, "GoTo": 2147483647}])",
       [](const BinderHeroRows& rows, const ConfigBindResult&) {
         // Values go in as plain integers with no test against the declared members, so -7 and the
         // largest 32-bit integer come back unchanged.
         EXPECT_EQ(static_cast<int32_t>(rows[0]->HeroQuality), 3);
         EXPECT_EQ(static_cast<int32_t>(rows[0]->HeroRace), -7);
         EXPECT_EQ(static_cast<int32_t>(rows[0]->GoTo), 2147483647);
       }},
      {"a list of records, members missing inside", R"([{"SkillList": [{"ID": 1, "Num": 2, "Str": "a"}, {"ID": 3}]}])",
       [](const BinderHeroRows& rows, const ConfigBindResult&) {
         const auto& list = rows[0]->SkillList;
         ASSERT_NE(list, nullptr);
         ASSERT_EQ(list->Count(), 2);
         EXPECT_EQ((*list)[0]->Num, 2);
         EXPECT_EQ((*list)[0]->Str, "a");
         EXPECT_EQ((*list)[1]->ID, 3);
         EXPECT_EQ((*list)[1]->Num, 0);
         // A string member left out of the JSON is null, not empty, just as the missing Num beside
         // it is 0.
         EXPECT_TRUE((*list)[1]->Str.IsNull());
       }},
      {"lists of ints and enums keep their order", R"([{"CompenAttr": [3, -1, 2], "HeroItemGoTo": [9, 0]}])",
       [](const BinderHeroRows& rows, const ConfigBindResult&) {
         const auto& ints = *rows[0]->CompenAttr;
         ASSERT_EQ(ints.Count(), 3);
         EXPECT_EQ(ints[0], 3);
         EXPECT_EQ(ints[1], -1);
         EXPECT_EQ(ints[2], 2);
         ASSERT_EQ(rows[0]->HeroItemGoTo->Count(), 2);
         EXPECT_EQ(static_cast<int32_t>((*rows[0]->HeroItemGoTo)[0]), 9);
       }},
      {"an unknown member is skipped whole", R"([{"Extra": {"a": [1, {"ID": 9}], "b": null}, "ID": 4, "More": [[]]}])",
       [](const BinderHeroRows& rows, const ConfigBindResult& result) {
         // The ID of 9 lies inside the skipped Extra value and must not leak into the row. Only
         // Extra and More are counted, and the names nested in them are not, which gives 2.
         EXPECT_EQ(rows[0]->ID, 4);
         EXPECT_EQ(result.unknownMembers, 2);
       }},
      {"a repeated member: the last one holds", R"([{"ID": 1, "ID": 2, "SkinList": [1], "SkinList": null}])",
       [](const BinderHeroRows& rows, const ConfigBindResult&) {
         // Later values replace earlier ones even when the later one is null: SkinList first
         // becomes a list of one and then ends up absent.
         EXPECT_EQ(rows[0]->ID, 2);
         EXPECT_EQ(rows[0]->SkinList, nullptr);
       }},
      {"rows in file order", R"([{"ID": 10}, {}, {"ID": 30, "IsOpen": true}])",
       [](const BinderHeroRows& rows, const ConfigBindResult& result) {
         ASSERT_EQ(rows.size(), 3u);
         EXPECT_EQ(result.rows, 3);
         EXPECT_EQ(rows[0]->ID, 10);
         // An empty object still makes a row, so positions in the result match positions in the
         // file.
         EXPECT_EQ(rows[1]->ID, 0);
         EXPECT_TRUE(rows[2]->IsOpen);
       }},
      {"an empty table", " [ ] ", [](const BinderHeroRows& rows, const ConfigBindResult& result) {
         // An empty array and a null text both give no rows, and isNull is what tells them apart.
         EXPECT_TRUE(rows.empty());
         EXPECT_FALSE(result.isNull);
       }},
      {"a null table", "null", [](const BinderHeroRows& rows, const ConfigBindResult& result) {
         EXPECT_TRUE(rows.empty());
         EXPECT_TRUE(result.isNull);
       }},
  };
  for (const BinderRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    BinderHeroRows rows;
    const ConfigBindResult result = BindConfigRows("Hero", c.json, rows);
    // This has to be fatal, because many checks index rows[0] and a failed bind would leave
    // nothing there.
    ASSERT_TRUE(result.ok) << result.error;
    c.check(rows, result);
  }
}

TEST(ConfigBinderTest, BindsEachFieldKind) {
  DataSumStruct sum;
  // The number lies below the 32-bit range, so it comes back intact only if Num is read and stored
  // in 64 bits.
  ASSERT_TRUE(BindConfigObject("DataSum", R"({"ID": -2, "Num": -5000000000})", sum).ok);
  EXPECT_EQ(sum.ID, -2);
  EXPECT_EQ(sum.Num, -5000000000LL);
  ASSERT_TRUE(BindConfigObject("DataSum", R"({"Num": 9223372036854775807})", sum).ok);
  EXPECT_EQ(sum.Num, INT64_MAX);

  TaskParameterStruct task;
  // 1.25 has an exact binary form, so plain equality is enough here. The integer 7 below shows
  // that a fractional member also takes a whole number.
  ASSERT_TRUE(BindConfigObject("Task", R"({"TP_TaskNum": 1.25})", task).ok);
  EXPECT_EQ(task.TP_TaskNum, 1.25);
  ASSERT_TRUE(BindConfigObject("Task", R"({"TP_TaskNum": 7})", task).ok);
  EXPECT_EQ(task.TP_TaskNum, 7.0);

  StageEventResTypeStruct res;
  // The raw string keeps the backslash, so the binder gets one é as UTF-8 bytes and one as a JSON
  // escape. Both must end as the same two bytes, C3 A9.
  ASSERT_TRUE(BindConfigObject("Res", R"({"DubbleRes": true, "ArtRes": "", "StageEventResType_Effect": "é\u00e9"})", res).ok);
  EXPECT_TRUE(res.DubbleRes);
  // An empty JSON string is a present value, so it is empty without being null.
  EXPECT_FALSE(res.ArtRes.IsNull());
  EXPECT_TRUE(res.ArtRes.empty());
  EXPECT_EQ(res.StageEventResType_Effect, "\xC3\xA9\xC3\xA9");
  // A single object has no row number, so its message goes straight from the table name to the
  // member.
  const ConfigBindResult wrong = BindConfigObject("Res", R"({"ArtRes": 5})", res);
  EXPECT_NE(wrong.error.find("Config table Res: member ArtRes: expected a string, found an integer"), std::string::npos)
      << wrong.error;
}

TEST(ConfigBinderTest, BindsTheConstantObject) {
  ConstantConfig constant;
  const char* json = R"({"HeroNum": 3, "StageBaseValue": {"ScaleSuface": 2, "CameraScaleMax": 9},
                         "ActivePowerUpBoxOpenIcon": ["a", null, ""], "QualityIcon": [], "CreateDeafultName": 8})";
  const ConfigBindResult result = BindConfigObject("Constant", json, constant);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(constant.HeroNum, 3);
  EXPECT_EQ(constant.CreateDeafultName, 8);
  ASSERT_NE(constant.StageBaseValue, nullptr);
  EXPECT_EQ(constant.StageBaseValue->ScaleSuface, 2);
  EXPECT_EQ(constant.StageBaseValue->CameraScaleMax, 9);
  EXPECT_EQ(constant.RebornCost, nullptr);
  const auto& icons = *constant.ActivePowerUpBoxOpenIcon;
  ASSERT_EQ(icons.Count(), 3);
  EXPECT_EQ(icons[0], "a");
  // A null inside a list of strings is kept as a null element, distinct from the empty string
  // after it. A list of ints refuses null, as the error cases below show.
  EXPECT_TRUE(icons[1].IsNull());
  EXPECT_FALSE(icons[2].IsNull());
  EXPECT_EQ(constant.QualityIcon->Count(), 0);

  // A null file leaves the record as it was.
  const ConfigBindResult nullResult = BindConfigObject("Constant", "null", constant);
  // The record still holds the values bound above, so a HeroNum of 3 afterwards shows that null
  // counts as success and writes nothing.
  EXPECT_TRUE(nullResult.ok);
  EXPECT_TRUE(nullResult.isNull);
  EXPECT_EQ(constant.HeroNum, 3);
}

// A refused text and a part of its message. Matching a part lets a case pin the path or the reason
// without repeating the whole sentence.
struct BinderErrorCase {
  const char* json;
  const char* error;  // text the message holds
};

TEST(ConfigBinderTest, RejectsWrongKindsNamingRowAndMember) {
  // Forty nested arrays pass the limit of 32. The string must outlive the table, because the case
  // holds only a pointer to its characters.
  const std::string deep = "[{\"Skip\": " + std::string(40, '[') + std::string(40, ']') + "}]";
  const BinderErrorCase cases[] = {
      {R"([{"ID": "1"}])", "Config table Hero: row 0, member ID: expected an int, found a string"},
      {R"([{"ID": 1}, {"HeroQuality": "x"}])", "row 1, member HeroQuality: expected an enum value"},
      {R"([{"SkillList": [{"ID": 1}, {"ID": true}]}])", "row 0, member SkillList[1].ID: expected an int, found a bool"},
      {R"([{"SkillList": {}}])", "member SkillList: expected an array, found an object"},
      {R"([{"SkillList": [1]}])", "member SkillList[0]: expected an object (IdNumStruct), found an integer"},
      {R"([{"CompenAttr": [1, [2]]}])", "member CompenAttr[1]: expected an int, found an array"},
      {R"([{"SkinList": [1, null]}])", "member SkinList[1]: expected an int, found null"},
      {R"([{"ID": 3000000000}])", "3000000000 is out of range for an int"},
      {R"([{"ID": -2147483649}])", "-2147483649 is out of range for an int"},
      {R"([{"ID": 1.5}])", "expected an int, found a number with a fraction"},
      {R"([{"ID": null}])", "member ID: expected an int, found null"},
      {R"([{"IsOpen": 1}])", "member IsOpen: expected a bool, found an integer"},
      {R"({"ID": 1})", "Config table Hero: expected an array of rows, found an object"},
      {R"([{}, 1])", "row 1: expected an object, found an integer"},
      {R"([null])", "row 0: expected an object, found null"},
      {R"("rows")", "expected an array of rows, found a string"},
      {R"([{"ID": 1})", "malformed JSON"},
      {R"([{"ID": 1}] [])", "malformed JSON"},
      {"", "malformed JSON"},
      {"[{\"SkinName\": \"\xC3\x28\"}]", "malformed JSON"},
      {deep.c_str(), "nesting deeper than 32 levels"},
  };
  for (const BinderErrorCase& c : cases) {
    SCOPED_TRACE(c.json);
    // The list starts with one row so that a failed bind can be seen to neither add nor clear. In
    // the case with a good row 0 and a bad row 1, the good row must not be added either.
    BinderHeroRows rows{std::make_shared<HeroConfig>()};
    const ConfigBindResult result = BindConfigRows("Hero", c.json, rows);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_EQ(rows.size(), 1u);  // a failed bind adds no row
  }
}

TEST(ConfigBinderTest, RejectsTextOverTheSizeLimit) {
  BinderHeroRows rows;
  ConfigBindOptions options;
  options.maxTextBytes = 8;
  // The text is 11 bytes long, so a limit of 8 refuses it although its JSON is valid.
  const ConfigBindResult result = BindConfigRows("Hero", R"([{"ID": 1}])", rows, options);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("exceed the limit of 8"), std::string::npos) << result.error;

  ConstantConfig constant;
  constant.HeroNum = 5;
  // HeroNum is valid and comes first, and PanelAttr then fails the bind. HeroNum must still be 5
  // afterwards, so values read before the error may not reach the record.
  EXPECT_FALSE(BindConfigObject("Constant", R"({"HeroNum": 1, "PanelAttr": {}})", constant).ok);
  EXPECT_EQ(constant.HeroNum, 5);  // a failed bind leaves the record as it was
}

TEST(ConfigBinderTest, CatalogueFindsRowTypesByTable) {
  const ConfigTypeInfo* hero = FindConfigRowType("HeroConfig");
  ASSERT_NE(hero, nullptr);
  // Both ways to the description give the same object, so its address can serve as the identity of
  // the type.
  EXPECT_EQ(hero, &ConfigTypeOf<HeroConfig>());
  EXPECT_EQ(hero->fieldCount, 37);
  EXPECT_EQ(FindConfigRowType("heroconfig"), nullptr);
  // Fields stay in declaration order; lookup is by exact name.
  EXPECT_STREQ(hero->fields[0].name, "ID");
  EXPECT_STREQ(hero->fields[36].name, "HeroItemGoTo");
  // Find returns a pointer into the fields array itself, so the result can be compared by address.
  // Index 36 is the last of the 37 fields.
  EXPECT_EQ(hero->Find("HeroItemGoTo"), &hero->fields[36]);
  EXPECT_EQ(hero->Find("HeroItemGoto"), nullptr);
  // A table bound by name holds rows of its own type.
  std::vector<std::shared_ptr<void>> erased;
  ASSERT_TRUE(BindConfigRows("Hero", *hero, R"([{"ID": 12}, {"ID": 13}])", erased).ok);
  ASSERT_EQ(erased.size(), 2u);
  // The rows come back as untyped pointers. The cast is valid only because the description passed
  // in is that of HeroConfig.
  EXPECT_EQ(static_cast<const HeroConfig*>(erased[1].get())->ID, 13);
  // Row 0 of this text is valid, but the string in row 1 fails the whole bind, so the list keeps
  // the two rows from before.
  EXPECT_FALSE(BindConfigRows("Hero", *hero, R"([{"ID": 12}, {"ID": "13"}])", erased).ok);
  EXPECT_EQ(erased.size(), 2u);

  const ConfigRowTable* spell = nullptr;
  for (const ConfigRowTable& row : ConfigRowTables())
    if (std::string_view(row.table) == "SpellEffectConfig") spell = &row;
  ASSERT_NE(spell, nullptr);
  // The key may be absent for a table, so it is checked before use. Here it is a text field, which
  // shows that keys need not be integers.
  ASSERT_NE(spell->key, nullptr);
  EXPECT_STREQ(spell->key->name, "ID");
  EXPECT_EQ(spell->key->kind, ConfigFieldKind::Text);

  // Looking up each field by its own name must lead back to that very field. Two fields sharing a
  // name in one type would fail here, since one lookup cannot return both addresses.
  for (const ConfigRowTable& row : ConfigRowTables()) {
    for (std::uint16_t i = 0; i < row.type->fieldCount; ++i)
      EXPECT_EQ(row.type->Find(row.type->fields[i].name), &row.type->fields[i]) << row.table;
  }
}

}  // namespace
