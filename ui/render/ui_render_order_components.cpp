/*
 * Adds the mask package's components first and then this folder's own, each with the base class it
 * is registered under. The helper template looks a type up before registering it, so its
 * registrations can be repeated on the same registry.
 */
#include "ui/render/ui_render_order_components.h"

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/ui_mask_package.h"
#include "ui/render/image_mask_comp.h"
#include "game_utils/particels_order_set.h"
#include "ui/render/particels_set_material.h"
#include "ui/render/particle_mask.h"
#include "ui/render/ui_mask_helper.h"

namespace {

// `Base` has to be a real base of `T`; ImageMaskComp goes under LifecycleComp, the others under
// Behaviour. The one name fills both name arguments of Register.
template <class T, class Base>
void UiRenderOrderRegisterOnce(Platform::Engine::ComponentRegistry& registry, const char* name) {
  if (registry.Of<T>() == nullptr) registry.Register<T, Base>(name, name);
}

}  // namespace

void RegisterUiRenderOrderComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  Platform::Engine::RegisterUiMaskPackageComponents(registry);
  UiRenderOrderRegisterOnce<ImageMaskComp, LifecycleComp>(registry, "ImageMaskComp");
  UiRenderOrderRegisterOnce<UIMaskHelper, Behaviour>(registry, "UIMaskHelper");
  UiRenderOrderRegisterOnce<ParticleMask, Behaviour>(registry, "ParticleMask");
  UiRenderOrderRegisterOnce<ParticelsSetMaterial, Behaviour>(registry, "ParticelsSetMaterial");
}
