#pragma once

// PanelUploading: the full-screen progress panel of the update and of the
// loading tasks: a bar from 0 to 100 and a description followed by the
// percentage. `instance` is the panel made last. Its picture is the login
// renderer's, bound under the tag "PanelUploading" while the panel lives.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "base/lang/str.h"
#include "game_utils/string_builder_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Image;
class Slider;
class Text;
class Tween;
}  // namespace Platform::Engine

class AssetLoader;
class PanelProvide;

class PanelUploading : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/PanelLoading";
  static constexpr std::string_view kRenderTag = "PanelUploading";
  static constexpr float kSliderTime = 0.033f;
  static constexpr int32_t kMaxProgress = 100;

  static inline Platform::Engine::Handle<PanelUploading> instance;

  Platform::Engine::Handle<Platform::Engine::Image> bg;
  Platform::Engine::Handle<Platform::Engine::Image> logo;
  Platform::Engine::Handle<Platform::Engine::Image> loginRawImg;
  Platform::Engine::Handle<Platform::Engine::Slider> slider;
  Platform::Engine::Handle<Platform::Engine::Text> textProgress;
  Platform::Engine::Handle<Platform::Engine::Text> textDesc;
  Platform::Engine::Handle<Platform::Engine::Text> textPoint;
  Platform::Engine::Handle<PanelProvide> panelProvide;
  StringBuilder sb;
  std::shared_ptr<AssetLoader> assetLoader;

  // Loads the template over a frame, then makes the panel, applies the
  // notch scale and calls `callback` with it. `bgSprite` is not used.
  static void ShowPanelUploadingUI(std::string_view bgSprite,
                                   std::function<void(Platform::Engine::Handle<PanelUploading>)> callback);
  // Makes the panel at once, in place of `instance` (destroyed); `bgName`
  // is not used.
  static Platform::Engine::Handle<PanelUploading> CreatePanelUploading(std::string_view bgName);
  static void ClosePanelUploadingUI(Platform::Engine::Handle<PanelUploading> panel);
  // Destroys `instance`, if any, and forgets it.
  static void Destroy();

  // Resets the panel for a new task (the sprite is not shown).
  void Show(const std::string& sprite, bool showNotice);
  // Loads the background `spPath` (built-in when `isLocalRes`, else through
  // the panel's own loader), then Show.
  void Show(const CommonLang::Str& spPath, bool isLocalRes, bool showNotice);
  // A negative progress changes nothing; else, capped at 100, the bar
  // moves to it and the description reads desc + " (" + progress + "%)".
  // `isDot` is not used.
  void SetProgress(int32_t progress, const CommonLang::Str& desc, bool isDot);
  // Multiplies the renderer picture's scale by the notch scale.
  void ApplyNotchScale();

 protected:
  void OnDestroy() override;

 private:
  void SetUp();
  void FindTexts();

  std::shared_ptr<Platform::Engine::Tween> mSliderTween;
};
