/*
 * Registers the float base under its own name, with Behaviour as parent.
 */
#include "ui/panels/float_base.h"

#include "platform/engine/component_registry.h"

void FloatBase::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatBase, Platform::Engine::Behaviour>("FloatBase", "FloatBase");
}
