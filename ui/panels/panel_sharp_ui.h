#pragma once

// PanelSharpUI: the splash shown while the version and bundle update
// checks what to do. It starts the update on its first frame, fades in,
// and then, by the step the update has reached: allows loading and waits
// for the fast load (Finish, reached at once or within a 2 s hold), or
// hands over to the first installation (InstallFirst) or to the progress
// panel (any other step). It fades out before handing over and destroys
// itself at the end. The sequence runs under the routine key
// "PanelSharpUI" (not saved).
//
// Threading: main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "resources/game_res_uploading.h"

namespace Platform::Engine {
class CanvasGroup;
class Text;
}  // namespace Platform::Engine

class PanelSharpUI : public Platform::Engine::Behaviour {
 public:
  using UploadingStep = GameResUploading::UploadingStep;

  static constexpr std::string_view kTemplate = "Prefabs/PanelSharp";
  static constexpr std::string_view kRoutineKey = "PanelSharpUI";
  static constexpr float kHold = 0.6f;
  static constexpr float kFinishHold = 2.0f;
  static constexpr float kFadeStep = 0.04f;
  static constexpr float kFadeWait = 0.03f;

  // Runs once, when the splash is fully shown; cleared with the splash.
  static inline std::function<void()> SharpFullAction;
  static inline bool IsShow = false;

  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  float alpha = 0;
  float waitTime = 0;
  Platform::Engine::Handle<Platform::Engine::Text> textTitle;
  Platform::Engine::Handle<Platform::Engine::Text> textInfo;
  UploadingStep step = UploadingStep::None;

  // Logs and creates the splash; empty when the template cannot be built.
  static Platform::Engine::Handle<PanelSharpUI> Show();
  // The update's step handler: logs the step's name and keeps the step.
  void UploadingStepChanged(UploadingStep newStep);
  // The step's name as the log writes it ("Finish").
  static std::string StepName(UploadingStep step);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUp();
};
