// The resource boot's language: the suffixes, the start-up choice, and a
// change of language from its stored preference through the reload and
// the listeners to the return to login, whose end closes the overlay.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/ports/ui_shell_port.h"
#include "net/net_helper.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "resources/language_type.h"
#include "resources/ports/local_tables_port.h"
#include "resources/res_main.h"

namespace {

using CommonLang::Str;
using Resource::LanguageType;
using Resource::ResMain;

// Every call of the overlay, the tables and the listeners, in order.
using RmlTrace = std::vector<std::string>;

class RmlShell final : public IUiShell {
 public:
  explicit RmlShell(RmlTrace& trace) : mTrace(trace) {}
  void CreatePanelUploading(std::string_view) override {}
  void ShowPanelUploading(const Str&, bool, bool) override {}
  bool HasPanelUploading() const override { return false; }
  void SetPanelUploadingProgress(int32_t, const Str&, bool) override {}
  void DestroyPanelUploading() override {}
  void CreatePanelWaitingUI() override { mTrace.push_back("waiting open"); }
  void ClosePanelWaitingUI() override { mTrace.push_back("waiting close"); }

 private:
  RmlTrace& mTrace;
};

// Records each load with the suffix in force.
class RmlTables final : public Resource::ILocalTables {
 public:
  explicit RmlTables(RmlTrace& trace) : mTrace(trace) {}
  void LoadLocalConfig() override { mTrace.push_back("load " + ResMain::LanguageSuffix); }

 private:
  RmlTrace& mTrace;
};

class ResMainLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldPreferences = Platform::Device::InstallPreferences(preferences);
    Resource::LocalTablesPort::Install(std::make_shared<RmlTables>(trace));
    SetUiShell(std::make_shared<RmlShell>(trace));
    Reset();
  }
  void TearDown() override {
    Reset();
    ResetUiShell();
    Resource::LocalTablesPort::Install(nullptr);
    Platform::Device::InstallPreferences(mOldPreferences);
  }
  static void Reset() {
    ResMain::ClearChangeLanguageListeners();
    ResMain::LanguageSuffix = "CN";
    ResMain::Instance().language = LanguageType::CN;
    GameApp::InGame = false;
    GameApp::IsQuit = false;  // the made GameApp quits with the test's runtime
    NetHelper::ResetForTests();
  }

  RmlTrace trace;
  std::shared_ptr<Platform::Device::Preferences> preferences{Platform::Device::NewMemoryPreferences()};

 private:
  std::shared_ptr<Platform::Device::Preferences> mOldPreferences;
};

TEST_F(ResMainLanguageTest, SuffixesAndNames) {
  const struct {
    int32_t value;
    const char* suffix;
    const char* name;
  } cases[] = {{0, "CN", "CN"}, {1, "CN-HK", "CN_HK"}, {2, "EN", "EN"}, {3, "", "3"}, {-1, "", "-1"}};
  for (const auto& c : cases) {
    const auto type = static_cast<LanguageType>(c.value);
    EXPECT_EQ(ResMain::Instance().ParseSuffix(type), c.suffix) << c.value;
    EXPECT_EQ(Resource::LanguageTypeName(type), c.name) << c.value;
  }
}

TEST_F(ResMainLanguageTest, StartUpTakesTheSettingsTextAndLoadsOnce) {
  ResMain::Instance().InitLanguage("cn_hk");
  EXPECT_EQ(ResMain::Instance().GetLanguageType(), LanguageType::CN_HK);
  EXPECT_EQ(trace, RmlTrace{"load CN-HK"});
  EXPECT_FALSE(preferences->HasKey("Language")) << "start-up stores nothing";
}

TEST_F(ResMainLanguageTest, SettingTheSameLanguageOnlyStoresIt) {
  int told = 0;
  ResMain::AddChangeLanguageListener([&told] { ++told; });
  GameApp::InGame = true;
  ResMain::Instance().SetLanguageType(LanguageType::CN);
  EXPECT_EQ(preferences->GetString("Language"), "CN");
  EXPECT_EQ(trace, RmlTrace{});
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(GameApp::InGame) << "no return to login";
}

TEST_F(ResMainLanguageTest, ANewLanguageReloadsTellsAndReturnsToLoginClosingTheOverlay) {
  Platform::Engine::Runtime runtime;
  RegisterFrameComponents(runtime.Registry());
  ResMain::AddChangeLanguageListener([this] { trace.push_back("first"); });
  const int64_t removed = ResMain::AddChangeLanguageListener([this] { trace.push_back("removed"); });
  ResMain::AddChangeLanguageListener([] { throw std::runtime_error("listener fault"); });
  ResMain::AddChangeLanguageListener([this] { trace.push_back("last"); });
  ResMain::RemoveChangeLanguageListener(removed);
  GameApp::InGame = true;

  Platform::Engine::LogCapture log;
  ResMain::Instance().SetLanguageType(LanguageType::EN);
  EXPECT_EQ(preferences->GetString("Language"), "EN");
  EXPECT_EQ(ResMain::LanguageSuffix, "EN");
  EXPECT_EQ(ResMain::Instance().GetLanguageType(), LanguageType::EN);
  EXPECT_FALSE(GameApp::InGame);
  EXPECT_EQ(trace, (RmlTrace{"waiting open", "load EN", "first", "last"}));
  std::vector<std::string> faults;
  for (const auto& e : log.Entries())
    if (e.type == Platform::Engine::LogType::Exception) faults.push_back(e.text);
  EXPECT_EQ(faults, std::vector<std::string>{"listener fault"});

  for (int frame = 0; frame < 20 && trace.back() != "waiting close"; ++frame) runtime.Step(1.0f / 30);
  EXPECT_EQ(trace.back(), "waiting close") << "the login panel was shown again";
  EXPECT_FALSE(NetHelper::Instance().isToLoginView);
}

}  // namespace
