#pragma once

// Animation_Zoom: a grow-then-shrink scale pulse of its object, with an
// optional fade of a canvas group alongside. The pulse is two scale
// tweens: `zoomTween` from `magnifyStart` to `magnifyEnd`, then, when it
// completes, one to `shrinkEnd` that is not kept (nothing stops it but
// the object's end). Every tween uses the library's default ease.
//
// Params: every editor value by its field name; "canvasGroup" is the path
// of the object carrying the group, below this one ("" for this object).
// A template's `autoPlay` plays when the built object first becomes live
// (its parts below exist by then); a copy plays when it is created.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class CanvasGroup;
}

class Animation_Zoom : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  bool autoPlay = false;  // play when created
  float magnifyTime = 0;
  float magnifyStart = 0;
  float magnifyEnd = 0;
  float shrinkTime = 0;
  float shrinkStart = 0;  // kept for the editor; nothing reads it
  float shrinkEnd = 0;
  bool showAlpha = false;  // fade too
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  float alphaTime = 0;
  float alphaStart = 0;
  float alphaEnd = 0;
  Platform::Engine::TweenHandle alphaTween;
  Platform::Engine::TweenHandle zoomTween;

  // Plays the pulse (and the fade, with `showAlpha` and a canvas group).
  void DoAni();
  // Kills the running zoom and fade tweens, then plays again; a shrink
  // under way runs on.
  void ReStart();

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  std::string mCanvasGroupPath;  // from a template; resolved when first needed
  bool mHasCanvasGroupPath = false;
  bool mPlayWhenLive = false;
};
