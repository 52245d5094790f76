#pragma once

// UIBase: the low-level core of the UI subsystem's component base, the
// least that scripted components need. The UI subsystem extends it with
// its own services; what it adds must keep the two steps below.
//
// Creation step (the engine's Awake): LifecycleComp::OnCreate. Destruction
// step (the engine's OnDestroy): LifecycleComp::OnRemoved (and so Dispose),
// then ClearScriptHooks. This core holds no asset loader.
//
// Threading: main thread only.

#include "game_utils/lifecycle_comp.h"

class UIBase : public LifecycleComp {
 public:
  bool Visible = true;

 protected:
  void UICreate() { OnCreate(); }
  void UIRemove() {
    OnRemoved();
    ClearScriptHooks();
  }
  // Drops the callbacks scripts set on the component; none in this core.
  virtual void ClearScriptHooks() {}

  void Awake() override { UICreate(); }
  void OnDestroy() override { UIRemove(); }
};
