// The config loader over bundles, where texts arrive frames after their
// request: the notice comes before them, and a delivery that fails is the
// resource layer's to log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_main.h"
#include "frame/coroutine_mgr.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"
#include "resources/res_main.h"
#include "resources/resources_components.h"
#include "resources/tests/resource_stack_fixture.h"

namespace {

class ConfigLoaderBundleTest : public ResourceStackTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ConfigMain::TEST_ResetLoader();
    ClearTables();
    Platform::Assets::BundleBuilder builder;
    builder.AddText(ResourceStackTest::AssetPathOf("Config/Json/Drop", "json"), R"([{"DropBagID": 4}])")
        .AddText(ResourceStackTest::AssetPathOf("Config/Json/HeroLv", "json"), R"([{"ID": 1}, {"ID": 1}])");
    AddBundle("config.ab", builder);
    AddAsset(ResourceStackTest::AssetPathOf("Config/Json/Drop", "json"), "config.ab");
    AddAsset(ResourceStackTest::AssetPathOf("Config/Json/HeroLv", "json"), "config.ab");
    Install();
    RegisterResourcesComponents(mRuntime->Registry());
    CoroutineMgr::RegisterType(mRuntime->Registry());
    ConfigMain::RegisterType(mRuntime->Registry());
    auto object = mRuntime->CreateObject("Config");
    object->AddComponent<CoroutineMgr>();
    mMain = object->AddComponent<ConfigMain>().Get();
    mNoticeToken = Resource::ResMain::Instance().AddConfigLoadSuccessListener([this] {
      ++mNotices;
      mHeroLvAtNotice = ConfigMain::heroLvList != nullptr;
    });
  }

  void TearDown() override {
    Resource::ResMain::Instance().RemoveConfigLoadSuccessListener(mNoticeToken);
    ConfigMain::TEST_ResetLoader();
    ClearTables();
    Fixture::TearDown();
  }

  static void ClearTables() {
    ConfigMain::dropList = nullptr;
    ConfigMain::dropDicByDropBagID = nullptr;
    ConfigMain::heroLvList = nullptr;
    ConfigMain::heroLvDic = nullptr;
  }

  Platform::Engine::LogCapture mLog;
  ConfigMain* mMain = nullptr;
  int64_t mNoticeToken = 0;
  int mNotices = 0;
  bool mHeroLvAtNotice = true;
};

TEST_F(ConfigLoaderBundleTest, TextsArrivingAfterTheNoticeAreStillStored) {
  ConfigMain::HasLoadedConfig = [](const std::string& name) { return name != "Drop" && name != "HeroLv"; };
  mMain->StartLoadConfig();
  EXPECT_EQ(mNotices, 0);
  Step(1);  // HeroLv, the last, is requested: the notice, before any text
  EXPECT_EQ(mNotices, 1);
  EXPECT_FALSE(mHeroLvAtNotice);
  Step(10);
  EXPECT_EQ(mNotices, 1);
  ASSERT_NE(ConfigMain::dropDicByDropBagID, nullptr);
  EXPECT_TRUE(ConfigMain::dropDicByDropBagID->ContainsKey(4));
  // Two rows of one key: the list is stored, the map is not, and the error
  // is logged by the resource layer rather than the loader.
  ASSERT_NE(ConfigMain::heroLvList, nullptr);
  EXPECT_EQ(ConfigMain::heroLvList->Count(), 2);
  EXPECT_EQ(ConfigMain::heroLvDic, nullptr);
  int exceptions = 0;
  for (const Platform::Engine::LogEntry& entry : mLog.Entries()) {
    EXPECT_EQ(entry.text.find("loadJson  Error path"), std::string::npos) << entry.text;
    if (entry.type == Platform::Engine::LogType::Exception &&
        entry.text.find("same key") != std::string::npos)
      ++exceptions;
  }
  EXPECT_EQ(exceptions, 1);
  EXPECT_EQ(mMain->loadCount, 1);  // HeroLv's count stays
}

}  // namespace
