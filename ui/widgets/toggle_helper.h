#pragma once

// ToggleHelper: shows one set of objects and hides another by a toggle's
// state, through their scale (a hidden object keeps its place and its
// listeners), and can copy one label's text to another at start. The
// objects' own scales are taken at the first change and never again.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class LangText;
namespace Platform::Engine {
class SceneObject;
class Toggle;
}  // namespace Platform::Engine

class ToggleHelper : public Platform::Engine::Behaviour {
 public:
  using ObjectList = std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>>;

  Platform::Engine::Handle<Platform::Engine::Toggle> toggle;
  ObjectList withShow;
  ObjectList withHide;
  Platform::Engine::Handle<LangText> targetTxt;
  Platform::Engine::Handle<LangText> followTxt;
  std::vector<Platform::Engine::Vector3> baseScale_Show;
  std::vector<Platform::Engine::Vector3> baseScale_Hide;
  int32_t hideScale = 0;
  int32_t showScale = 1;
  bool checkScaleFinish = false;

  void OnChange(bool show);
  void CheckShow();
  // Each call adds one more listener.
  void ResetListener();

 protected:
  void Start() override;
};
