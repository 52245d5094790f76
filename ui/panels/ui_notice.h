#pragma once

// UINotice: the one-button notice. Its close button destroys it, then runs
// the action given, if any.
//
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class Text;
}  // namespace Platform::Engine

class UINotice : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/UI_Notice";

  Platform::Engine::Handle<Platform::Engine::Text> titleText;
  Platform::Engine::Handle<Platform::Engine::Text> titleTextBack;
  Platform::Engine::Handle<Platform::Engine::Text> descText;
  Platform::Engine::Handle<Platform::Engine::Button> closeBtn;

  static Platform::Engine::Handle<UINotice> Show(const CommonLang::Str& title, const CommonLang::Str& desc,
                                                 std::function<void()> commitAction);

 protected:
  void Start() override;

 private:
  std::function<void()> mCommitAction;
};
