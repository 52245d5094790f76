#pragma once

// PanelPermissionDesc: the consent dialog's detail page, one at a time
// (`panelDesc`); a new page replaces the one shown. Its buttons call
// Choice, which reports the choice and closes the page; the close button
// closes it without one.
//
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Platform::Engine

class PanelPermissionDesc : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/UI_PermissionDesc";
  // The content grows by this much below the text.
  static constexpr float kContentMargin = 500;

  static inline bool IsShow = false;
  static inline Platform::Engine::Handle<PanelPermissionDesc> panelDesc;

  std::function<void(bool)> onPlayerChoice;
  int32_t titleId = 0;
  int32_t textId = 0;
  Platform::Engine::Handle<Platform::Engine::Button> closeBtn;
  Platform::Engine::Handle<Platform::Engine::Text> descText;
  Platform::Engine::Handle<Platform::Engine::Text> titleText;
  Platform::Engine::Handle<Platform::Engine::Text> titleTextBack;
  Platform::Engine::Handle<Platform::Engine::RectTransform> contentRect;

  static Platform::Engine::Handle<PanelPermissionDesc> Show(int32_t titleId, int32_t textID,
                                                            std::function<void(bool)> onPlayerChoice);
  // Destroys the page shown, if any, and forgets it.
  static void DestroyPanelDesc();
  void Choice(bool agreeChoice);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUp();
};
