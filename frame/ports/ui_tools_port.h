#pragma once

// UIToolsPort: the UI tools that the frame calls (the common query
// dialog, the upgrade panel). The UI subsystem installs the real tools
// with UIToolsPort::Install; until then (and after UIToolsPort::Reset) the
// default stands for a client without a UI: the dialog is not shown and
// none of its actions run, and no upgrade panel is installed.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/str.h"

// The extra data of a common query (a general helper's record).
class CommonQueryExtraData;
// The parameter of an upgrade pop-up (frame/all_to_oneself_tasks.h).
class AGameUpgradeParam;

class IUIToolsPort {
 public:
  virtual ~IUIToolsPort() = default;
  // UITools::ShowQuery: opens the form "UI_CommonQuery" with a mask and
  // hands it the content, both actions (with a cancel action the close
  // button runs it), the title, the button type, the two button texts
  // (null: the form's own), the hide-close flag and the extra data.
  virtual void ShowQuery(const CommonLang::Str& content, std::function<void()> confirmCallback,
                         std::function<void()> cancelCallback, const CommonLang::Str& title,
                         int32_t showBtnType, const CommonLang::Str& confirmBtnTxt,
                         const CommonLang::Str& cancelBtnTxt, bool hideClose,
                         std::shared_ptr<CommonQueryExtraData> extraData) = 0;
  // True when the script layer installed UITools::ShowUpgradePanel.
  virtual bool HasShowUpgradePanel() const { return false; }
  // UITools::ShowUpgradePanel: opens the upgrade panel for `param`'s kind;
  // the panel ends the pop-up task through param->PlayFinish(). Nothing
  // while no panel is installed.
  virtual void ShowUpgradePanel(std::shared_ptr<AGameUpgradeParam> /*param*/) {}
};

class UIToolsPort {
 public:
  // The installed tools, or the default.
  static std::shared_ptr<IUIToolsPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<IUIToolsPort> port);
  static void Reset() { Install(nullptr); }
};
