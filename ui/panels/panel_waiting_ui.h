#pragma once

// PanelWaitingUI: the busy overlay, made once and then shown and hidden.
// While shown its label runs through one, two, three and no dots every
// 0.5 s under the routine key "PanelWaitingUI" (not saved).
//
// Threading: main thread only.

#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "game_utils/string_builder_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class Text;
}

class PanelWaitingUI : public Platform::Engine::Behaviour {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/PanelWaiting";
  static constexpr std::string_view kRoutineKey = "PanelWaitingUI";
  static constexpr int32_t kTitleText = 8;
  static constexpr int32_t kMaxDots = 3;

  static inline Platform::Engine::Handle<PanelWaitingUI> instance;

  Platform::Engine::Handle<Platform::Engine::Text> Text;
  CommonLang::Str title;
  float wait = 0.5f;
  StringBuilder sb;
  int32_t count = 0;
  bool play = true;

  // Makes the overlay when there is none, draws it over its siblings,
  // shows it and starts the dots unless they run.
  static Platform::Engine::Handle<PanelWaitingUI> Create();
  // Hides the overlay and stops the dots; nothing without one.
  static void Close();

 protected:
  void OnDestroy() override;

 private:
  void SetUp();
  Platform::Engine::Routine Dots();
};
