#pragma once

// ScriptedBehaviour: the base of the behaviours a game writes, as opposed
// to the engine's own components: a behaviour that can run one of its
// operations by name after a delay of game time (Invoke), the way a script
// component runs one of its functions. The delays run on the runtime's
// DelayedInvoke (same order and rules); a subclass says what a name runs
// by overriding RunNamed.
//
// Threading: main thread only.

#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace Platform::Engine {

class ComponentRegistry;

class ScriptedBehaviour : public Behaviour {
 public:
  // Runs RunNamed(name) `delay` seconds from now; nothing without a
  // runtime.
  void Invoke(std::string name, float delay);
  // Drops this behaviour's pending calls (of `name`).
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  // Returns true iff a call of this behaviour (of `name`) is pending.
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  // Whether the behaviour takes part in the immediate-mode GUI's layout
  // pass; recorded only, true by default.
  bool GetUseGUILayout() const noexcept { return mUseGUILayout; }
  void SetUseGUILayout(bool use) noexcept { mUseGUILayout = use; }

 protected:
  ScriptedBehaviour() = default;
  // The operation `name` stands for; nothing by default.
  virtual void RunNamed(const std::string& name);
  void CloneInto(Component& copy) const override;

 private:
  bool mUseGUILayout = true;
};

// Registers ScriptedBehaviour ("Engine.ScriptedBehaviour"), a base that
// cannot be added itself; nothing when registered already.
void RegisterScriptedBehaviourComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
