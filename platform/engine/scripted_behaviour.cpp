/*
 * Forwards delayed calls by name to the DelayedInvoke service, which files them under this
 * behaviour; when one falls due, its callback runs RunNamed. Without a current runtime, cancelling
 * all calls does nothing and asking for pending ones gives false.
 */
#include "platform/engine/scripted_behaviour.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/delayed_invoke.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

void ScriptedBehaviour::Invoke(std::string name, float delay) {
  // The service drops the call once this behaviour is destroyed, so the
  // pointer is never used past its life.
  ScriptedBehaviour* self = this;
  // The name is needed twice, as the service's key and inside the callback, so it is copied before
  // the call below moves it away.
  std::string named = name;
  DelayedInvoke::Invokes(*this, std::move(name), delay, [self, named = std::move(named)] { self->RunNamed(named); });
}

void ScriptedBehaviour::CancelInvoke() {
  if (Runtime* runtime = Runtime::Current()) runtime->Service<DelayedInvoke>().CancelInvoke(*this);
}

void ScriptedBehaviour::CancelInvoke(std::string_view name) { DelayedInvoke::Cancel(*this, name); }

bool ScriptedBehaviour::IsInvoking() const {
  Runtime* runtime = Runtime::Current();
  return runtime != nullptr && runtime->Service<DelayedInvoke>().IsInvoking(*this);
}

bool ScriptedBehaviour::IsInvoking(std::string_view name) const { return DelayedInvoke::Pending(*this, name); }

void ScriptedBehaviour::RunNamed(const std::string& /*name*/) {}

void ScriptedBehaviour::CloneInto(Component& copy) const {
  // The cast is unchecked: copy must be a ScriptedBehaviour.
  static_cast<ScriptedBehaviour&>(copy).mUseGUILayout = mUseGUILayout;
}

void RegisterScriptedBehaviourComponents(ComponentRegistry& registry) {
  if (registry.Of(typeid(ScriptedBehaviour)) == nullptr)
    registry.Register<ScriptedBehaviour, Behaviour>("ScriptedBehaviour", "Engine.ScriptedBehaviour");
}

}  // namespace Platform::Engine
