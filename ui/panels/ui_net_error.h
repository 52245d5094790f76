#pragma once

// UINetError: the two-button dialog the update and the permission request
// show on errors. A button shows only with a label; a press runs its
// action and then closes the dialog. The close button, when shown, closes
// it without any action.
//
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class UINetError : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view kTemplate = "QueryTip/QueryTip";

  static Platform::Engine::Handle<UINetError> Show(const CommonLang::Str& title, const CommonLang::Str& desc,
                                                   const CommonLang::Str& strCommitBtn,
                                                   const CommonLang::Str& strCancelBtn,
                                                   std::function<void()> commitAction,
                                                   std::function<void()> cancelAction, bool showClose);
};
