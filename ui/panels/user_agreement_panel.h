#pragma once

// UserAgreementPanel: the agreement text with a tick box. Its scroller
// opens over 7 s; only then can the clause and privacy buttons be used and
// the tip shows. Confirming without the tick shows a warning tip; the
// other handlers have nothing to do yet.
//
// Threading: main thread only.

#include <string_view>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class Image;
class RectTransform;
class Scrollbar;
class Text;
class Toggle;
}  // namespace Platform::Engine

class UserAgreementPanel : public UIBase {
 public:
  static constexpr int32_t kDescText = 70531;
  static constexpr int32_t kNoTickText = 70571;
  static constexpr float kOpenTime = 7.0f;
  static constexpr float kOpenWidth = 965;
  static constexpr float kOpenHeight = 510;

  Platform::Engine::Handle<Platform::Engine::Toggle> agreeToggle;
  Platform::Engine::Handle<Platform::Engine::Button> detailBtn;
  Platform::Engine::Handle<Platform::Engine::Button> clauseBtn;
  Platform::Engine::Handle<Platform::Engine::Button> privacyBtn;
  Platform::Engine::Handle<Platform::Engine::Text> desc;
  Platform::Engine::Handle<Platform::Engine::Image> select;
  Platform::Engine::Handle<Platform::Engine::Component> bar;
  Platform::Engine::Handle<Platform::Engine::RectTransform> scroller;
  Platform::Engine::Handle<Platform::Engine::Text> tipTxt;
  float height = 0;

  void OnConfirm();
  void OnDetail() {}
  void OnClause() {}
  void OnPrivacy() {}

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  bool mBound = false;
};
