// ConfigTools' row caches and lookups over the script hooks, the staff
// configuration readers, the enumeration helpers and what scripts reach of
// them. The caches live for the whole process, so every test asks for keys
// of its own.

#include "config/config_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_enums.h"
#include "config/config_records.h"
#include "config/config_main_port.h"
#include "config/config_tools_lua_types.h"
#include "game_utils/fun.h"
#include "game_utils/game_utils_lua_types.h"
#include "platform/engine/engine_log.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/language_type.h"
#include "resources/ports/ui_resource_rows_port.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using Platform::Engine::LogCapture;
using Platform::Engine::LogType;
using T = ConfigTools;

// Other log types are left out, so the notice lines that ToLanguageType writes do not count as
// errors.
int32_t CtErrors(const LogCapture& log) {
  const auto entries = log.Entries();
  return static_cast<int32_t>(
      std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.type == LogType::Error; }));
}

CommonLang::Ref<CommonLang::List<int32_t>> CtInts(std::initializer_list<int32_t> values) {
  return std::make_shared<CommonLang::List<int32_t>>(values);
}

// Null and empty both become an empty vector, so a test that needs to tell them apart checks the
// list itself.
std::vector<int32_t> CtVec(const CommonLang::Ref<CommonLang::List<int32_t>>& list) {
  return list != nullptr ? std::vector<int32_t>(list->begin(), list->end()) : std::vector<int32_t>();
}

class ConfigToolsTest : public ::testing::Test {
 protected:
  // The slots are static and many of the functions put into them hold references to a test's
  // locals. They are cleared here, before the next test can call one whose locals are gone. The
  // caches are not cleared, which is why keys must not be reused between tests.
  void TearDown() override {
    T::SetChatLookConfigParam = nullptr;
    T::SetChatLookConfigParamByEmojiID = nullptr;
    T::GetAllChatLookIdList = nullptr;
    T::GetChatLookGroupList = nullptr;
    T::SetBuildingConfigParam = nullptr;
    T::SetBuildingUpgradeConfigParam = nullptr;
    T::SetBuildingFuncPosConfigParam = nullptr;
    T::GetBuildingIDByFunction = nullptr;
    T::SetHomePlantParam = nullptr;
    T::SetHomeResidentParam = nullptr;
    T::SetWorkerSynsParam = nullptr;
    T::SetSoundConfigParam = nullptr;
    T::SetSpellEffectConfigParam = nullptr;
    T::SetUIResourceParam = nullptr;
  }
};

// One cache: `install` puts a filler that counts its calls, notes the key
// it got as text, and fills the row's marker only for keys of 100 and up
// (below, it fills the row's other fields, which leaves the row missing).
struct CtCacheCase {
  const char* name;
  // The installed filler keeps references to both arguments, so they have to live as long as
  // lookups may still call it.
  std::function<void(int32_t& calls, std::string& key)> install;
  // A bare pointer is enough to check identity: the cache keeps its own reference, so a found row
  // stays alive after the lookup's result is dropped.
  std::function<const void*(int32_t key)> lookup;  // the row, or null
};

// One entry for each row cache, so that a single test can put them all through the same steps.
// They differ in the key type and in the marker field that decides whether a filled row counts as
// present.
std::vector<CtCacheCase> CtCacheCases() {
  // Caches keyed by text get "k101" where the others get 101, so the test can use the same numbers
  // throughout.
  auto text = [](int32_t key) { return Str("k" + std::to_string(key)); };
  auto keyOf = [](int32_t key) { return std::to_string(key); };
  return {
      {"ChatLook",
       [=](int32_t& calls, std::string& seen) {
         T::SetChatLookConfigParam = [&calls, &seen, keyOf](int32_t cid, Ref<ChatLookConfigParam> row) {
           ++calls, seen = keyOf(cid);
           row->EmojiID = "e" + keyOf(cid);  // an emoji without picture is still missing
           // ChatPictureID is the marker here, not the id or the emoji code.
           if (cid >= 100) row->ChatPictureID = "pic";
         };
       },
       [](int32_t key) -> const void* { return T::GetChatLookConfigParam(key).get(); }},
      {"Building",
       [=](int32_t& calls, std::string& seen) {
         T::SetBuildingConfigParam = [&calls, &seen, keyOf](int32_t cid, Ref<BuildingBaseConfigParam> row) {
           ++calls, seen = keyOf(cid);
           // Written for all keys, including those below 100, to show that a row with some data
           // but no ID is still treated as missing.
           row->MaxLv = 5;
           if (cid >= 100) row->ID = cid;
         };
       },
       [](int32_t key) -> const void* { return T::GetBuildingConfig(key).get(); }},
      {"BuildingUpgrade",
       [=](int32_t& calls, std::string& seen) {
         T::SetBuildingUpgradeConfigParam = [&calls, &seen, keyOf](int32_t cid, Ref<BuildingUpgradeConfigParam> row) {
           ++calls, seen = keyOf(cid);
           row->ID = cid;  // an id alone does not make the row present
           if (cid >= 100) row->BuildingBase = 1;
         };
       },
       [](int32_t key) -> const void* { return T::GetBuildingUpgradeConfig(key).get(); }},
      {"BuildingFuncPos",
       [=](int32_t& calls, std::string& seen) {
         T::SetBuildingFuncPosConfigParam = [&calls, &seen, keyOf](int32_t cid, Ref<BuildingFuncPosConfigParam> row) {
           ++calls, seen = keyOf(cid);
           row->DirectArrowScale = 3;
           if (cid >= 100) row->ID = cid;
         };
       },
       [](int32_t key) -> const void* { return T::GetBuildingFuncPosConfig(key).get(); }},
      {"HomePlant",
       [=](int32_t& calls, std::string& seen) {
         T::SetHomePlantParam = [&calls, &seen, keyOf](int32_t cid, Ref<HomePlantConfigParam> row) {
           ++calls, seen = keyOf(cid);
           row->Time = 60;
           if (cid >= 100) row->ID = cid;
         };
       },
       [](int32_t key) -> const void* { return T::GetHomePlantConfigParam(key).get(); }},
      {"HomeResident",
       [=](int32_t& calls, std::string& seen) {
         T::SetHomeResidentParam = [&calls, &seen, keyOf](int32_t cid, Ref<HomeResidentConfigParam> row) {
           ++calls, seen = keyOf(cid);
           row->ID = cid;
           // As with the upgrade rows, the id is no marker: a resident row counts as present
           // through UnitCid.
           if (cid >= 100) row->UnitCid = 9;
         };
       },
       [](int32_t key) -> const void* { return T::GetHomeResidentConfigParam(key).get(); }},
      {"WorkerSyns",
       [=](int32_t& calls, std::string& seen) {
         T::SetWorkerSynsParam = [&calls, &seen, keyOf](int32_t cid, Ref<HomeWorkerSynsConfigParam> row) {
           ++calls, seen = keyOf(cid);
           row->Level = 2;
           if (cid >= 100) row->ID = cid;
         };
       },
       [](int32_t key) -> const void* { return T::GetHomeWorkerSynsConfigParam(key).get(); }},
      {"Sound",
       [](int32_t& calls, std::string& seen) {
         T::SetSoundConfigParam = [&calls, &seen](Str idName, Ref<SoundConfigParam> row) {
           // Drops the leading "k", so "k101" is noted as "101" and the checks are the same as for
           // numeric keys.
           ++calls, seen = idName.str().substr(1);
           row->ResourcesPath = "Audio/x";
           // Rows found by name are marked by the name itself; a filler that sets the other fields
           // but not IdName leaves the row missing.
           if (std::stoi(seen) >= 100) row->IdName = idName;
         };
       },
       [=](int32_t key) -> const void* { return T::GetSoundConfigParam(text(key)).get(); }},
      {"SpellEffect",
       [](int32_t& calls, std::string& seen) {
         T::SetSpellEffectConfigParam = [&calls, &seen](Str idName, Ref<SpellEffectConfigParam> row) {
           ++calls, seen = idName.str().substr(1);
           row->Audio = "a";
           if (std::stoi(seen) >= 100) row->IdName = idName;
         };
       },
       [=](int32_t key) -> const void* { return T::GetSpellEffectConfigParam(text(key)).get(); }},
      {"UIResource",
       [](int32_t& calls, std::string& seen) {
         T::SetUIResourceParam = [&calls, &seen](Str uiName, Ref<UIResourceConfigParam> row) {
           ++calls, seen = uiName.str().substr(1);
           row->UIPath = "UI/x";
           // An empty name is as missing as an absent one.
           row->UIName = std::stoi(seen) >= 100 ? uiName : Str::Empty();
         };
       },
       [=](int32_t key) -> const void* { return T::GetUIResourceConfigParam(text(key)).get(); }},
  };
}

// The resource layer's preloading finds UI form paths through the rows the
// scripts lend; a form they leave empty has none.
TEST_F(ConfigToolsTest, TheConfigPortsAnswerUiFormPathsFromTheScriptsRows) {
  T::SetUIResourceParam = [](Str uiName, Ref<UIResourceConfigParam> row) {
    // Leaving without setting UIName is how a filler says that it has no such row; the port then
    // answers nullopt instead of an empty path.
    if (uiName != "Panel_PortRow") return;
    row->UIName = uiName;
    row->UIPath = "UI/PortRow";
  };
  InstallConfigPorts();
  EXPECT_EQ(Resource::UiResourceRowsPort::Get().FindUIPath("Panel_PortRow"), std::optional<Str>(Str("UI/PortRow")));
  EXPECT_EQ(Resource::UiResourceRowsPort::Get().FindUIPath("Panel_PortNone"), std::nullopt);
  // The port is process-wide, so it is taken out again. The row is still in ConfigTools' cache at
  // this point, but without the installed port nobody reaches it and the same question gets no
  // answer.
  UninstallConfigPorts();
  EXPECT_EQ(Resource::UiResourceRowsPort::Get().FindUIPath("Panel_PortRow"), std::nullopt);
}

TEST_F(ConfigToolsTest, ACacheKeepsFilledRowsAndAsksAgainForMissingOnes) {
  for (const CtCacheCase& c : CtCacheCases()) {
    SCOPED_TRACE(c.name);
    // Unset filler: none, and nothing cached.
    EXPECT_EQ(c.lookup(101), nullptr);

    int32_t calls = 0;
    std::string seen;
    c.install(calls, seen);
    // This key was already asked for while the slot was unset. Finding a row now shows that the
    // earlier miss was not remembered.
    const void* row = c.lookup(101);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(seen, "101");
    EXPECT_EQ(c.lookup(101), row);  // the same row, from the cache
    EXPECT_EQ(calls, 1);

    // Key 7 is below 100, so the filler runs but sets no marker. One call for 101 and two for 7
    // make the 3 expected below; a remembered miss would leave the count at 2.
    EXPECT_EQ(c.lookup(7), nullptr);
    EXPECT_EQ(c.lookup(7), nullptr);
    EXPECT_EQ(calls, 3);  // a missing row is asked for every time

    // A filler replaced later does not refresh the cached row.
    int32_t laterCalls = 0;
    // The new filler counts into laterCalls, which must stay 0: a cached row is answered without
    // asking the slot. Changed script data therefore does not reach rows that were already handed
    // out.
    c.install(laterCalls, seen);
    EXPECT_EQ(c.lookup(101), row);
    EXPECT_EQ(laterCalls, 0);
  }
}

TEST_F(ConfigToolsTest, EmojiCodesLeadToTheCachedChatLookRows) {
  int32_t byIdCalls = 0;
  int32_t byEmojiCalls = 0;
  // Fills rows by id. Only 501 carries an emoji code, so it is the one row that can later be found
  // by code without asking the scripts.
  T::SetChatLookConfigParam = [&](int32_t cid, Ref<ChatLookConfigParam> row) {
    ++byIdCalls;
    row->ID = cid;
    row->ChatPictureID = "pic";
    if (cid == 501) row->EmojiID = "[smile]";  // 503 has no emoji code
  };
  // The scripts fill by emoji code: [wink] is row 502, [grin] is row 501
  // under another code, [sad] has no picture.
  T::SetChatLookConfigParamByEmojiID = [&](Str emojiId, Ref<ChatLookConfigParam> row) {
    // Counts separately from the lookups by id, so the test sees which of the two ways a row came
    // from.
    ++byEmojiCalls;
    row->EmojiID = emojiId;
    if (emojiId == "[wink]") row->ID = 502;
    if (emojiId == "[grin]") row->ID = 501;
    if (emojiId != "[sad]") row->ChatPictureID = "pic";
  };

  const auto smile = T::GetChatLookConfigParam(501);
  ASSERT_NE(smile, nullptr);
  // Loading row 501 by id also noted its code, so the lookup by "[smile]" gives the same object
  // and the filler by code is not called.
  EXPECT_EQ(T::GetChatLookConfigParamByEmojiID("[smile]"), smile);
  EXPECT_EQ(byEmojiCalls, 0);

  const auto wink = T::GetChatLookConfigParamByEmojiID("[wink]");
  ASSERT_NE(wink, nullptr);
  EXPECT_EQ(T::GetChatLookConfigParamByEmojiID("[wink]"), wink);
  EXPECT_EQ(T::GetChatLookConfigParam(502), wink);  // cached under its id
  EXPECT_EQ(byEmojiCalls, 1);
  // Still the single call for 501: row 502 was filled by code and then found by id in the cache.
  EXPECT_EQ(byIdCalls, 1);

  // Row 501 is cached already: the new row is handed out once, then the
  // code leads to the cached one.
  const auto grin = T::GetChatLookConfigParamByEmojiID("[grin]");
  ASSERT_NE(grin, nullptr);
  EXPECT_NE(grin, smile);
  EXPECT_EQ(T::GetChatLookConfigParam(501), smile);
  // The code "[grin]" is now tied to id 501, so the cached row is returned and the one handed out
  // first is not kept. That one differs from the cached row as an object, so callers must not rely
  // on the first answer's identity.
  EXPECT_EQ(T::GetChatLookConfigParamByEmojiID("[grin]"), smile);
  EXPECT_EQ(byEmojiCalls, 2);

  EXPECT_EQ(T::GetChatLookConfigParamByEmojiID("[sad]"), nullptr);
  // Without a picture the row is missing and its code is not noted, so both lookups ask the
  // scripts and the count goes from 2 to 4.
  EXPECT_EQ(T::GetChatLookConfigParamByEmojiID("[sad]"), nullptr);
  EXPECT_EQ(byEmojiCalls, 4);

  // A row without emoji code adds none, not even an absent one.
  ASSERT_NE(T::GetChatLookConfigParam(503), nullptr);
  // Row 503 has no code. Had it been noted under a null one, this lookup would find it; instead
  // the filler is asked a fifth time.
  T::GetChatLookConfigParamByEmojiID(Str());
  EXPECT_EQ(byEmojiCalls, 5);
}

TEST_F(ConfigToolsTest, ChatLookListsAreAskedForWhileEmptyThenKept) {
  struct ListCase {
    const char* name;
    // Refers to the static slot itself, so assigning to it in the loop installs the hook. Both
    // lists use the same delegate type, which lets them share one table of cases.
    GameUtils::HookSlot<T::DelegateGetAllChatLookIdList>& hook;
    std::function<Ref<CommonLang::List<int32_t>>()> get;
  };
  const ListCase cases[] = {{"ids", T::GetAllChatLookIdList, &T::GetAllIdList},
                           {"groups", T::GetChatLookGroupList, &T::GetGroupList}};
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Callers get an empty list rather than null while the slot is unset.
    ASSERT_NE(c.get(), nullptr);
    EXPECT_EQ(c.get()->Count(), 0);  // unset

    int32_t calls = 0;
    Ref<CommonLang::List<int32_t>> answer;  // none first, then empty
    // Captures `answer` by reference, so the steps below change what the hook returns without
    // installing it again.
    c.hook = [&] { return ++calls, answer; };
    EXPECT_EQ(c.get()->Count(), 0);
    answer = CtInts({});
    EXPECT_EQ(c.get()->Count(), 0);
    // Neither null nor an empty list was kept, so both lookups reached the hook.
    EXPECT_EQ(calls, 2);

    answer = CtInts({601, 602, 603});
    EXPECT_EQ(CtVec(c.get()), std::vector<int32_t>({601, 602, 603}));
    // Must have no effect: the list of three was kept at the third call and the hook is not asked
    // again, so the count stays at 3.
    answer = CtInts({9});
    EXPECT_EQ(CtVec(c.get()), std::vector<int32_t>({601, 602, 603}));
    EXPECT_EQ(calls, 3);
  }

  // The ids are 601 to 603; 602 has no picture.
  EXPECT_EQ(T::GetAllChatLookParam()->Count(), 0);  // no filler yet: walked again later
  // Leaves 602 without the marker, so its row is missing and is left out of the list while the
  // others keep the order of the ids.
  T::SetChatLookConfigParam = [](int32_t cid, Ref<ChatLookConfigParam> row) {
    row->ID = cid;
    if (cid != 602) row->ChatPictureID = "pic";
  };
  const auto all = T::GetAllChatLookParam();
  ASSERT_EQ(all->Count(), 2);
  // The list holds the very rows of the id cache, not copies of them.
  EXPECT_EQ((*all)[0], T::GetChatLookConfigParam(601));
  EXPECT_EQ((*all)[1], T::GetChatLookConfigParam(603));

  T::SetChatLookConfigParam = [](int32_t cid, Ref<ChatLookConfigParam> row) {
    row->ID = cid;
    row->ChatPictureID = "pic";
  };
  // Row 602 could be filled now, but the list was kept once it had elements, so it stays at two.
  EXPECT_EQ(T::GetAllChatLookParam()->Count(), 2);  // built once
}

TEST_F(ConfigToolsTest, BuildingRowsByUpgradeRowAndByFunction) {
  // Upgrade 701 is of building 71, 702 is missing, 703 names building 72,
  // which the scripts do not fill.
  T::SetBuildingUpgradeConfigParam = [](int32_t cid, Ref<BuildingUpgradeConfigParam> row) {
    row->ID = cid;
    // BuildingBase marks an upgrade row as present. 702 gets 0 and is therefore missing, so no
    // building is looked up; 703 is present and leads on to building 72.
    row->BuildingBase = cid == 701 ? 71 : cid == 703 ? 72 : 0;
  };
  T::SetBuildingConfigParam = [](int32_t cid, Ref<BuildingBaseConfigParam> row) {
    // Building 72 keeps its default ID and so counts as missing, which makes the lookup through
    // upgrade 703 end with null.
    if (cid != 72) row->ID = cid;
  };
  const struct {
    int32_t upgradeCfgID;
    int32_t building;  // 0: none
  } byUpgrade[] = {{701, 71}, {702, 0}, {703, 0}};
  for (const auto& c : byUpgrade) {
    const auto row = T::GetBuildingConfigByUpgradeCfgID(c.upgradeCfgID);
    // Null is mapped to 0 so that one comparison covers both the found and the missing rows.
    EXPECT_EQ(row != nullptr ? row->ID : 0, c.building) << c.upgradeCfgID;
  }

  EXPECT_EQ(T::GetBuildingConfigByFunctionEnum(1001), nullptr);  // no function hook
  // Answers 0 for functions without a building, the same as the unset slot does, and in both cases
  // no row comes back.
  T::GetBuildingIDByFunction = [](int32_t function) { return function == 1001 ? 73 : 0; };
  const auto byFunction = T::GetBuildingConfigByFunctionEnum(1001);
  ASSERT_NE(byFunction, nullptr);
  EXPECT_EQ(byFunction->ID, 73);
  EXPECT_EQ(T::GetBuildingConfigByFunctionEnum(1002), nullptr);
}

TEST(ConfigToolsStaffTest, ParsesKeyValuePiecesAsTheyAreWritten) {
  using Map = std::map<std::string, std::string>;
  // The text is split at '|' and each piece at ':'. Empty pieces are passed over silently, so
  // "A:1||B:2|" gives two entries and no error. "A:1:2" keeps the first two parts and drops the
  // third. A piece without ':' and a repeated key each cost one error line, and for the repeated
  // key the first value stays.
  const struct {
    Str text;
    Map expected;
    int32_t errors;
  } cases[] = {
      {"Avatar:1001|GridIndex:3|LogicIndex:4|OffsetX:-5|OffsetY:6|Faceto:2",
       {{"Avatar", "1001"}, {"GridIndex", "3"}, {"LogicIndex", "4"}, {"OffsetX", "-5"}, {"OffsetY", "6"}, {"Faceto", "2"}},
       0},
      {"Skin: s1 |ActSet:7", {{"Skin", " s1 "}, {"ActSet", "7"}}, 0},  // no trimming
      {"A:1:2", {{"A", "1"}}, 0},
      {"", {}, 0},
      {Str(), {}, 0},
      {"A:1||B:2|", {{"A", "1"}, {"B", "2"}}, 0},
      {"A:1|B", {{"A", "1"}}, 1},
      {"A:1|A:2", {{"A", "1"}}, 1},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(T::ParseStaffConfig(c.text), c.expected) << c.text;
    EXPECT_EQ(CtErrors(log), c.errors) << c.text;
  }
}

TEST(ConfigToolsStaffTest, ReadersTakeDecimalValuesAndTheirDefaults) {
  // One result for each reader plus the position's four fields. grid and sub come from the keys
  // GridIndex and LogicIndex, x and y from OffsetX and OffsetY.
  struct Read {
    int32_t unitCid, faceTo, actSet;
    std::string skin;
    int32_t grid, sub, x, y;
  };
  // A value must be a whole decimal number: a sign is accepted, so "+8" reads as 8, but " 3" with
  // its leading blank and "x1" are not. 99999999999 does not fit in int32_t. Each of these gives 0
  // and one error, three in the last case. An empty text lacks Avatar, Faceto and the four
  // position keys, which makes six errors, while Skin falls back to "default" and ActSet to 0
  // without one.
  const struct {
    const char* text;
    Read expected;
    int32_t errors;
  } cases[] = {
      {"Avatar:1001|GridIndex:3|LogicIndex:4|OffsetX:-5|OffsetY:6|Faceto:2", {1001, 2, 0, "default", 3, 4, -5, 6}, 0},
      {"Avatar:+8|GridIndex:0|LogicIndex:1|OffsetX:0|OffsetY:0|Faceto:1|Skin:s2|ActSet:7",
       {8, 1, 7, "s2", 0, 1, 0, 0},
       0},
      // Required keys absent: 0 each, one error line each (Skin and ActSet
      // are optional).
      {"", {0, 0, 0, "default", 0, 0, 0, 0}, 6},
      {"Avatar:x1|GridIndex: 3|LogicIndex:4|OffsetX:1|OffsetY:1|Faceto:2|ActSet:99999999999",
       {0, 2, 0, "default", 0, 4, 1, 1},
       3},
  };
  for (const auto& c : cases) {
    // Placed before the parsing so that it gathers errors from splitting the text and from all the
    // readers together.
    LogCapture log;
    const auto params = T::ParseStaffConfig(c.text);
    const auto pos = T::ParseStaffConfigToRelatedPosition(params);
    ASSERT_NE(pos, nullptr);
    const Read got{T::ParseStaffConfigToUnitCid(params),
                   T::ParseStaffConfigToFaceTo(params),
                   T::ParseStaffConfigToActSet(params),
                   T::ParseStaffConfigToSkin(params).str(),
                   pos->GridIndex,
                   pos->SubGridIndex,
                   pos->Offset_X,
                   pos->Offset_Y};
    EXPECT_EQ(got.unitCid, c.expected.unitCid) << c.text;
    EXPECT_EQ(got.faceTo, c.expected.faceTo) << c.text;
    EXPECT_EQ(got.actSet, c.expected.actSet) << c.text;
    EXPECT_EQ(got.skin, c.expected.skin) << c.text;
    EXPECT_EQ(got.grid, c.expected.grid) << c.text;
    EXPECT_EQ(got.sub, c.expected.sub) << c.text;
    EXPECT_EQ(got.x, c.expected.x) << c.text;
    EXPECT_EQ(got.y, c.expected.y) << c.text;
    // No key of the text feeds the Z offset, so it stays 0 whatever the text says.
    EXPECT_EQ(pos->Offset_Z, 0);
    EXPECT_EQ(CtErrors(log), c.errors) << c.text;
  }
}

TEST(ConfigToolsEnumTest, LanguageTypeOfAKey) {
  // The notice level is shared by the whole process, so it is saved here and put back at the end.
  // At 3 the notice line is written, which the cases rely on to see the name that was looked up.
  const int32_t noticeLv = Fun::NoticeLv.load();
  Fun::NoticeLv = 3;
  // Keys are matched without regard to case. The hyphen form answers directly and writes no
  // notice, while the others log the upper-case name first. An empty or null key stands for CN. An
  // unknown one is logged as "FR", reports an error and falls back to CN.
  const struct {
    Str key;
    Resource::LanguageType expected;
    const char* logged;  // the text of the level-3 line; null for none
    int32_t errors;
  } cases[] = {
      {"CN-HK", Resource::LanguageType::CN_HK, nullptr, 0},
      {"cn-hk", Resource::LanguageType::CN_HK, nullptr, 0},
      {"CN_HK", Resource::LanguageType::CN_HK, "CN_HK", 0},
      {"cn_hk", Resource::LanguageType::CN_HK, "CN_HK", 0},
      {"", Resource::LanguageType::CN, "CN", 0},
      {Str(), Resource::LanguageType::CN, "CN", 0},
      {"cn", Resource::LanguageType::CN, "CN", 0},
      {"EN", Resource::LanguageType::EN, "EN", 0},
      {"en", Resource::LanguageType::EN, "EN", 0},
      {"fr", Resource::LanguageType::CN, "FR", 1},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(T::ToLanguageType(c.key), c.expected) << c.key;
    std::vector<std::string> infos;
    for (const auto& e : log.Entries()) {
      // Errors are counted on their own below; keeping them out here means the notice text can be
      // compared exactly, including that there is none for a null `logged`.
      if (e.type == LogType::Log) infos.push_back(e.text);
    }
    std::vector<std::string> expected;
    if (c.logged != nullptr) {
      expected.push_back(std::string("<color=#A4FFA3>Notice: LanguageType = ") + c.logged + "  </color>");
    }
    EXPECT_EQ(infos, expected) << c.key;
    EXPECT_EQ(CtErrors(log), c.errors) << c.key;
  }
  // The EXPECT checks above record a failure without leaving the test, so this line is reached
  // even when a case fails.
  Fun::NoticeLv = noticeLv;
}

// Unlike the language keys, function names must match in case: "f_home" is as unknown as an empty
// name, and both give 0 with one error.
TEST(ConfigToolsEnumTest, FunctionEnumByExactName) {
  const struct {
    const char* name;
    int32_t expected;
    int32_t errors;
  } cases[] = {{"F_Home", 1, 0}, {"F_BuildList", 1001, 0}, {"F_GoldMine_Accelerate", 102001001, 0},
               {"f_home", 0, 1}, {"", 0, 1}};
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(static_cast<int32_t>(T::ParseFunctionEnum(c.name)), c.expected) << c.name;
    EXPECT_EQ(CtErrors(log), c.errors) << c.name;
  }
}

TEST(ConfigToolsEnumTest, TalkerIndex) {
  // Talkers 2 and 3 share index 1. The others listed, including 0, get index 0.
  const std::pair<int32_t, int32_t> cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 0}, {0, 0}};
  for (const auto& [talker, index] : cases) {
    EXPECT_EQ(T::TalkerEnumToIndex(static_cast<HomeEventTalkerEnum>(talker)), index) << talker;
  }
}

// Binds only what ConfigTools needs on top of the game utilities. The scripts run in it call
// operations but install no hooks, so there is nothing to forget when it ends.
struct CtLuaWorld {
  CtLuaWorld() {
    RegisterGameUtilsLuaTypes(registry);
    RegisterConfigToolsLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // Puts the class into the local C ahead of the chunk, so a chunk can start with C right away. It
  // has to return a value, which is why the UpdateDataTime case ends in "return 1".
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString("local C = Game.DataCenter.ConfigTools\n" + chunk, "tools").at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST_F(ConfigToolsTest, ScriptsCallTheOperations) {
  CtLuaWorld w;
  // Installed from C++, so the script's lookup goes through the same slot and cache as a native
  // one; 'UI_None' is left unmarked and reaches the script as nil.
  T::SetUIResourceParam = [](Str uiName, Ref<UIResourceConfigParam> row) {
    if (uiName == "UI_LuaPanel") row->UIName = uiName;
  };
  // Enumerations arrive in Lua as plain numbers, so ToLanguageType('en') reads as 2. The parsed
  // staff configuration can be indexed by key and passed on to the readers, and nil in its place
  // is accepted and gives ActSet's default of 0. MaxRandomCount is visible too and is the 20 at
  // which the random cell helper stops collecting.
  const std::pair<std::string, std::string> cases[] = {
      {"return C.MaxRandomCount", "20"},
      {"return C.ParseStaffConfigToSkin(C.ParseStaffConfig('Avatar:5|Skin:s1'))", "s1"},
      {"return C.ParseStaffConfig('Avatar:5|Skin:s1')['Avatar']", "5"},
      {"return C.ParseStaffConfigToUnitCid(C.ParseStaffConfig('Avatar:5'))", "5"},
      {"return C.ParseStaffConfigToActSet(nil)", "0"},
      {"return C.ParseStaffConfigToRelatedPosition(C.ParseStaffConfig('GridIndex:1')) ~= nil", "true"},
      {"return C.ToLanguageType('en')", "2"},
      {"return C.ParseFunctionEnum('F_BuildList')", "1001"},
      {"return C.TalkerEnumToIndex(3)", "1"},
      {"return C.GetUIResourceConfigParam('UI_LuaPanel') ~= nil", "true"},
      {"return tostring(C.GetUIResourceConfigParam('UI_None'))", "nil"},
      {"return C.GetAllIdList() ~= nil", "true"},
      {"C.UpdateDataTime() return 1", "1"},
  };
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
}

}  // namespace
