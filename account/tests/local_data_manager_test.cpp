// The per-player store: its keys, value forms and defaults, the camera
// follow team, journal times, accounts sharing a device and saved battle
// records read back into their formations.

#include "account/local_data_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/account_components.h"
#include "account/formation_create_helper.h"
#include "account/game_account.h"
#include "account/local_data_lua_types.h"
#include "base/binding/type_registry.h"
#include "base/ext/base64.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "game_utils/fun.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/zone_types.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;

// Each test gets its own in-memory store and a component created by the engine. Player 123 is
// logged in, which is why the keys below start with 123.
class LocalDataManagerTest : public ::testing::Test {
 protected:
  LocalDataManagerTest() {
    // The members have their initial values before this body runs, so mStore exists here. The
    // previous store is kept for the destructor to put back.
    mOldStore = Platform::Device::InstallPreferences(mStore);
    GameAccount::AccountID = 123;
    RegisterAccountComponents(mRuntime.Registry());
    mHost = mRuntime.CreateObject("Local");
    manager = mHost->AddComponent<LocalDataManager>().Get();
  }
  // Account id and store are global, so both are reset while the members still exist; a later test
  // would otherwise see this player.
  ~LocalDataManagerTest() override {
    GameAccount::AccountID = 0;
    Platform::Device::InstallPreferences(mOldStore);
  }

  Platform::Device::Preferences& Store() { return *mStore; }
  // A manager as a fresh run of the client has it.
  std::unique_ptr<LocalDataManager> Fresh() { return std::make_unique<LocalDataManager>(); }

  LocalDataManager* manager = nullptr;

 private:
  // Shared with the platform's preferences while installed, so tests can look at the raw values
  // behind the manager's back.
  std::shared_ptr<Platform::Device::Preferences> mStore{Platform::Device::NewMemoryPreferences()};
  std::shared_ptr<Platform::Device::Preferences> mOldStore;
  Platform::Engine::Runtime mRuntime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mHost;
};

// Gives lower-case words for the expected texts. The store's own forms are "True" and "False", so
// the two cannot be mistaken for each other in the tables.
std::string LdmTestFlag(bool value) { return value ? "true" : "false"; }

TEST_F(LocalDataManagerTest, TheEngineCreatingTheComponentMakesItTheInstance) {
  EXPECT_EQ(LocalDataManager::Instance, manager);
  // -1 stands for no team: neither read from the store yet nor remembered for a later reset.
  EXPECT_EQ(manager->FollowTeamID(), -1);
  EXPECT_EQ(manager->CacheFollowTeamID, -1);
  EXPECT_EQ(manager->HeadSettingKey, "HeadSettingKey_");
}

TEST_F(LocalDataManagerTest, MissingValuesReadAsTheirDefaults) {
  // Defaults are not all zero or false. Team force is 1, automatic stage events are on, and asking
  // about team 0 answers true when nothing is stored. A missing battle record is JSON null, not an
  // empty object.
  const struct {
    const char* name;
    std::function<std::string(LocalDataManager&)> read;
    std::string expected;
  } cases[] = {
      {"TeamForce", [](LocalDataManager& m) { return std::to_string(m.GetTeamForce(9)); }, "1"},
      {"BattleSpeed", [](LocalDataManager& m) { return std::to_string(m.GetBattleSpeed(3)); }, "0"},
      {"CameFollowTeam", [](LocalDataManager& m) { return LdmTestFlag(m.GetCameraFollowTeam(0)); }, "true"},
      {"CurrentArea", [](LocalDataManager& m) { return std::to_string(m.GetPlayerStageCurrentAreaId()); }, "0"},
      {"ClearPassArea", [](LocalDataManager& m) { return std::to_string(m.GetPlayerStageClearPassAreaId()); }, "0"},
      {"SkipEmbattle", [](LocalDataManager& m) { return LdmTestFlag(m.GetSkipEmbattle()); }, "false"},
      {"AutoSelectStageEvent", [](LocalDataManager& m) { return LdmTestFlag(m.GetAutoSelectStageEvent()); },
       "true"},
      {"ActivityToggle", [](LocalDataManager& m) { return LdmTestFlag(m.GetActivityToggle(2, 7)); }, "false"},
      {"HeadSetting", [](LocalDataManager& m) { return LdmTestFlag(m.CheckHeadSettingRead(40)); }, "false"},
      {"Journal", [](LocalDataManager& m) { return m.CheckJournalRed(3).ToString("yyyy-MM-dd HH:mm:ss"); },
       "1970-01-01 00:00:00"},
      {"BattleRecord", [](LocalDataManager& m) { return m.GetBattleRecord(7).dump(); }, "null"},
      {"LanguageSetting", [](LocalDataManager& m) { return m.GetLanguageSet(); }, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(*manager), c.expected) << c.name;
  // The formatted text above does not show the kind, so it is checked separately.
  EXPECT_EQ(manager->CheckJournalRed(3).Kind(), DateTimeKind::Utc);
}

TEST_F(LocalDataManagerTest, WritesGoUnderTheAccountsKeysInTheirValueForms) {
  using Stored = std::variant<int32_t, std::string>;
  // Each row names the write, the exact key, the raw stored value and what the manager then reads.
  // The last two can differ: a force of 0 is stored as 0 but reads as 1, and a saved head setting
  // of 0 still counts as unread. Team 2^32 + 5 is stored as 5, its low 32 bits, while the manager
  // keeps the whole id in memory. The language key has no account prefix.
  const struct {
    std::function<void(LocalDataManager&)> write;
    std::string key;
    Stored stored;
    std::function<std::string(LocalDataManager&)> read;
    std::string expected;
  } cases[] = {
      {[](LocalDataManager& m) { m.ChangeTeamForce(77, 950); }, "123TeamForce77", 950,
       [](LocalDataManager& m) { return std::to_string(m.GetTeamForce(77)); }, "950"},
      {[](LocalDataManager& m) { m.ChangeTeamForce(78, 0); }, "123TeamForce78", 0,
       [](LocalDataManager& m) { return std::to_string(m.GetTeamForce(78)); }, "1"},
      {[](LocalDataManager& m) { m.ChangeBattleSpeed(4, 2); }, "123BattleSpeed4", 2,
       [](LocalDataManager& m) { return std::to_string(m.GetBattleSpeed(4)); }, "2"},
      {[](LocalDataManager& m) { m.ChangeCameraFollowTeam((int64_t{1} << 32) + 5); }, "123CameFollowTeam", 5,
       [](LocalDataManager& m) { return std::to_string(m.FollowTeamID()); }, "4294967301"},
      {[](LocalDataManager& m) { m.SavePlayerStageCurrentAreaId(31); }, "123PlayerStageCurrentAreaId", 31,
       [](LocalDataManager& m) { return std::to_string(m.GetPlayerStageCurrentAreaId()); }, "31"},
      {[](LocalDataManager& m) { m.SavePlayerStageClearPassAreaId(32); }, "123PlayerStageClearPassAreaId", 32,
       [](LocalDataManager& m) { return std::to_string(m.GetPlayerStageClearPassAreaId()); }, "32"},
      {[](LocalDataManager& m) { m.SetSkipEmbattle(true); }, "123SkipEmbattle", "True",
       [](LocalDataManager& m) { return LdmTestFlag(m.GetSkipEmbattle()); }, "true"},
      {[](LocalDataManager& m) { m.SaveAutoSelectStageEvent(false); }, "123AutoSelectStageEvent", "False",
       [](LocalDataManager& m) { return LdmTestFlag(m.GetAutoSelectStageEvent()); }, "false"},
      {[](LocalDataManager& m) { m.SaveActivityToggle(2, 7, true); }, "123ActivityToggle_2_7", "True",
       [](LocalDataManager& m) { return LdmTestFlag(m.GetActivityToggle(2, 7)); }, "true"},
      {[](LocalDataManager& m) { m.SaveHeadSettingInfo(40); }, "123HeadSettingKey_40", 40,
       [](LocalDataManager& m) { return LdmTestFlag(m.CheckHeadSettingRead(40)); }, "true"},
      {[](LocalDataManager& m) { m.SaveHeadSettingInfo(0); }, "123HeadSettingKey_0", 0,
       [](LocalDataManager& m) { return LdmTestFlag(m.CheckHeadSettingRead(0)); }, "false"},
      {[](LocalDataManager& m) { m.SaveLanguageSet("EN"); }, "LanguageSetting", "EN",
       [](LocalDataManager& m) { return m.GetLanguageSet(); }, "EN"},
  };
  for (const auto& c : cases) {
    c.write(*manager);
    // Asserted first, so that a wrong key is reported as such and not as a wrong value.
    ASSERT_TRUE(Store().HasKey(c.key)) << c.key;
    // The fallbacks -99 and "?" occur in no row, so a value stored in the other form cannot pass
    // as the expected one.
    if (const auto* number = std::get_if<int32_t>(&c.stored))
      EXPECT_EQ(Store().GetInt(c.key, -99), *number) << c.key;
    else
      EXPECT_EQ(Store().GetString(c.key, "?"), std::get<std::string>(c.stored)) << c.key;
    EXPECT_EQ(c.read(*manager), c.expected) << c.key;
  }
}

TEST_F(LocalDataManagerTest, TextFlagsReadOnlyTheExactTrueText) {
  // Only "True" in exactly this spelling reads as true. An empty text counts as missing and gives
  // the flag's default, which is true for the stage event flag, while "yes" reads as false there.
  const struct {
    const char* key;
    const char* stored;
    std::function<bool(LocalDataManager&)> read;
    bool expected;
  } cases[] = {
      {"123SkipEmbattle", "true", [](LocalDataManager& m) { return m.GetSkipEmbattle(); }, false},
      {"123ActivityToggle_1_1", "TRUE", [](LocalDataManager& m) { return m.GetActivityToggle(1, 1); }, false},
      {"123AutoSelectStageEvent", "", [](LocalDataManager& m) { return m.GetAutoSelectStageEvent(); }, true},
      {"123AutoSelectStageEvent", "yes", [](LocalDataManager& m) { return m.GetAutoSelectStageEvent(); }, false},
  };
  for (const auto& c : cases) {
    // Writes past the manager, since its own setters only produce the two proper spellings. The
    // last two rows share a key, and the later text replaces the earlier.
    Store().SetString(c.key, c.stored);
    EXPECT_EQ(c.read(*manager), c.expected) << c.key << " = '" << c.stored << "'";
  }
}

TEST_F(LocalDataManagerTest, CameraFollowComparesWithTheTeamFollowed) {
  manager->ChangeCameraFollowTeam(5);
  EXPECT_TRUE(manager->GetCameraFollowTeam(5));
  EXPECT_FALSE(manager->GetCameraFollowTeam(6));

  // CacheFollowTeamID is still -1 here, so the reset has nothing to go back to and leaves team 5
  // followed.
  manager->ResetFollow();  // nothing remembered
  EXPECT_EQ(manager->FollowTeamID(), 5);
  // Remembers team 5 as the one to return to. It has to come before the change to 9, or 9 would be
  // remembered.
  manager->SetFollowTeamID();
  manager->ChangeCameraFollowTeam(9);
  EXPECT_EQ(Store().GetInt("123CameFollowTeam"), 9);
  // Goes back to the remembered team in memory and in the store, so a later run of the client also
  // finds 5.
  manager->ResetFollow();
  EXPECT_TRUE(manager->GetCameraFollowTeam(5));
  EXPECT_EQ(Store().GetInt("123CameFollowTeam"), 5);
}

TEST_F(LocalDataManagerTest, TheFirstFollowReadComparesTheStoredLow32Bits) {
  // Stored directly, as an earlier run would have left it; the fresh manager holds -1 until it is
  // first asked.
  Store().SetInt("123CameFollowTeam", 5);
  // The low 32 bits of this id are 5, the same as the stored value.
  const int64_t wide = (int64_t{1} << 32) + 5;
  auto fresh = Fresh();
  // With nothing in memory yet, the stored 5 is compared with the id cut to 32 bits, so 2^32 + 5
  // matches. The manager then keeps 5, not the id asked for.
  EXPECT_TRUE(fresh->GetCameraFollowTeam(wide));
  EXPECT_EQ(fresh->FollowTeamID(), 5);
  // Now 5 is compared with the full 2^32 + 5, so the same question gets the opposite answer.
  EXPECT_FALSE(fresh->GetCameraFollowTeam(wide)) << "later reads compare the whole id";

  Store().SetInt("123CameFollowTeam", -2);
  auto negative = Fresh();
  // 0xFFFFFFFE cut to 32 bits is -2, which equals the stored value. What is kept is -2 as a 64-bit
  // number, not 4294967294.
  EXPECT_TRUE(negative->GetCameraFollowTeam(0xFFFFFFFEll));
  EXPECT_EQ(negative->FollowTeamID(), -2) << "sign-extended";

  // Created before the store is changed and still sees the 0, so the value is read at the first
  // question and not in the constructor.
  auto nothing = Fresh();
  Store().SetInt("123CameFollowTeam", 0);
  EXPECT_FALSE(nothing->GetCameraFollowTeam(3));
  EXPECT_EQ(nothing->FollowTeamID(), 0) << "read once, never -1 again";
}

TEST_F(LocalDataManagerTest, AJournalTimeReadsBackToTheSecond) {
  // The half second is there to be lost: the time read back has whole seconds.
  const DateTime saved(2024, 5, 6, 7, 8, 9, 500, DateTimeKind::Local);
  manager->SaveJournalRed(3, saved);
  const DateTime read = manager->CheckJournalRed(3);
  EXPECT_EQ(read, DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind::Local));
  // A saved time comes back as local time, whereas the default for a sub type never saved is the
  // epoch in UTC.
  EXPECT_EQ(read.Kind(), DateTimeKind::Local);
  EXPECT_EQ(manager->CheckJournalRed(4), DateTime::UnixEpoch(DateTimeKind::Utc)) << "another sub type";
}

TEST_F(LocalDataManagerTest, AccountsOnOneDeviceKeepTheirOwnValues) {
  // The negative id shows that the sign becomes part of the key.
  const int64_t accounts[] = {123, 456, -7};
  for (const int64_t id : accounts) {
    GameAccount::AccountID = id;
    // Gives each account its own speed: 23, 56 and, as the remainder keeps the sign, -7.
    manager->ChangeBattleSpeed(1, static_cast<int32_t>(id % 100));
  }
  // Saved once, with -7 as the current account, and then read under all three.
  manager->SaveLanguageSet("CN");
  for (const int64_t id : accounts) {
    GameAccount::AccountID = id;
    EXPECT_EQ(manager->GetBattleSpeed(1), id % 100) << id;
    EXPECT_EQ(manager->GetLanguageSet(), "CN") << "one language key for the device";
  }
  EXPECT_EQ(Store().GetInt("-7BattleSpeed1"), -7);
  // An account that wrote nothing gets the default, not a value of one of the others.
  GameAccount::AccountID = 999;
  EXPECT_EQ(manager->GetBattleSpeed(1), 0);
}

// ---- saved battle records ----

class LocalDataRecordTest : public LocalDataManagerTest {
 protected:
  // The script tests derive from this class and inherit this function, so it can run for more than
  // one suite. The function-local static keeps the registration to a single time per process.
  static void SetUpTestSuite() {
    static const bool registered = [] {
      auto& registry = CommonLang::TypeRegistry::Global();
      CommonLang::RegisterCommonLangTypes(registry);
      CommonAI::RegisterZoneTypes(registry);
      HalvoCommon::RegisterBattleRulesTypes(registry);
      // The factory is global and is not taken back after the suite, so tests run later in the
      // same process find it set.
      CommonAI::Zone::TemplateManager::setFactory(
          CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
      return true;
    }();
    (void)registered;
  }

  // Two units whose fields write bytes above 0x7F.
  static Ref<Formation> Sample() {
    // Builds a new object at each call, so a test can change or save one without touching another.
    auto f = New<Formation>();
    f->Index = 2;
    f->RoleView = New<HalvoCommon::HalvoRoleView>();
    f->RoleView->ID = -123456789;
    f->RoleView->Name = CommonLang::Str("闪电");
    // Slot 3 is added before slot 1 on purpose: the record test expects it at position 1 of the
    // list, so units are ordered by their index and not by when they were added.
    for (const int32_t slot : {3, 1}) {
      auto v = New<HalvoCommon::HalvoUnitView>();
      // Base 0x7FEEDDC0 leaves room for the slot in the low digit, so slot 3 gives 0x7FEEDDC3, and
      // the value stays positive as a 32-bit number.
      v->TemplateID = 0x7FEEDDC0 + slot;
      v->Index = slot;
      v->Level = 200;
      f->addUnit(v);
    }
    return f;
  }

  // Serialises a formation so that two of them can be compared byte for byte, nested role and
  // units included. It needs the types and the factory registered by SetUpTestSuite.
  static std::vector<uint8_t> ExtBytes(const Ref<Formation>& f) {
    CommonLang::MemoryStream buffer;
    CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
    out.PutExt(f);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
  }

  // The record's member as the formation it was saved from.
  static Ref<Formation> Decode(const nlohmann::ordered_json& member) {
    // The stream below only views these bytes, so they are kept in a named vector that lives until
    // the read is done.
    const std::vector<uint8_t> bytes =
        CommonLang::DecodeBase64(member.get<std::string>(), CommonLang::Base64Form::Canonical);
    CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
    CommonLang::InputStream in(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
    // Gives null when the bytes hold the type id 0, which is how an absent side is saved.
    Ref<Formation> f = in.GetExt<Formation>();
    // Checked for a null result as well: the whole member must have been consumed, so nothing
    // extra was written after the formation.
    EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the formation";
    return f;
  }
};

TEST_F(LocalDataRecordTest, ARecordKeepsItsMembersInOrderAndItsFormationsWhole) {
  const Ref<Formation> left = Sample();
  const std::vector<uint8_t> leftBytes = ExtBytes(left);
  // Guards the sample itself. If it wrote only bytes up to 0x7F, the round trip below would also
  // pass for an encoding that damages higher bytes.
  ASSERT_TRUE(std::any_of(leftBytes.begin(), leftBytes.end(), [](uint8_t b) { return b > 0x7F; }));

  Fun::NoticeLv = 1;
  Platform::Engine::LogCapture logs;
  // The right side is null and the scene name contains quotes, so this one call covers an absent
  // formation and the escaping in the JSON text.
  manager->SaveBattleRecord(11, 7, left, nullptr, CommonLang::Str("Stage\"1\""));
  Fun::NoticeLv = 4;

  const std::string text = Store().GetString("123_BattleRecord_7");
  // Asserted, because an empty text would be found in any line with the log prefix and make the
  // check below pass for nothing.
  ASSERT_FALSE(text.empty());
  bool logged = false;
  for (const std::string& line : logs.Lines()) logged |= line.find("Save Battle Record: " + text) != std::string::npos;
  EXPECT_TRUE(logged);

  // The ordered JSON type keeps the members as they stand in the text; the plain one would sort
  // them by name and hide their order.
  const nlohmann::ordered_json record = manager->GetBattleRecord(7);
  std::vector<std::string> members;
  for (const auto& [name, value] : record.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"funcID", "clientKey", "left", "right", "scene"}));
  EXPECT_EQ(record["funcID"], 11);
  EXPECT_EQ(record["clientKey"], 7);
  EXPECT_EQ(record["scene"], "Stage\"1\"");

  const Ref<Formation> back = Decode(record["left"]);
  ASSERT_NE(back, nullptr);
  // Equal bytes cover all that is written, so the field checks that follow only help to see what
  // went wrong.
  EXPECT_EQ(ExtBytes(back), leftBytes);
  EXPECT_EQ(back->RoleView->Name.str(), "闪电");
  ASSERT_EQ(back->UnitList->Count(), 2);
  // 0x7FEEDDC0 + 3, the unit in slot 3, follows the one in slot 1.
  EXPECT_EQ((*back->UnitList)[1]->TemplateID, 0x7FEEDDC3);
  EXPECT_EQ(Decode(record["right"]), nullptr) << "no formation writes type id 0";
  // The battle code reads a saved side back the same way.
  const Ref<Formation> read = FormationCreateHelper::CreateFormationByString(record["left"].get<std::string>());
  // The helper takes the member's text as it stands in the record, with no decoding by the caller.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ExtBytes(read), leftBytes);
}

TEST_F(LocalDataRecordTest, RecordsOfOtherKeysAndAccountsStayApart) {
  // Key 7 is used by both accounts with different scenes, and key 8 only by account 456. A record
  // stored under the key alone would be overwritten or show up for account 123.
  manager->SaveBattleRecord(1, 7, Sample(), Sample(), CommonLang::Str("a"));
  GameAccount::AccountID = 456;
  manager->SaveBattleRecord(2, 7, Sample(), nullptr, CommonLang::Str("b"));
  manager->SaveBattleRecord(3, 8, nullptr, nullptr, CommonLang::Str("c"));
  EXPECT_EQ(manager->GetBattleRecord(7)["scene"], "b");
  EXPECT_EQ(manager->GetBattleRecord(8)["funcID"], 3);
  GameAccount::AccountID = 123;
  EXPECT_EQ(manager->GetBattleRecord(7)["scene"], "a");
  // The record saved by the other account under key 8 must read as missing here.
  EXPECT_TRUE(manager->GetBattleRecord(8).is_null());
}

// ---- as scripts see it ----

class LocalDataLuaTest : public LocalDataRecordTest {
 protected:
  // The registry is only needed while it registers its types into the Lua state, so it can be
  // local. The state, a member of this class, is already built at this point.
  LocalDataLuaTest() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterLocalDataLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // Runs before the Lua state and the manager are destroyed. A script function left in the
  // manager's hook would otherwise refer to a state that goes first, as the manager belongs to the
  // base class.
  ~LocalDataLuaTest() override { ForgetLocalDataScriptHooks(); }

  // Turns the expression's first result into text, so numbers, booleans and nil can share one
  // table of expected strings.
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "localdata").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "localdata"); }

  // The loader finds no file for any name, so the chunks here can use only what is registered or
  // set as a global.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(LocalDataLuaTest, ScriptsReachTheStoreThroughTheInstance) {
  // Covers the ways scripts touch the instance: method calls, a writable field and a callback
  // assigned as a plain function.
  Run(R"(
local m = LocalDataManager.Instance
m:SaveLanguageSet("CN_HK")
m:ChangeCameraFollowTeam(12)
m.CacheFollowTeamID = 4
m.OnCameraFollowChanged = function(team, follow) end
)");
  // FollowTeamID is read as a property and gives the team set by the method call above. The
  // missing record reaches the script as nil, although in C++ it is a JSON null.
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"LocalDataManager.Instance:GetLanguageSet()", "CN_HK"},
      {"LocalDataManager.Instance:GetTeamForce(3)", "1"},
      {"LocalDataManager.Instance.FollowTeamID", "12"},
      {"LocalDataManager.Instance:GetCameraFollowTeam(12)", "true"},
      {"LocalDataManager.Instance.HeadSettingKey", "HeadSettingKey_"},
      {"LocalDataManager.Instance:GetBattleRecord(5)", "nil"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  // The checks from here on are made in C++, so they show that the script changed the real manager
  // and store and not a copy.
  EXPECT_EQ(Store().GetString("LanguageSetting"), "CN_HK");
  EXPECT_EQ(manager->CacheFollowTeamID, 4);
  EXPECT_TRUE(manager->OnCameraFollowChanged != nullptr);
  // Clears the hook the script had set while the manager itself lives on, which is what the
  // destructor relies on.
  ForgetLocalDataScriptHooks();
  EXPECT_TRUE(manager->OnCameraFollowChanged == nullptr);
}

TEST_F(LocalDataLuaTest, AScriptSavesARecordAndReadsItAsATable) {
  const Ref<Formation> left = Sample();
  // Hands the C++ formation to the script as a global, since the script has no other way here to
  // get one.
  state.SetField(state.Globals(), "Left", [&left](lua_State* L) { Platform::Lua::PushObject(L, left); });
  // The nil passed for the right side arrives as a null formation and is saved like one passed
  // from C++.
  Run(R"(
local m = LocalDataManager.Instance
m:SaveBattleRecord(11, 7, Left, nil, "scene-a")
Record = m:GetBattleRecord(7)
)");
  // The absent side is still a string in the table, so a script cannot test it against nil.
  EXPECT_EQ(Eval("Record.funcID .. ' ' .. Record.clientKey .. ' ' .. Record.scene .. ' ' .. Record.right"),
            "11 7 scene-a AAAAAA==");
  // The text becomes a JSON string, the form Decode expects, so the side read through Lua takes
  // the same way back as in the tests above.
  const nlohmann::ordered_json member = Eval("Record.left");
  EXPECT_EQ(ExtBytes(Decode(member)), ExtBytes(left));
}

}  // namespace
