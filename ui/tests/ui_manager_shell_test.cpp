#include "ui/manager/ui_manager_shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

// Hears the panel calls the shell passes on.
class ShellTestPanels final : public IUiShell {
 public:
  // Each call becomes one line in a shared list, so the order across different methods can be
  // compared as well as the arguments.
  void CreatePanelUploading(std::string_view name) override { calls.push_back("create " + std::string(name)); }
  void ShowPanelUploading(const CommonLang::Str& path, bool, bool) override { calls.push_back("show " + path.str()); }
  bool HasPanelUploading() const override { return true; }
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str&, bool) override {
    calls.push_back("progress " + std::to_string(progress));
  }
  void DestroyPanelUploading() override { calls.push_back("destroy"); }
  void CreatePanelWaitingUI() override { calls.push_back("wait"); }
  void ClosePanelWaitingUI() override { calls.push_back("unwait"); }
  std::vector<std::string> calls;
};

TEST(UIManagerShellTest, FormCallsReachTheRunningManager) {
  UiTestSupport::UIManagerWorld w;
  UIManagerShell shell;
  w.manager->ShowForm("UI_MainPanel");
  w.manager->ShowForm("UI_FullScreen");
  // Shown forms enter the open list at the next pass, which is what the main-UI check needs to
  // see.
  w.Pass();
  EXPECT_FALSE(shell.OnpenOnelyMainUI());
  shell.StartReload();
  EXPECT_TRUE(w.manager->PauseUpdate);
  shell.ReloadSuccess();
  EXPECT_FALSE(w.manager->PauseUpdate);
  shell.CloseAllUIByExcludeMainUI(false);
  w.Pass();
  EXPECT_TRUE(w.manager->CheckUIOpen("UI_MainPanel"));
  EXPECT_FALSE(w.manager->CheckUIOpen("UI_FullScreen"));
  EXPECT_TRUE(shell.OnpenOnelyMainUI());
}

TEST(UIManagerShellTest, WithoutAManagerItIsAShellWithoutFormsAndPanelsPassOn) {
  const auto panels = std::make_shared<ShellTestPanels>();
  UIManagerShell shell(panels);
  Platform::Engine::Runtime runtime;  // no UIManager in it
  EXPECT_TRUE(shell.OnpenOnelyMainUI());
  shell.CloseAllUIByExcludeMainUI(true);
  shell.StartReload();
  shell.ReloadSuccess();
  // Existing() looks without creating, unlike Instance(), so the check itself cannot make a
  // manager.
  EXPECT_EQ(UIManager::Existing(), nullptr) << "asking made none";
  shell.CreatePanelUploading("Loading");
  shell.ShowPanelUploading(CommonLang::Str("Image/UIBg/Login_Bg"), false, false);
  shell.SetPanelUploadingProgress(40, CommonLang::Str(), false);
  EXPECT_TRUE(shell.HasPanelUploading());
  shell.DestroyPanelUploading();
  shell.CreatePanelWaitingUI();
  shell.ClosePanelWaitingUI();
  EXPECT_EQ(panels->calls, (std::vector<std::string>{"create Loading", "show Image/UIBg/Login_Bg", "progress 40",
                                                     "destroy", "wait", "unwait"}));
}

}  // namespace
