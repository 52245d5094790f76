#pragma once

// PanelProvide: the age-limit strip under the start-up panels; its button
// opens the age-limit notice.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class Text;
}  // namespace Platform::Engine

class PanelProvide : public Platform::Engine::Behaviour {
 public:
  static constexpr int32_t kFcmText = 303;
  static constexpr int32_t kCpText = 304;
  static constexpr int32_t kNoticeTitle = 701;
  static constexpr int32_t kNoticeText = 702;

  Platform::Engine::Handle<Platform::Engine::Button> btnAgeLimit;
  Platform::Engine::Handle<Platform::Engine::Text> textFcm;
  Platform::Engine::Handle<Platform::Engine::Text> textCp;

  static void ShowAgeLimit();

 protected:
  void Start() override;
};
