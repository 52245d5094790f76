#pragma once

// PanelCutscenesUI: the full-screen transition played while maps or scenes
// change, made from the built-in template "Prefabs/UI_Cutscenes" on the
// top UI layer. States: none, opening (the callback runs 0.333 s after the
// panel starts), open (new callbacks run at once), closing (a new Show
// plays the animation back into the open state) and destroyed.
//
// The panel's waits run under the keyed routines of CoroutineMgr.
//
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class Animator;
}

class PanelCutscenesUI : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view kTemplate = "Prefabs/UI_Cutscenes";
  static constexpr std::string_view kAnimatorKey = "CutscenesUIPlayerAnimator";
  static constexpr std::string_view kCloseKey = "CloseCutscenesUI";
  static constexpr std::string_view kStartKey = "StartCutscenesUI";
  static constexpr float kAnimationWait = 0.333f;
  static constexpr float kCloseWait = 0.25f;

  static inline Platform::Engine::Handle<PanelCutscenesUI> instance;
  static inline Platform::Engine::Vector3 ScaleMax{1, 1, 1};  // not read by native code
  static inline bool isShow = false;

  Action callback;
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  bool isAnimationOver = false;
  bool isStartClose = false;
  // The animator's float parameter "speed" as last set.
  float speedParam = 0;

  static void Show(Action callback);
  static void Close();
  static void CloseImm();
  static bool IsShow() { return isShow; }

  void ReStart();
  void CloseUI();

  // Test only: forgets the panel and clears the flag.
  static void TEST_Reset();

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Restarts the animator key with a wait that runs `after`.
  void RestartAnimatorWait(Action after);
  // Destroys the panel and raises "CutscenesUIHide".
  void Finish();
};
