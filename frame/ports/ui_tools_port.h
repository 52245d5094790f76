#pragma once

// UIToolsPort: the UI tools that the frame calls (the common query
// dialog). The UI subsystem installs the real tools with
// UIToolsPort::Install; until then (and after UIToolsPort::Reset) the
// default stands for a client without a UI: the dialog is not shown and
// none of its actions run.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/str.h"

// The extra data of a common query (a general helper's record).
class CommonQueryExtraData;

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
};

class UIToolsPort {
 public:
  // The installed tools, or the default.
  static std::shared_ptr<IUIToolsPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<IUIToolsPort> port);
  static void Reset() { Install(nullptr); }
};
