/*
 * Tests the registry of config tables, where each entry ties a record type's name to its file name
 * and to a store function that turns JSON text into a static list and a static map. Storing goes
 * in steps: the text is bound to rows, the list is set, then the map is built from the list's
 * rows. A binding failure is returned and changes nothing, while a bad key throws after the list
 * is already set. The remaining checks fix the names and key types of the statics, the
 * registration order the loader depends on, and the asset paths. The tables are statics, so the
 * tests that store reset them first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/lang/exceptions.h"
#include "config/config_main.h"

namespace {

// Looks up by the record type's name, such as HeroConfig, not by the file name Hero. A name that
// is not registered throws, which gtest reports as a failure, so a misspelt case can't pass
// unnoticed.
const ConfigTableEntry& RegistryEntryOf(std::string_view name) {
  for (const ConfigTableEntry& e : ConfigMain::RegisteredTables())
    if (name == e.name) return e;
  throw std::runtime_error("no registered table " + std::string(name));
}

template <class List, class Dic>
void RegistryUnset(List& list, Dic& dic) {
  list = nullptr;
  dic = nullptr;
}

// Covers the six tables the store cases write. A case for another table needs its pair added here,
// or its rows carry over into the next case.
void RegistryResetTables() {
  RegistryUnset(ConfigMain::heroList, ConfigMain::heroDic);
  RegistryUnset(ConfigMain::functionList, ConfigMain::functionDic);
  RegistryUnset(ConfigMain::dropList, ConfigMain::dropDicByDropBagID);
  RegistryUnset(ConfigMain::uIResourcesList, ConfigMain::uIResourcesDicByUIName);
  RegistryUnset(ConfigMain::soundResList, ConfigMain::soundResDic);
  RegistryUnset(ConfigMain::rankList, ConfigMain::rankDicByRankType);
}

// Returns the row of `dic` under `key` iff it is the `index`th row of `list`.
template <class Dic, class List, class Key>
bool RegistryMapsTo(const Dic& dic, const List& list, const Key& key, std::int32_t index) {
  // Find gives a pointer to the stored reference, or null when the key is missing. Comparing the
  // references shows that map and list share one row object, so a change made through one is seen
  // through the other.
  const auto* row = dic->Find(key);
  return row != nullptr && *row == (*list)[index];
}

// DuplicateKey and NullKey are failures while the map is built. A text that does not bind throws
// nothing and is reported in the result instead.
enum class RegistryThrows { Nothing, DuplicateKey, NullKey };

// One round of a store: an optional earlier text, the text under test, how the store should end,
// and a check of the statics afterwards. The check runs after a throw too, since what a failed
// store leaves behind is part of the rule.
struct RegistryStoreCase {
  const char* what;
  const char* table;
  const char* before;  // stored first when set
  const char* text;
  RegistryThrows throws;
  std::function<void()> check;
};

// Most cases turn on the order inside the store: the list is set before the map is built, so a bad
// key leaves a new list beside no map or an old one.
TEST(ConfigRegistryTest, StoresListsAndMapsFromText) {
  const RegistryStoreCase cases[] = {
      {"an empty array gives an empty list and map", "HeroConfig", nullptr, "[]", RegistryThrows::Nothing,
       [] {
         // An empty array still creates both objects, so readers get a count of 0 and not a null.
         ASSERT_NE(ConfigMain::heroList, nullptr);
         ASSERT_NE(ConfigMain::heroDic, nullptr);
         EXPECT_EQ(ConfigMain::heroList->Count(), 0);
         EXPECT_EQ(ConfigMain::heroDic->Count(), 0);
       }},
      {"rows are found under their ID, the same objects as the list's", "HeroConfig", nullptr,
       R"([{"ID": 3}, {"ID": 1}])", RegistryThrows::Nothing,
       [] {
         ASSERT_EQ(ConfigMain::heroList->Count(), 2);
         // The list keeps the order of the text and does not sort by ID: 3 is first, 1 second.
         EXPECT_EQ(ConfigMain::heroList->operator[](0)->ID, 3);
         EXPECT_TRUE(RegistryMapsTo(ConfigMain::heroDic, ConfigMain::heroList, 3, 0));
         EXPECT_TRUE(RegistryMapsTo(ConfigMain::heroDic, ConfigMain::heroList, 1, 1));
       }},
      {"a repeated key stores the list and leaves the map unset", "HeroConfig", nullptr,
       R"([{"ID": 5}, {"ID": 5}])", RegistryThrows::DuplicateKey,
       [] {
         // The second 5 throws while the map is being filled. The list was set before that; the
         // unfinished map is not published.
         ASSERT_NE(ConfigMain::heroList, nullptr);
         EXPECT_EQ(ConfigMain::heroList->Count(), 2);
         EXPECT_EQ(ConfigMain::heroDic, nullptr);
       }},
      {"a repeated key leaves the earlier map as it was", "HeroConfig", R"([{"ID": 1}])",
       R"([{"ID": 2}, {"ID": 2}])", RegistryThrows::DuplicateKey,
       [] {
         // List and map come from different texts now: the list has the two rows with ID 2, the
         // map still the one row with ID 1.
         EXPECT_EQ(ConfigMain::heroList->Count(), 2);
         ASSERT_NE(ConfigMain::heroDic, nullptr);
         EXPECT_EQ(ConfigMain::heroDic->Count(), 1);
         EXPECT_NE(ConfigMain::heroDic->Find(1), nullptr);
       }},
      {"a row without its int key is under 0", "HeroConfig", nullptr, R"([{"InitStarLv": 3}])",
       RegistryThrows::Nothing, [] { EXPECT_TRUE(RegistryMapsTo(ConfigMain::heroDic, ConfigMain::heroList, 0, 0)); }},
      {"a second row without its int key repeats 0", "HeroConfig", nullptr,
       R"([{"InitStarLv": 3}, {"MaxStarLv": 4}])", RegistryThrows::DuplicateKey,
       [] {
         // Both rows lack an ID, both read as 0, and so the second repeats the key of the first.
         EXPECT_EQ(ConfigMain::heroList->Count(), 2);
         EXPECT_EQ(ConfigMain::heroDic, nullptr);
       }},
      {"a row without its enum key is under value 0", "FunctionConfig", nullptr, R"([{"Name": 5}])",
       RegistryThrows::Nothing,
       [] {
         // The same rule for enum keys: a row without one gets value 0, whether or not a member
         // has that value.
         EXPECT_TRUE(
             RegistryMapsTo(ConfigMain::functionDic, ConfigMain::functionList, static_cast<FunctionEnum>(0), 0));
       }},
      {"a second row without its enum key repeats it", "FunctionConfig", nullptr, R"([{"Name": 5}, {"Tips": 6}])",
       RegistryThrows::DuplicateKey, [] { EXPECT_EQ(ConfigMain::functionDic, nullptr); }},
      {"an enum key is its member's value", "RankConfig", nullptr, R"([{"RankType": 7}, {"RankType": 1}])",
       RegistryThrows::Nothing,
       [] {
         // The text gives the enum as a number, so 7 becomes RankList_Stage and 1 becomes
         // RankUnionStreng.
         EXPECT_TRUE(RegistryMapsTo(ConfigMain::rankDicByRankType, ConfigMain::rankList, RankListEnum::RankList_Stage, 0));
         EXPECT_TRUE(
             RegistryMapsTo(ConfigMain::rankDicByRankType, ConfigMain::rankList, RankListEnum::RankUnionStreng, 1));
       }},
      {"drops are keyed by DropBagID", "DropConfig", nullptr, R"([{"DropBagID": 9}, {"DropBagID": 7}])",
       RegistryThrows::Nothing,
       [] {
         EXPECT_TRUE(RegistryMapsTo(ConfigMain::dropDicByDropBagID, ConfigMain::dropList, 9, 0));
         EXPECT_TRUE(RegistryMapsTo(ConfigMain::dropDicByDropBagID, ConfigMain::dropList, 7, 1));
         // Finding nothing under 0 shows that DropBagID was used; the rows have no ID, so keying
         // by that would have put them under 0.
         EXPECT_EQ(ConfigMain::dropDicByDropBagID->Find(0), nullptr);
       }},
      {"UI names are compared exactly; two that differ in case are two", "UIResourcesConfig", nullptr,
       R"([{"UIName": "MainPanel"}, {"UIName": "mainpanel"}])", RegistryThrows::Nothing,
       [] {
         const auto& dic = ConfigMain::uIResourcesDicByUIName;
         EXPECT_EQ(dic->Count(), 2);
         EXPECT_TRUE(RegistryMapsTo(dic, ConfigMain::uIResourcesList, CommonLang::Str("MainPanel"), 0));
         EXPECT_TRUE(RegistryMapsTo(dic, ConfigMain::uIResourcesList, CommonLang::Str("mainpanel"), 1));
         EXPECT_EQ(dic->Find(CommonLang::Str("MAINPANEL")), nullptr);
         // The trailing space makes it another key; names are not trimmed.
         EXPECT_EQ(dic->Find(CommonLang::Str("MainPanel ")), nullptr);
       }},
      {"text IDs that differ in case are two keys", "SoundResConfig", nullptr, R"([{"ID": "a"}, {"ID": "A"}])",
       RegistryThrows::Nothing, [] { EXPECT_EQ(ConfigMain::soundResDic->Count(), 2); }},
      {"a missing text key fails the map after the list is stored", "UIResourcesConfig", nullptr,
       R"([{"UIType": 1}])", RegistryThrows::NullKey,
       [] {
         // A missing text key is null, and a null key throws, unlike a missing number, which
         // becomes 0.
         EXPECT_EQ(ConfigMain::uIResourcesList->Count(), 1);
         EXPECT_EQ(ConfigMain::uIResourcesDicByUIName, nullptr);
       }},
      {"a null text sets both to nothing", "HeroConfig", R"([{"ID": 1}])", "null", RegistryThrows::Nothing,
       [] {
         // The literal null is a valid text and the store succeeds. It replaces the row stored
         // before with null references, not with empty tables.
         EXPECT_EQ(ConfigMain::heroList, nullptr);
         EXPECT_EQ(ConfigMain::heroDic, nullptr);
       }},
  };
  for (const RegistryStoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from unset tables, so an expected null can't be hidden by the case before
    // it.
    RegistryResetTables();
    const ConfigTableEntry& entry = RegistryEntryOf(c.table);
    if (c.before != nullptr) {
      // The earlier text has to store cleanly, or the case would not test what it leaves in place.
      ASSERT_TRUE(entry.store(c.before).ok);
    }
    switch (c.throws) {
      case RegistryThrows::Nothing: EXPECT_TRUE(entry.store(c.text).ok); break;
      case RegistryThrows::DuplicateKey: EXPECT_THROW(entry.store(c.text), CommonLang::DuplicateKeyException); break;
      case RegistryThrows::NullKey: EXPECT_THROW(entry.store(c.text), CommonLang::ArgumentNullException); break;
    }
    // A failed ASSERT inside a check leaves only that lambda, so the cases after it still run.
    c.check();
  }
  // Leaves no rows behind for later tests in the same process.
  RegistryResetTables();
}

TEST(ConfigRegistryTest, TextThatDoesNotBindChangesNothing) {
  RegistryResetTables();
  const ConfigTableEntry& hero = RegistryEntryOf("HeroConfig");
  ASSERT_TRUE(hero.store(R"([{"ID": 4}])").ok);
  const auto list = ConfigMain::heroList;
  const auto dic = ConfigMain::heroDic;
  // Four ways to fail the binding: a wrong value type, an object where an array belongs, a null
  // row, and JSON that breaks off. None of them may reach the statics.
  for (const char* text : {R"([{"ID": "four"}])", R"({"ID": 4})", R"([{"ID": 4}, null])", "[{"}) {
    SCOPED_TRACE(text);
    const ConfigBindResult result = hero.store(text);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("HeroConfig"), std::string::npos) << result.error;
    // These compare pointers, so even a rebuilt table with the same row would fail.
    EXPECT_EQ(ConfigMain::heroList, list);
    EXPECT_EQ(ConfigMain::heroDic, dic);
  }
  RegistryResetTables();
}

// Binding refuses a null row in a text, so the list is built by hand and given to Store directly.
// The first row gets key 0; the null one throws when its key is read, after the list was set.
TEST(ConfigRegistryTest, NullRowStoresTheListAndNotTheMap) {
  RegistryResetTables();
  auto list = std::make_shared<CommonLang::List<CommonLang::Ref<DropConfig>>>();
  list->Add(std::make_shared<DropConfig>());
  list->Add(nullptr);
  EXPECT_THROW(ConfigMain::Store(list), CommonLang::NullReferenceException);
  EXPECT_EQ(ConfigMain::dropList, list);
  EXPECT_EQ(ConfigMain::dropDicByDropBagID, nullptr);

  // A null list converts to a null map without calling the key function. This is how a null text
  // ends with both statics unset.
  EXPECT_EQ(ConfigMain::ConvertToDic(ConfigTableList<DropConfig>(), [](const DropConfig& row) { return row.DropBagID; }),
            nullptr);
  RegistryResetTables();
}

// The statics' names and key types follow the naming rule.
static_assert(std::is_same_v<decltype(ConfigMain::vPTowerFireList), ConfigTableList<VPTowerFireConfig>>);
// Only the first letter of the type's name goes to lower case and Config is dropped:
// VPTowerFireConfig gives vPTowerFire. A wrong name or key type stops the build.
static_assert(std::is_same_v<decltype(ConfigMain::vPTowerFireDic), ConfigTableDic<std::int32_t, VPTowerFireConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::uIResourcesList), ConfigTableList<UIResourcesConfig>>);
// A map keyed by a field other than the ID names that field after DicBy, here UIName with a text
// key.
static_assert(
    std::is_same_v<decltype(ConfigMain::uIResourcesDicByUIName), ConfigTableDic<CommonLang::Str, UIResourcesConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::activityRewardTimeDicByActivityID),
                             ConfigTableDic<std::int32_t, ActivityRewardTimeConfig>>);
// The key has the enum's own type, so a lookup takes a UnionMemRankEnum and not a bare number.
static_assert(std::is_same_v<decltype(ConfigMain::unionRankDicByUnionRank),
                             ConfigTableDic<UnionMemRankEnum, UnionRankConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::rankDicByRankType), ConfigTableDic<RankListEnum, RankConfig>>);
// Sound IDs are texts, so even a plain Dic is not sure to have an integer key.
static_assert(std::is_same_v<decltype(ConfigMain::soundResDic), ConfigTableDic<CommonLang::Str, SoundResConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::mapEffectDic), ConfigTableDic<CommonLang::Str, MapEffectConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::spellEffectDic), ConfigTableDic<CommonLang::Str, SpellEffectConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::functionDic), ConfigTableDic<FunctionEnum, FunctionConfig>>);
static_assert(
    std::is_same_v<decltype(ConfigMain::activityDicByActivityID), ConfigTableDic<std::int32_t, ActivityConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::artResDic), ConfigTableDic<CommonLang::Str, ArtResConfig>>);
static_assert(std::is_same_v<decltype(ConfigMain::dropDicByDropBagID), ConfigTableDic<std::int32_t, DropConfig>>);

// The order is behaviour, not tidiness, because the loader requests from the end of this list.
// Drop at 148 of 152 is therefore the fifth request, and BattleMonster at 152 the first.
TEST(ConfigRegistryTest, RegistersTheTablesInOrder) {
  const auto tables = ConfigMain::RegisteredTables();
  ASSERT_EQ(tables.size(), 152u);
  const struct {
    std::size_t position;
    const char* name;
    const char* fileName;
  } expected[] = {
      {1, "NewCensorWordsConfig", "NewCensorWords"},
      {12, "ActivityRewardTimeConfig", "ActivityRewardTime"},
      {15, "UnionRankConfig", "UnionRank"},
      {20, "RankConfig", "Rank"},
      {53, "SoundResConfig", "SoundRes"},
      {83, "MapEffectConfig", "MapEffect"},
      {92, "SpellEffectConfig", "SpellEffect"},
      {98, "FunctionConfig", "Function"},
      {101, "ActivityConfig", "Activity"},
      {102, "VPTowerFireConfig", "VPTowerFire"},
      {108, "UIResourcesConfig", "UIResources"},
      {135, "ArtResConfig", "ArtRes"},
      {148, "DropConfig", "Drop"},
      {151, "LanguageConfig", "Language"},
      {152, "BattleMonsterConfig", "BattleMonster"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    // Positions in the table above count from 1, hence the - 1.
    EXPECT_STREQ(tables[e.position - 1].name, e.name);
    EXPECT_STREQ(tables[e.position - 1].fileName, e.fileName);
  }
  std::set<std::string> names;
  for (const ConfigTableEntry& t : tables) {
    // insert reports false for a name already seen, so a table registered twice fails here under
    // its name.
    EXPECT_TRUE(names.insert(t.name).second) << t.name;
    // The flag must be set for LanguageConfig and for no other table, since a suffix would send
    // the others to a file name of another form.
    EXPECT_EQ(t.languageSuffix, std::string_view(t.name) == "LanguageConfig") << t.name;
    EXPECT_NE(t.store, nullptr) << t.name;
  }
}

// A path is Config/Json/ plus the file name, and the suffix follows only where the entry asks for
// it. It is added as given, dash included, so CN-HK leads to LanguageCN-HK. The HeroLv line passes
// EN as well and must ignore it.
TEST(ConfigRegistryTest, AssetPathsTakeTheLanguageSuffixOnlyForLanguage) {
  EXPECT_EQ(ConfigMain::AssetPath(RegistryEntryOf("LanguageConfig"), "EN"), "Config/Json/LanguageEN");
  EXPECT_EQ(ConfigMain::AssetPath(RegistryEntryOf("LanguageConfig"), "CN-HK"), "Config/Json/LanguageCN-HK");
  EXPECT_EQ(ConfigMain::AssetPath(RegistryEntryOf("HeroLvConfig"), "EN"), "Config/Json/HeroLv");
  EXPECT_EQ(ConfigMain::AssetPath(RegistryEntryOf("NewCensorWordsConfig"), "CN"), "Config/Json/NewCensorWords");
}

}  // namespace
