/*
 * Feeds small JSON tables through the config binder into typed rows and checks which value lands
 * in which field, then checks the type descriptors and the table catalogue behind those rows. Row
 * tests go through one helper that calls BindConfigRows and returns the bound references, while
 * the last test fills a single object with BindConfigObject. Many expectations rest on one
 * distinction: an absent list, record or text stays null, whereas an empty one that is present
 * does not. Keys that match no field are reported in ConfigBindResult and do not fail the bind.
 * The descriptor checks pin field counts, names and order, so a layout change in a table has to be
 * matched here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "config/config_binder.h"
#include "config/config_enums.h"
#include "config/config_records.h"
#include "config/config_rows.h"
#include "config/config_tables.h"
#include "config/constant_config.h"

namespace {

// Returns the rows even when the bind failed, because the failure is only recorded and not fatal,
// so callers check the row count before they index. Pass `out` when a test also needs the
// unknown-member report; left null, the result is dropped after the ok check.
template <class Row>
std::vector<CommonLang::Ref<Row>> RowsBind(std::string_view table, std::string_view text,
                                           ConfigBindResult* out = nullptr) {
  std::vector<CommonLang::Ref<Row>> rows;
  const ConfigBindResult result = BindConfigRows(table, text, rows);
  // EXPECT rather than ASSERT: the ASSERT macros return without a value, which does not compile in
  // a function that returns a vector.
  EXPECT_TRUE(result.ok) << table << ": " << result.error;
  if (out != nullptr) *out = result;
  return rows;
}

// Lets an enum field be compared with a bare number, for cases such as 0 for a field the JSON left
// out or 99 for a value without an enumerator.
template <class E>
std::int32_t RowsValue(E e) {
  return static_cast<std::int32_t>(e);
}

// Two rows cover the three states of a field: filled, absent and explicitly null. The first row
// also carries a key that differs from a real field only in letter case.
TEST(ConfigRowsTest, BindsATextKeyedRowWithARecordField) {
  ConfigBindResult result;
  const auto rows = RowsBind<MapEffectConfig>("MapEffect", R"([
      {"ID": "Fx_Hit", "fileName": "hit", "FileName": "wrong case", "Layer": 2,
       "Offset": {"Pos_X": 10, "Pos_Y": -3}},
      {"ID": "Fx_Miss", "Offset": null, "filePath": ""}])",
                                              &result);
  ASSERT_EQ(rows.size(), 2u);
  const MapEffectConfig& hit = *rows[0];
  EXPECT_EQ(hit.ID, "Fx_Hit");
  // "FileName" comes after "fileName" in the JSON, so a match that ignored case would have
  // overwritten "hit" with "wrong case".
  EXPECT_EQ(hit.fileName, "hit");
  EXPECT_TRUE(hit.filePath.IsNull());
  EXPECT_EQ(RowsValue(hit.Layer), 2);
  EXPECT_EQ(hit.IsLoop, 0);
  ASSERT_NE(hit.Offset, nullptr);
  EXPECT_EQ(hit.Offset->Pos_X, 10);
  EXPECT_EQ(hit.Offset->Pos_Y, -3);
  EXPECT_EQ(hit.Offset->Pos_ID, 0);  // missing inside the record too
  // The stray key is counted once and listed by name, and the bind still reports ok. The second
  // row adds nothing to the count, since its three keys all name fields.
  EXPECT_EQ(result.unknownMembers, 1);
  EXPECT_EQ(result.unknownMemberNames, std::vector<std::string>{"FileName"});

  const MapEffectConfig& miss = *rows[1];
  // An explicit null leaves a record reference just as an absent key would, so code reading Offset
  // has to allow for nullptr in either case.
  EXPECT_EQ(miss.Offset, nullptr);
  EXPECT_TRUE(miss.fileName.IsNull());
  // Text keeps null and empty apart: filePath was given as "" and is empty but not null, while
  // fileName was left out of this row and is null.
  EXPECT_FALSE(miss.filePath.IsNull());
  EXPECT_TRUE(miss.filePath.empty());
}

// Enums are bound from their numbers, as the row key, inside nested records and as list elements.
// The second row leaves its lists out or sets them to null.
TEST(ConfigRowsTest, BindsAnEnumKeyedRowWithListsOfRecordsAndEnums) {
  const auto rows = RowsBind<UnionRankConfig>("UnionRank", R"([
      {"UnionRank": 5, "Lv": 3,
       "UnionRankPrivilege": [{"UnionPrivilege": 7, "UnionMemRank": 1}, {"UnionPrivilege": 2}],
       "UnionRankPriMemList": [], "ManagPermissions": [8, 1, 99]},
      {"UnionRank": 1, "ManagPermissions": null}])");
  ASSERT_EQ(rows.size(), 2u);
  const UnionRankConfig& top = *rows[0];
  EXPECT_EQ(top.UnionRank, UnionMemRankEnum::R5);
  EXPECT_EQ(top.Lv, 3);
  EXPECT_EQ(top.Index, 0);
  ASSERT_NE(top.UnionRankPrivilege, nullptr);
  ASSERT_EQ(top.UnionRankPrivilege->Count(), 2);
  // List order follows the JSON, so element 0 is the record with privilege 7 and element 1 the one
  // with privilege 2.
  EXPECT_EQ((*top.UnionRankPrivilege)[0]->UnionPrivilege, UnionPrivilegeEnum::UnionApproval);
  EXPECT_EQ((*top.UnionRankPrivilege)[0]->UnionMemRank, UnionMemRankEnum::R4);
  EXPECT_EQ((*top.UnionRankPrivilege)[1]->UnionPrivilege, UnionPrivilegeEnum::UnionEditProfile);
  // The second record gives no UnionMemRank, so the enum holds 0. It is compared as a number
  // because R4, the first enumerator, already has the value 1.
  EXPECT_EQ(RowsValue((*top.UnionRankPrivilege)[1]->UnionMemRank), 0);
  ASSERT_NE(top.UnionRankPriMemList, nullptr);  // [] is present and empty
  EXPECT_EQ(top.UnionRankPriMemList->Count(), 0);
  ASSERT_NE(top.ManagPermissions, nullptr);
  ASSERT_EQ(top.ManagPermissions->Count(), 3);
  EXPECT_EQ((*top.ManagPermissions)[0], UnionPrivilegeEnum::UnionRemoveMem);
  EXPECT_EQ(RowsValue((*top.ManagPermissions)[2]), 99);  // a value no member names is kept

  const UnionRankConfig& low = *rows[1];
  EXPECT_EQ(low.UnionRank, UnionMemRankEnum::R4);  // R4 is declared first with value 1
  EXPECT_EQ(low.UnionRankPrivilege, nullptr);      // absent
  EXPECT_EQ(low.ManagPermissions, nullptr);        // null
}

// Field names are part of the data contract exactly as spelled, odd spellings included. Renaming a
// field to the usual spelling would make its JSON key unknown and leave the field at its default.
TEST(ConfigRowsTest, OddlySpelledMembersBindLetterForLetter) {
  struct Case {
    const char* name;
    std::string_view json;
    // A plain function pointer, so the lambdas below cannot capture anything; that is why the JSON
    // is passed in as an argument.
    void (*check)(std::string_view json);
  };
  const Case cases[] = {
      {"item",
       R"([{"ID": 7, "ItemSpecailEffect": "a", "ItemSliderffect": "b", "UseNumDeafult": 4,
            "ItemSpecialEffect": "corrected spelling", "Item_WindowButton_GoTo": [1, 1001],
            "ItemUseType": [{"IUT_BulidingType": 4, "IUT_Num": 2}], "ItemStack": true}])",
       [](std::string_view json) {
         ConfigBindResult result;
         const auto rows = RowsBind<ItemConfig>("Item", json, &result);
         // The conventionally spelled key sits beside the real one and must end up as unknown,
         // which also shows that it did not replace the "a" bound to ItemSpecailEffect.
         EXPECT_EQ(result.unknownMemberNames, std::vector<std::string>{"ItemSpecialEffect"});
         ASSERT_EQ(rows.size(), 1u);
         const ItemConfig& r = *rows[0];
         EXPECT_EQ(r.ItemSpecailEffect, "a");
         EXPECT_EQ(r.ItemSliderffect, "b");
         EXPECT_EQ(r.UseNumDeafult, 4);
         EXPECT_TRUE(r.ItemStack);
         EXPECT_FALSE(r.ItemUseMore);
         ASSERT_EQ(r.Item_WindowButton_GoTo->Count(), 2);
         // The list is [1, 1001], and 1001 is the number of F_BuildList; the enumerator is picked
         // by value, not by its position.
         EXPECT_EQ((*r.Item_WindowButton_GoTo)[1], FunctionEnum::F_BuildList);
         ASSERT_EQ(r.ItemUseType->Count(), 1);
         EXPECT_EQ((*r.ItemUseType)[0]->IUT_BulidingType, BuildingSubEnum::BS_Kitchen);
         EXPECT_EQ((*r.ItemUseType)[0]->IUT_Num, 2);
         EXPECT_EQ(r.GTType, nullptr);
       }},
      {"stage event",
       R"([{"ID": 3, "EventType": 2, "EventRewardGetType": {"Value": 9},
            "EventReward": [{"EventRewardType": 3, "EventRewardEnum_Tittle": 12, "EventRewardEnum_Bg": "bg"}],
            "EventDisType": null}])",
       [](std::string_view json) {
         const auto rows = RowsBind<StageEventConfig>("StageEvent", json);
         ASSERT_EQ(rows.size(), 1u);
         const StageEventConfig& r = *rows[0];
         ASSERT_NE(r.EventRewardGetType, nullptr);
         EXPECT_EQ(r.EventRewardGetType->Value, 9);
         EXPECT_EQ(r.EventDisType, nullptr);
         ASSERT_EQ(r.EventReward->Count(), 1);
         // Two dereferences are needed: the first reaches the list, the second the record that its
         // element 0 refers to.
         const EventRewardEnumStruct& reward = *(*r.EventReward)[0];
         EXPECT_EQ(reward.EventRewardType, EventRewardTypeEnum::ERT_ItemRewad);
         EXPECT_EQ(reward.EventRewardEnum_Tittle, 12);
         EXPECT_EQ(reward.EventRewardEnum_Bg, "bg");
         EXPECT_TRUE(reward.EventRewardEnum_BgIcon.IsNull());
         EXPECT_EQ(r.RealBox, nullptr);
       }},
      {"fish point",
       R"([{"ID": 1, "Ponit": 6, "FishDeafultPro": [{"CD_Drop": 5, "CD_Weight": 50}], "FishPro": []}])",
       [](std::string_view json) {
         const auto rows = RowsBind<FishpondPointConfig>("FishpondPoint", json);
         ASSERT_EQ(rows.size(), 1u);
         EXPECT_EQ(rows[0]->Ponit, 6);
         ASSERT_EQ(rows[0]->FishDeafultPro->Count(), 1);
         EXPECT_EQ((*rows[0]->FishDeafultPro)[0]->CD_Weight, 50);
         // FishPro was given as [] and is a list of zero elements, while SummonPro is absent and
         // so is null.
         EXPECT_EQ(rows[0]->FishPro->Count(), 0);
         EXPECT_EQ(rows[0]->SummonPro, nullptr);
       }},
      {"stake boss damage", R"([{"ID": 2, "Damge": 12345678901, "VicePlaySubType": 1}])",
       [](std::string_view json) {
         const auto rows = RowsBind<VPStakeBossDamConfig>("VPStakeBossDam", json);
         ASSERT_EQ(rows.size(), 1u);
         // 12345678901 is beyond the 32-bit range, whose unsigned limit is 4294967295, so this
         // fails if the field or the number parsing is narrowed to 32 bits.
         EXPECT_EQ(rows[0]->Damge, 12345678901LL);
         EXPECT_EQ(rows[0]->VicePlaySubType, FunctionEnum::F_Home);
       }},
      {"task condition",
       R"([{"ID": 9, "FinishCond": {"ConditionFinishType_Funciton": 1002, "ConditionFinishType_Condition": 1,
                                    "ConditionFinishType_DataSource": 2}, "GTType": {"GoToType_Funtion": 1}}])",
       [](std::string_view json) {
         const auto rows = RowsBind<TaskConfig>("Task", json);
         ASSERT_EQ(rows.size(), 1u);
         // FinishCond is a single record, not a list, so one dereference gives the struct. The
         // quality field is not in the JSON and reads as 0.
         const ConditionFinishTypeStruct& cond = *rows[0]->FinishCond;
         EXPECT_EQ(cond.ConditionFinishType_Funciton, FunctionEnum::F_Collect);
         EXPECT_EQ(cond.ConditionFinishType_Condition, TaskTargetEnum::TaskTarget_PlayerLv);
         EXPECT_EQ(RowsValue(cond.ConditionFinishType_DataSource), 2);
         EXPECT_EQ(RowsValue(cond.ConditionFinishType_Quality), 0);
         EXPECT_EQ(rows[0]->GTType->GoToType_Funtion, FunctionEnum::F_Home);
         EXPECT_TRUE(rows[0]->GTType->GoToType_Value1.IsNull());
         EXPECT_EQ(rows[0]->TaskReward, nullptr);
       }},
  };
  // An ASSERT that fails inside a check leaves only that lambda, so the remaining cases still run;
  // the trace tells which case a failure belongs to.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(c.json);
  }
}

// Tables may share a layout yet must keep their own row type and descriptor. Binding one JSON text
// to two of them shows that the results are independent.
TEST(ConfigRowsTest, TablesOfOneLayoutAreDistinctTypes) {
  // Checked at compile time: turning one of these rows into an alias of the other would stop the
  // build here.
  static_assert(!std::is_same_v<VPTowerFireConfig, VPTowerWaterConfig>);
  static_assert(!std::is_same_v<LanguageConfig, LocalLanguageConfig>);
  const char* json = R"([{"ID": 4, "Power": 80, "DropValue": [{"ID": 1, "Num": 2}]}])";
  const auto fire = RowsBind<VPTowerFireConfig>("VPTowerFire", json);
  const auto water = RowsBind<VPTowerWaterConfig>("VPTowerWater", json);
  ASSERT_EQ(fire.size(), 1u);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_EQ(fire[0]->Power, 80);
  EXPECT_EQ(water[0]->Power, 80);
  EXPECT_NE(fire[0]->DropValue.get(), nullptr);
  // Compares addresses, not contents: both lists hold the same data, but each bind must have built
  // its own. The casts to const void* allow the comparison whatever the element types are.
  EXPECT_NE(static_cast<const void*>(fire[0]->DropValue.get()),
            static_cast<const void*>(water[0]->DropValue.get()));

  // One layout: the same fields in the same order, under separate tables.
  const std::vector<std::vector<std::string_view>> groups = {
      {"VPTowerDarkConfig", "VPTowerFireConfig", "VPTowerLandConfig", "VPTowerLightConfig",
       "VPTowerWaterConfig", "VPTowerWindConfig"},
      {"VPDailyAdventBoxMonsterConfig", "VPDailyGemMonsterConfig", "VPDailyGoldMonsterConfig",
       "VPDailyHeroExpMonsterConfig", "VPDailyHeroMonsterConfig"},
      {"TaskConfig", "TaskBranchConfig"},
      {"CensorWordsConfig", "NewCensorWordsConfig"},
  };
  // The first name in each group is the reference for the others. Lookup uses the full row name
  // such as "TaskConfig", unlike the short "Task" passed when rows are bound.
  for (const auto& group : groups) {
    const ConfigTypeInfo* first = FindConfigRowType(group[0]);
    ASSERT_NE(first, nullptr) << group[0];
    for (std::string_view table : group) {
      SCOPED_TRACE(std::string(table));
      const ConfigTypeInfo* type = FindConfigRowType(table);
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(std::string_view(type->name), table);
      // Must be fatal, since the loop below indexes both field arrays up to this count and would
      // run past the shorter one. The loop compares names and kinds only, not which record or enum
      // a field refers to.
      ASSERT_EQ(type->fieldCount, first->fieldCount);
      for (std::uint16_t i = 0; i < type->fieldCount; ++i) {
        EXPECT_STREQ(type->fields[i].name, first->fields[i].name);
        EXPECT_EQ(type->fields[i].kind, first->fields[i].kind);
      }
    }
  }
}

// Guards the whole catalogue with totals, then spot-checks selected tables in detail.
TEST(ConfigRowsTest, CatalogueHoldsEveryTableOnce) {
  std::set<std::string_view> names;
  std::int32_t fields = 0;
  for (const ConfigRowTable& row : ConfigRowTables()) {
    // insert() reports false in `second` when the name is already in the set, so a table listed
    // twice fails here under its own name.
    EXPECT_TRUE(names.insert(row.table).second) << row.table;
    EXPECT_EQ(FindConfigRowType(row.table), row.type);
    fields += row.type->fieldCount;
  }
  EXPECT_EQ(names.size(), 154u);
  // Sum of the field counts over all catalogue entries. Adding one field to any table makes it
  // 1513, so this number has to move together with the tables.
  EXPECT_EQ(fields, 1512);
  // The largest rows and the rows keyed by something other than an int `ID`.
  struct Case {
    const char* table;
    std::uint16_t fieldCount;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"ItemConfig", 40, "ID", "GTType"},
      {"ActivityConfig", 35, "ActivityID", "ActIndex"},
      {"ActivityRewardTimeConfig", 7, "ActivityID", "CycleTimeType"},
      {"UnionRankConfig", 7, "UnionRank", "UnionRankMaxNum"},
      {"FunctionConfig", 14, "ID", "ShowNexOpen"},
      {"RankConfig", 5, "RankType", "ChapterReward"},
      {"DropConfig", 2, "DropBagID", "DropShow"},
      {"UIResourcesConfig", 19, "UIName", "GoToTagert"},
      {"OverlordGfitPackConfig", 10, "ID", "GTType"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const ConfigTypeInfo* type = FindConfigRowType(c.table);
    ASSERT_NE(type, nullptr);
    // Keeps the last-field lookup in bounds: for ItemConfig the count is 40, so the last name is
    // read from index 39.
    ASSERT_EQ(type->fieldCount, c.fieldCount);
    EXPECT_STREQ(type->fields[0].name, c.first);
    EXPECT_STREQ(type->fields[c.fieldCount - 1].name, c.last);
  }
  // The catalogue holds this table as "OverlordGfitPackConfig". The lookup is exact and answers
  // null for the usual spelling.
  EXPECT_EQ(FindConfigRowType("OverlordGiftPackConfig"), nullptr);
}

// ConstantConfig is one object rather than a table of rows, so it is bound straight into a local
// variable. Fields the JSON does not mention keep their defaults.
TEST(ConfigRowsTest, BindsTheConstantFieldsNativeCodeReads) {
  const ConfigTypeInfo& type = ConfigTypeOf<ConstantConfig>();
  ASSERT_EQ(type.fieldCount, 544);
  EXPECT_STREQ(type.fields[0].name, "PanelAttr");
  EXPECT_STREQ(type.fields[543].name, "Func_ResidentOpinionInitId");

  ConstantConfig constant;
  ConfigBindResult result = BindConfigObject("Constant", R"({
      "HeroStarRes": [{"ID": 1, "Str": "Star1"}, {"ID": 6, "Str": "Star6"}],
      "StageBubbleRangeTime": {"Minimum": 200, "Maximum": 900},
      "HomeBaseValue": {"ScaleSuface": 10000, "widthBorderLine": 3, "CameraScaleNormal": 7000},
      "InfiniteScaleLayer": [{"Minimum": 1}, {"Maximum": 2}],
      "HomeLandCIickSound": [{"ID": 2, "Str": "tap"}],
      "HomePlantationWaitWorker": {"GridIndex": 4, "Offset_Z": -1},
      "WokerChatPer": [], "CreateDeafultName": 1001, "MailReserveTime": 604800,
      "RewardToBagScaleTime": 5000, "RewardToBagStartScale": 300, "GameImAppkey": "",
      "BattleSpeedValue": [100, 200, 0], "Func_HeroQuality": 4, "StageEventNpEffectObject": [21, 3],
      "LoginRndWord": null, "HomeLandClickSound": [{"ID": 9}]})",
                                             constant);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.unknownMemberNames, std::vector<std::string>{"HomeLandClickSound"});

  ASSERT_EQ(constant.HeroStarRes->Count(), 2);
  EXPECT_EQ((*constant.HeroStarRes)[1]->ID, 6);
  EXPECT_EQ((*constant.HeroStarRes)[1]->Str, "Star6");
  EXPECT_EQ(constant.StageBubbleRangeTime->Minimum, 200);
  EXPECT_EQ(constant.StageBubbleRangeTime->Maximum, 900);
  EXPECT_EQ(constant.HomeBaseValue->ScaleSuface, 10000);
  EXPECT_EQ(constant.HomeBaseValue->widthBorderLine, 3);
  EXPECT_EQ(constant.HomeBaseValue->CameraScaleNormal, 7000);
  // The record itself was supplied without this member, so the member alone defaults to 0.
  EXPECT_EQ(constant.HomeBaseValue->CameraScaleMin, 0);
  ASSERT_EQ(constant.InfiniteScaleLayer->Count(), 2);
  EXPECT_EQ((*constant.InfiniteScaleLayer)[1]->Maximum, 2);
  EXPECT_EQ((*constant.HomeLandCIickSound)[0]->Str, "tap");
  EXPECT_EQ(constant.HomePlantationWaitWorker->GridIndex, 4);
  EXPECT_EQ(constant.HomePlantationWaitWorker->Offset_Z, -1);
  ASSERT_NE(constant.WokerChatPer, nullptr);
  EXPECT_EQ(constant.WokerChatPer->Count(), 0);
  EXPECT_EQ(constant.WokerChatTime, nullptr);
  EXPECT_EQ(constant.CreateDeafultName, 1001);
  EXPECT_EQ(constant.MailReserveTime, 604800);
  EXPECT_EQ(constant.RewardToBagScaleTime, 5000);
  EXPECT_EQ(constant.RewardToBagStartScale, 300);
  // GameImAppkey appears in the JSON and so is not null, whereas ClickScreenVFX never appears and
  // is.
  EXPECT_FALSE(constant.GameImAppkey.IsNull());
  EXPECT_TRUE(constant.ClickScreenVFX.IsNull());
  // A zero in a list is an ordinary element: [100, 200, 0] keeps three entries, the last of them
  // 0.
  EXPECT_EQ((*constant.BattleSpeedValue)[2], 0);
  EXPECT_EQ(constant.Func_HeroQuality, QualityEnum::Q_Level4);
  // The number 21 maps to MT_Level4, so the digit in an enumerator's name cannot be taken for its
  // value.
  EXPECT_EQ((*constant.StageEventNpEffectObject)[0], MonsterDiffTypeEnum::MT_Level4);
  EXPECT_EQ(constant.LoginRndWord, nullptr);
  EXPECT_EQ(constant.SkipTimes, 0);
  EXPECT_EQ(constant.StageBaseValue, nullptr);
}

}  // namespace
