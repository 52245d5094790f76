#pragma once

// UIManagerShell: the frame's UI shell with the form manager behind its
// form calls. The open-only-main test, the close of every form but the
// main ones and the reload brackets go to the running UIManager (with
// none, they act as a shell without forms); the start-up panels go to
// `panels`.
//
// Threading: main thread only, as the shell's callers.

#include <memory>

#include "frame/ports/ui_shell_port.h"

class UIManagerShell final : public IUiShell {
 public:
  // Null `panels`: a shell without panels.
  explicit UIManagerShell(std::shared_ptr<IUiShell> panels = nullptr);

  void CreatePanelUploading(std::string_view name) override { mPanels->CreatePanelUploading(name); }
  void ShowPanelUploading(const CommonLang::Str& spPath, bool isLocalRes, bool showNotice) override {
    mPanels->ShowPanelUploading(spPath, isLocalRes, showNotice);
  }
  bool HasPanelUploading() const override { return mPanels->HasPanelUploading(); }
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str& desc, bool isDot) override {
    mPanels->SetPanelUploadingProgress(progress, desc, isDot);
  }
  void DestroyPanelUploading() override { mPanels->DestroyPanelUploading(); }
  void CreatePanelWaitingUI() override { mPanels->CreatePanelWaitingUI(); }
  void ClosePanelWaitingUI() override { mPanels->ClosePanelWaitingUI(); }

  bool OnpenOnelyMainUI() const override;
  void CloseAllUIByExcludeMainUI(bool resetMainBottom) override;
  void StartReload() override;
  void ReloadSuccess() override;

 private:
  std::shared_ptr<IUiShell> mPanels;
};
