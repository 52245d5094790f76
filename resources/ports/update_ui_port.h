#pragma once

// UpdateUiPort: the user interface the version update and the first load
// reach above the resource layer: the network-error dialog (title, text,
// two labelled buttons, each running its action and closing the dialog)
// and the form opener. The presentation layer installs the real ones; the
// default shows nothing and opens nothing, so a headless run waits where a
// player would have to answer.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "base/lang/str.h"
#include "resources/ports/installed_slot.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"

namespace Resource {

class IUpdateUi {
 public:
  using FormShown = std::function<void(Platform::Engine::Handle<Platform::Engine::SceneObject> form)>;

  virtual ~IUpdateUi() = default;
  // UINetError::Show.
  virtual void ShowNetError(const CommonLang::Str& /*title*/, const CommonLang::Str& /*content*/,
                            const CommonLang::Str& /*okText*/, std::function<void()> /*okAction*/,
                            const CommonLang::Str& /*cancelText*/, std::function<void()> /*cancelAction*/,
                            bool /*showClose*/) {}
  // UIManager::ShowForm: opens the form `key`; `onShown` gets its object
  // once it is shown, `onAnimationFinished` when its opening animation ends.
  virtual void ShowForm(const std::string& /*key*/, bool /*mask*/, FormShown /*onShown*/,
                        std::function<void()> /*onAnimationFinished*/) {}
  // UIManager::CloseForm.
  virtual void CloseForm(const std::string& /*key*/) {}
};

class UpdateUiPort : public InstalledSlot<IUpdateUi> {};

}  // namespace Resource
