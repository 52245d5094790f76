#pragma once

// IDispose and LifecycleComp: the base component of the client's pooled and
// scripted components. It carries the destroyed flag (set when the engine
// destroys the component, or by an owner that retires it early) and the
// in-cache flag that the pools keep while the component's object is idle.
//
// Subclasses release their resources in Dispose and call the base.
//
// Threading: main thread only.

#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class IDispose {
 public:
  virtual ~IDispose() = default;
  virtual bool IsDestroy() const = 0;
  virtual void SetIsDestroy(bool isDestroy) = 0;
  virtual void Dispose() = 0;
};

class LifecycleComp : public Platform::Engine::Behaviour, public IDispose {
 public:
  // True once the component is being destroyed or an owner marked it.
  bool IsDestroy() const override { return mIsDestroy; }
  void SetIsDestroy(bool isDestroy) override { mIsDestroy = isDestroy; }
  // Empty here.
  void Dispose() override {}

  // True while the object is parked in a pool's cache; written by the pools.
  bool InCache = false;

 protected:
  // Runs when the engine creates the component (its Awake): clears the
  // destroyed flag.
  virtual void OnCreate();
  // Runs when the engine destroys the component (its OnDestroy): sets the
  // destroyed flag, then Dispose.
  virtual void OnRemoved();

  void Awake() override { OnCreate(); }
  void OnDestroy() override { OnRemoved(); }

 private:
  bool mIsDestroy = false;
};

namespace GameUtils {

// Registers the utilities' component types (LifecycleComp,
// UIAdaptScreenSafeArea, LangTextBase, ScaleButton, UIAnimationCom,
// UnChangeSizeInfinityScroll).
void RegisterGameUtilsComponents(Platform::Engine::ComponentRegistry& registry);
// Registers LifecycleComp unless the registry has it, for the component
// types of other layers that derive from it.
void EnsureLifecycleCompRegistered(Platform::Engine::ComponentRegistry& registry);

}  // namespace GameUtils
