// The config loader on a stepped runtime, in local mode over the small
// development folder testdata/config/local: request order and pace, the
// script-layer hooks, the stored tables, the success notice and Constant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "config/config_lua_types.h"
#include "config/config_main.h"
#include "config/config_main_port.h"
#include "config/config_tools_hook_lua_types.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/config_port.h"
#include "game_utils/game_utils_lua_types.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"
#include "resources/resources_components.h"
#include "tolvane_paths.h"

namespace {

namespace Eng = Platform::Engine;

// Asset paths resolve below this folder with .json added, so Config/Json/Drop is read from
// Config/Json/Drop.json inside it.
std::filesystem::path LoaderTestFolder() { return std::filesystem::path(TOLVANE_TESTDATA) / "config" / "local"; }

// The tables are statics of ConfigMain and outlive each runtime, so a table left by one test would
// satisfy the checks of the next. These are the eleven tables the tests here expect a text for. A
// test that gives another table a file has to add its list and map here, or its rows leak into
// later tests.
void LoaderTestResetTables() {
  ConfigMain::soundResList = nullptr;
  ConfigMain::soundResDic = nullptr;
  ConfigMain::functionList = nullptr;
  ConfigMain::functionDic = nullptr;
  ConfigMain::dropList = nullptr;
  ConfigMain::dropDicByDropBagID = nullptr;
  ConfigMain::heroLvList = nullptr;
  ConfigMain::heroLvDic = nullptr;
  ConfigMain::chestLvList = nullptr;
  ConfigMain::chestLvDic = nullptr;
  ConfigMain::vipList = nullptr;
  ConfigMain::vipDic = nullptr;
  ConfigMain::mapEffectList = nullptr;
  ConfigMain::mapEffectDic = nullptr;
  ConfigMain::playerLvList = nullptr;
  ConfigMain::playerLvDic = nullptr;
  ConfigMain::honourList = nullptr;
  ConfigMain::honourDic = nullptr;
  ConfigMain::errorList = nullptr;
  ConfigMain::errorDic = nullptr;
  ConfigMain::languageList = nullptr;
  ConfigMain::languageDic = nullptr;
}

// Boots a fresh runtime with one ConfigMain on a scene object and records what the loader reports:
// the names passed to the script hook, the number of success notices and the captured log. Time
// moves only through Step, so a test can say on which frame each request happens.
class ConfigLoaderTest : public ::testing::Test {
 protected:
  // A power of two is exact in a float, so stepping many frames adds up without rounding drift.
  static constexpr float kFrame = 1.0f / 32;

  void SetUp() override { Boot(LoaderTestFolder()); }

  void TearDown() override {
    // The components go first, while the statics and resources they may still use are in place.
    // The resets after it then work on state no component holds.
    mRuntime.reset();
    ConfigMain::TEST_ResetLoader();
    LoaderTestResetTables();
    Resource::ResMain::LoadConfigToLuaHandler = nullptr;
    // Boot does not touch the suffix, so the language test's last value, EN, would carry over
    // without this line.
    Resource::ResMain::LanguageSuffix = "CN";
    // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
    Resource::ResMain::Instance().RemoveConfigLoadSuccessListener(mNoticeToken);
    ResourceManager::TEST_Reset();
  }

  // Runs once from SetUp and again inside tests that need another folder or a second clean load,
  // so it first undoes whatever an earlier Boot left: runtime, resources, loader, tables and
  // listener. Hooks a test wants must be set after it and before StartLoadConfig.
  void Boot(const std::filesystem::path& folder) {
    mRuntime.reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(folder);
    ConfigMain::TEST_ResetLoader();
    LoaderTestResetTables();
    mAnnounced.clear();
    // The hook receives each table's name with a null text, which tells the script layer about the
    // table without handing it the content. The names arrive in request order, and the pacing
    // checks are built on that.
    Resource::ResMain::RegistLoadConfigToLuaHandler(
        [this](const std::string& name, const CommonLang::Str& text) {
          EXPECT_TRUE(text.IsNull()) << name;
          mAnnounced.push_back(name);
        });
    // Without the removal, a second Boot would leave two listeners and one load would count as two
    // notices. On the first Boot the token is still 0 and no listener of this fixture exists yet.
    Resource::ResMain::Instance().RemoveConfigLoadSuccessListener(mNoticeToken);
    mNotices = 0;
    // Besides counting, the listener notes whether Drop was already stored when the notice came,
    // which a check after the load could no longer tell.
    mNoticeToken = Resource::ResMain::Instance().AddConfigLoadSuccessListener([this] {
      ++mNotices;
      mDropAtNotice = ConfigMain::dropList != nullptr;
    });
    mRuntime = std::make_unique<Eng::Runtime>();
    // The types must be in the registry before the object is built, since ConfigMain is added
    // below by its name.
    RegisterResourcesComponents(mRuntime->Registry());
    CoroutineMgr::RegisterType(mRuntime->Registry());
    ConfigMain::RegisterType(mRuntime->Registry());
    Eng::Handle<Eng::SceneObject> object = mRuntime->CreateObject("Config");
    // The loader's coroutine runs under the key LoadConfig in this manager, so the manager is
    // added before ConfigMain.
    object->AddComponent<CoroutineMgr>();
    mMain = object->AddComponent("ConfigMain").Get();
    // A failed ASSERT returns from Boot alone. When that happens in SetUp, gtest skips the test
    // body; after a Boot called in a body, the body would carry on.
    ASSERT_NE(mMain, nullptr);
  }

  // The cast is unchecked and holds because Boot created mMain under the type name ConfigMain. The
  // reference is good until the next Boot or TearDown resets the runtime.
  ConfigMain& Main() { return *static_cast<ConfigMain*>(mMain); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) mRuntime->Step(kFrame);
  }

  // Compares whole lines, so the path Config/Json/Hero is not also counted for Config/Json/HeroLv,
  // and trailing spaces in a message matter.
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : mLog.Lines()) n += l == line ? 1 : 0;
    return n;
  }

  // Only `names` are registered.
  static void RegisterOnly(std::vector<std::string> names) {
    // HasLoadedConfig answering true keeps a table out of the queue, so the answer is inverted:
    // false for the wanted names, true for the rest. The names are captured by value because the
    // hook outlives this call. Their order here has no effect; the queue follows the registration
    // order.
    ConfigMain::HasLoadedConfig = [names](const std::string& name) {
      for (const std::string& n : names)
        if (n == name) return false;
      return true;
    };
  }

  // Declared before the runtime, so it is already capturing when SetUp boots and lasts until after
  // the runtime is gone. A second Boot does not clear it.
  Eng::LogCapture mLog;
  std::unique_ptr<Eng::Runtime> mRuntime;
  Eng::Component* mMain = nullptr;
  std::vector<std::string> mAnnounced;
  int64_t mNoticeToken = 0;
  int mNotices = 0;
  bool mDropAtNotice = false;
};

// The start makes the first request itself and each later frame makes one more, so 152 tables take
// 151 frames. The queue is emptied from its end: BattleMonster, registered last, goes first, and
// NewCensorWords, registered first, goes last.
TEST_F(ConfigLoaderTest, TablesGoOnePerFrameLastRegisteredFirst) {
  EXPECT_EQ(ConfigMain::instance, &Main());
  EXPECT_EQ(Main().LoadProgress(), 0);
  Main().StartLoadConfig();
  EXPECT_TRUE(ConfigMain::startLoad);
  EXPECT_EQ(Main().totalLoadCount, 152);
  EXPECT_EQ(mAnnounced, std::vector<std::string>{"BattleMonster"});
  // Progress is the share still waiting, in whole percent: 151 * 100 / 152 = 99 after the first
  // request. It runs down to 0 as the queue empties.
  EXPECT_EQ(Main().LoadProgress(), 99);
  for (int frame = 1; frame < 152; ++frame) {
    Step(1);
    ASSERT_EQ(mAnnounced.size(), static_cast<size_t>(frame + 1));
    // The notice comes on the frame of the last request, not a frame later.
    EXPECT_EQ(mNotices, frame == 151 ? 1 : 0);
  }
  EXPECT_EQ(std::vector<std::string>(mAnnounced.begin(), mAnnounced.begin() + 5),
            (std::vector<std::string>{"BattleMonster", "Language", "Stage", "VPGloryWayMonster", "Drop"}));
  EXPECT_EQ(std::vector<std::string>(mAnnounced.end() - 2, mAnnounced.end()),
            (std::vector<std::string>{"EquipSuccinct", "NewCensorWords"}));
  // Zero although loadCount is still 144, so progress follows the waiting requests and not the
  // tables that were stored.
  EXPECT_EQ(Main().LoadProgress(), 0);
  EXPECT_TRUE(ConfigMain::ready);
  EXPECT_TRUE(ConfigMain::IsConfigLoadSuccess());
  // Extra frames show that the finished load neither asks again nor repeats its notice, while its
  // coroutine key stays taken.
  Step(8);
  EXPECT_EQ(mAnnounced.size(), 152u);
  EXPECT_EQ(mNotices, 1);
  EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("LoadConfig"));
  // Tables without a file, or whose text failed, keep their count; the
  // eight that stored left it.
  EXPECT_EQ(Main().loadCount, 152 - 8);
  // The loaded texts stay in the asset loader after the tables are built, until ClearAssetLoader
  // releases them.
  EXPECT_GT(Main().AssetLoader()->LoadedObjCount(), 0);
  Main().ClearAssetLoader();
  EXPECT_EQ(Main().AssetLoader()->LoadedObjCount(), 0);
}

// The frame releases the texts through its port when the scripts report
// their load over (GameApp::SetLuaLoadOver).
TEST_F(ConfigLoaderTest, TheFramePortAnswersFromTheLoader) {
  InstallConfigPorts();
  // The pointer is held on purpose: the same port object must answer false before the load and
  // true after it, so it reads the loader's state on each call.
  const std::shared_ptr<IConfigPort> port = ConfigPort::Get();
  EXPECT_FALSE(port->ConfigReady());
  // HeroLv's text repeats a key and fails to store, yet the port reports ready below: ready means
  // the requests are done, not that each table was stored.
  RegisterOnly({"HeroLv", "Drop"});
  Main().StartLoadConfig();
  Step(4);
  EXPECT_TRUE(port->ConfigReady());
  ASSERT_GT(Main().AssetLoader()->LoadedObjCount(), 0);
  port->ClearConfigAssetLoader();
  EXPECT_EQ(Main().AssetLoader()->LoadedObjCount(), 0);
  UninstallConfigPorts();
  // With the ports uninstalled, a fresh Get still yields a port, and it answers false even though
  // the loader itself has finished.
  EXPECT_FALSE(ConfigPort::Get()->ConfigReady());
}

// Checks each way a delivered text can turn out: stored whole, list without map, both unset, or
// empty. Unset and empty must stay apart, since code reading the tables sees null in one case and
// a count of 0 in the other.
TEST_F(ConfigLoaderTest, DeliveredTextsFillListsAndMaps) {
  Main().StartLoadConfig();
  // 151 frames finish the requests; the rest are slack.
  Step(160);
  ASSERT_NE(ConfigMain::soundResDic, nullptr);
  EXPECT_EQ(ConfigMain::soundResDic->Count(), 2);  // "Click" and "click" are two keys
  EXPECT_TRUE(ConfigMain::soundResDic->ContainsKey(CommonLang::Str("click")));
  ASSERT_NE(ConfigMain::functionDic, nullptr);
  CommonLang::Ref<FunctionConfig> home;
  ASSERT_TRUE(ConfigMain::functionDic->TryGetValue(FunctionEnum::F_Home, home));
  EXPECT_EQ(home->Icon, "home");
  ASSERT_NE(ConfigMain::dropDicByDropBagID, nullptr);
  EXPECT_TRUE(ConfigMain::dropDicByDropBagID->ContainsKey(7));
  EXPECT_TRUE(ConfigMain::dropDicByDropBagID->ContainsKey(9));

  struct Case {
    const char* table;
    bool hasList;
    int listCount;
    bool hasDic;
    int dicCount;
  };
  // Unset is read as -1 so that it can't be mistaken for an empty table's 0. An empty array thus
  // gives 0 and 0, and a null text gives -1 and -1.
  const auto listOf = [](const auto& list) { return list ? list->Count() : -1; };
  const auto dicOf = [](const auto& dic) { return dic ? dic->Count() : -1; };
  const struct {
    Case c;
    int list;
    int dic;
  } cases[] = {
      {{"duplicate key: list, no map", true, 2, false, 0}, listOf(ConfigMain::heroLvList), dicOf(ConfigMain::heroLvDic)},
      {{"empty array", true, 0, true, 0}, listOf(ConfigMain::chestLvList), dicOf(ConfigMain::chestLvDic)},
      {{"null text", false, 0, false, 0}, listOf(ConfigMain::vipList), dicOf(ConfigMain::vipDic)},
      {{"row without its text key", true, 2, false, 0}, listOf(ConfigMain::mapEffectList),
       dicOf(ConfigMain::mapEffectDic)},
      {{"text that does not parse", false, 0, false, 0}, listOf(ConfigMain::errorList), dicOf(ConfigMain::errorDic)},
      {{"language table", true, 1, true, 1}, listOf(ConfigMain::languageList), dicOf(ConfigMain::languageDic)},
      {{"no file", false, 0, false, 0}, listOf(ConfigMain::heroList), dicOf(ConfigMain::heroDic)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.c.table);
    EXPECT_EQ(k.list, k.c.hasList ? k.c.listCount : -1);
    EXPECT_EQ(k.dic, k.c.hasDic ? k.c.dicCount : -1);
  }
  EXPECT_EQ(ConfigMain::languageList->operator[](0)->Value, "Start");
  // The two spaces at the end belong to the logged message, and Count needs an exact match. Hero
  // stands for the tables that have no file.
  EXPECT_EQ(Count("Error: LoadJsonAsync Error path = Config/Json/Hero  "), 1);
  // Local mode delivers inside the request, so the failures are the
  // request's: logged there, and the load goes on.
  for (const char* path : {"Config/Json/HeroLv", "Config/Json/MapEffect", "Config/Json/Error"})
    EXPECT_EQ(Count(std::string("Error: loadJson  Error path = ") + path), 1) << path;
  // The counter-check: a table that stored well leaves no error line.
  EXPECT_EQ(Count("Error: loadJson  Error path = Config/Json/Drop"), 0);
}

// The two hooks act at different points. HasLoadedConfig is asked while the queue is built, so
// Honour is never queued or announced. UseNativeConfigLoad is asked when a table's turn comes, so
// PlayerLv takes its place in the queue and is announced, but no native table is filled.
TEST_F(ConfigLoaderTest, ScriptLayerHooksHoldAndDeclineTables) {
  std::vector<std::string> asked;
  ConfigMain::HasLoadedConfig = [](const std::string& name) { return name == "Honour"; };
  ConfigMain::UseNativeConfigLoad = [&asked](const std::string& name) {
    asked.push_back(name);
    return name != "PlayerLv";
  };
  Main().StartLoadConfig();
  EXPECT_EQ(Main().totalLoadCount, 151);
  // 15000 / 151 is 99 in whole numbers.
  EXPECT_EQ(Main().LoadProgress(), 150 * 100 / 151);
  Step(150);
  EXPECT_EQ(mAnnounced.size(), 151u);  // the declined table still costs its frame
  EXPECT_EQ(std::count(mAnnounced.begin(), mAnnounced.end(), "Honour"), 0);
  EXPECT_EQ(std::count(mAnnounced.begin(), mAnnounced.end(), "PlayerLv"), 1);
  // UseNativeConfigLoad is asked once per queued table, in the order of the announcements.
  EXPECT_EQ(asked, mAnnounced);
  EXPECT_EQ(mNotices, 1);
  Step(8);
  EXPECT_EQ(ConfigMain::honourList, nullptr);
  EXPECT_EQ(ConfigMain::playerLvList, nullptr);
  EXPECT_EQ(ConfigMain::playerLvDic, nullptr);
  // The declined one left the count; the held one never entered it.
  EXPECT_EQ(Main().loadCount, 151 - 1 - 6);
}

// A queued task carries two names. filePath has the language suffix and picks the file, while
// fileName stays Language and is what the script hook hears, so scripts need not know the suffix.
TEST_F(ConfigLoaderTest, LanguageTableTakesTheSuffixInItsPathOnly) {
  struct Case {
    const char* suffix;
    const char* filePath;
    const char* first;
    int rows;
  };
  const Case cases[] = {{"CN", "LanguageCN", "Start", 1}, {"EN", "LanguageEN", "Begin", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    Boot(LoaderTestFolder());
    // The suffix goes into the path when the queue is built, so it has to be set before Load.
    Resource::ResMain::LanguageSuffix = c.suffix;
    RegisterOnly({"Language"});
    // Load only fills the queue; it is called alone here so the task can be inspected before a
    // request consumes it.
    Main().Load();
    ASSERT_EQ(Main().allLoadTask.size(), 1u);
    EXPECT_EQ(Main().allLoadTask[0].filePath, c.filePath);
    EXPECT_EQ(Main().allLoadTask[0].fileName, "Language");
    EXPECT_STREQ(Main().allLoadTask[0].type, "LanguageConfig");
    // StartLoadConfig fills the queue itself, so the inspected task and its count are taken back
    // first. Otherwise Language would be queued and announced twice.
    Main().allLoadTask.clear();
    Main().loadCount = 0;
    Main().StartLoadConfig();
    Step(3);
    EXPECT_EQ(mAnnounced, std::vector<std::string>{"Language"});
    ASSERT_NE(ConfigMain::languageList, nullptr);
    // The row counts differ per language, so a table left from the CN round would fail the EN
    // round.
    EXPECT_EQ(ConfigMain::languageList->Count(), c.rows);
    EXPECT_EQ(ConfigMain::languageList->operator[](0)->Value, c.first);
  }
}

// With an empty queue there is no last request to trigger the notice, and ready stays false.
// Progress must still answer 0 with a total of 0, where the percentage has nothing to divide by.
TEST_F(ConfigLoaderTest, NothingRegisteredSendsNoNotice) {
  ConfigMain::HasLoadedConfig = [](const std::string&) { return true; };
  Main().StartLoadConfig();
  Step(4);
  EXPECT_TRUE(mAnnounced.empty());
  EXPECT_FALSE(ConfigMain::ready);
  EXPECT_FALSE(ConfigMain::IsConfigLoadSuccess());
  EXPECT_EQ(mNotices, 0);
  EXPECT_EQ(Main().LoadProgress(), 0);
  EXPECT_EQ(Main().totalLoadCount, 0);
  EXPECT_EQ(Main().loadCount, 0);
}

// The shortest load: its first request is also its last, so the notice and ready both come before
// StartLoadConfig returns.
TEST_F(ConfigLoaderTest, OneTableEndsReady) {
  RegisterOnly({"Drop"});
  Main().StartLoadConfig();
  // The notice follows the request, inside the start; local mode has
  // delivered the text by then.
  EXPECT_EQ(mNotices, 1);
  EXPECT_TRUE(mDropAtNotice);
  EXPECT_TRUE(ConfigMain::ready);
  Step(4);
  EXPECT_TRUE(ConfigMain::ready);  // the first frame does not clear it
  EXPECT_EQ(mNotices, 1);
  ASSERT_NE(ConfigMain::dropDicByDropBagID, nullptr);
  EXPECT_EQ(ConfigMain::dropDicByDropBagID->Count(), 2);
  EXPECT_EQ(Main().loadCount, 0);
}

TEST_F(ConfigLoaderTest, AnImmediateDeliveryThatFailsIsLoggedAndTheLoadGoesOn) {
  RegisterOnly({"Error", "Drop"});
  Main().StartLoadConfig();
  Step(1);
  // Drop is registered after Error and so goes first. Error is then the last request, and its
  // failure doesn't hold back the notice.
  EXPECT_EQ(mAnnounced, (std::vector<std::string>{"Drop", "Error"}));
  EXPECT_EQ(Count("Error: loadJson  Error path = Config/Json/Error"), 1);
  EXPECT_EQ(ConfigMain::errorList, nullptr);
  EXPECT_EQ(mNotices, 1);
  EXPECT_EQ(Main().loadCount, 1);  // Error's failed text keeps its count
  EXPECT_NE(ConfigMain::dropList, nullptr);
}

// Constant is a single object rather than a table of rows and has its own entry, StartGameLoading,
// which calls back once the record is in place.
TEST_F(ConfigLoaderTest, ConstantIsReadIntoOneRecord) {
  int finished = 0;
  Main().StartGameLoading([&finished] { ++finished; });
  Step(3);
  EXPECT_EQ(finished, 1);
  ASSERT_NE(ConfigMain::constant, nullptr);
  EXPECT_EQ(ConfigMain::constant->HeroNum, 5);
  EXPECT_EQ(ConfigMain::constant->PetNum, 3);
  EXPECT_EQ(Main().loadCount, 0);
  EXPECT_TRUE(mAnnounced.empty());  // no script hook for Constant
}

// A number field given a text fails the binding. The callback must not run then, since the caller
// would go on without a constant record.
TEST_F(ConfigLoaderTest, ConstantThatDoesNotBindIsLoggedAndLeftUnset) {
  const CommonLang::testing::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Config" / "Json");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // Boot and the load read it.
  std::ofstream(dir.Path() / "Config" / "Json" / "Constant.json") << R"({"HeroNum": "five"})";
  Boot(dir.Path());
  int finished = 0;
  Main().StartGameLoading([&finished] { ++finished; });
  Step(3);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(ConfigMain::constant, nullptr);
  // The failed record keeps its count, as a failed table does.
  EXPECT_EQ(Main().loadCount, 1);
  const std::vector<std::string> lines = mLog.Lines();
  const auto at = std::find(lines.begin(), lines.end(), "Error: loadJson  Error path = Config/Json/Constant");
  ASSERT_NE(at, lines.end());
  // The reason is logged on the line right after the path, so there must be a next line before it
  // is read. It names the field that did not bind.
  ASSERT_NE(at + 1, lines.end());
  EXPECT_NE((at + 1)->find("HeroNum"), std::string::npos) << *(at + 1);
}

// Runs the folder's real entry script in a Lua state and lets it install the hooks that other
// tests set from C++. The load then has to come out as in the hook test: 151 tables queued, Honour
// and PlayerLv unset.
TEST_F(ConfigLoaderTest, TheScriptEntryInstallsTheHooks) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterGameUtilsLuaTypes(registry);  // ConfigTools
  RegisterConfigLuaTypes(registry);
  // The module lookup finds nothing, so the script is read from the file below and run as a chunk.
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());
  std::ifstream file(LoaderTestFolder() / "LuaScripts" / "Main" / "Main.lua");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty());
  state.DoString(script, "Main/Main");
  Main().StartLoadConfig();
  Step(155);
  EXPECT_EQ(Main().totalLoadCount, 151);
  // The script's own announced list takes the place of mAnnounced. IsConfigLoadSuccess is a
  // function in C++ but reads as a plain value in Lua.
  const auto result = state.DoString(
      "return #announced .. ' ' .. announced[1] .. ' ' .. announced[#announced] .. ' ' .. "
      "tostring(ConfigMain.IsConfigLoadSuccess) .. ' ' .. tostring(ConfigMain.ready)",
      "check");
  EXPECT_EQ(state.ToText(result.at(0)), "151 BattleMonster NewCensorWords true true");
  EXPECT_EQ(ConfigMain::honourList, nullptr);
  EXPECT_EQ(ConfigMain::playerLvList, nullptr);
  EXPECT_NE(ConfigMain::dropList, nullptr);
  // The hooks let go of the state's functions before it closes.
  ConfigMain::HasLoadedConfig = nullptr;
  // TearDown would be too late for this, because the state is a local and closes when the body
  // ends.
  ConfigMain::UseNativeConfigLoad = nullptr;
  Resource::ResMain::LoadConfigToLuaHandler = nullptr;
  ForgetConfigToolsScriptHooks();  // the entry script's slots, too
}

}  // namespace
