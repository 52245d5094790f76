/*
 * Registers four helper behaviours, each only if the registry does not know it yet, so the call
 * can be repeated or follow code that registered some of them already; an earlier registration is
 * kept as it is.
 */
#include "ui/widgets/layout_helpers.h"

#include "platform/engine/component_registry.h"
#include "ui/widgets/common_item_helper.h"
#include "ui/widgets/toggle_helper.h"
#include "ui/widgets/ui_pos_fit.h"

void RegisterUiLayoutHelperComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  if (registry.Of<ToggleHelper>() == nullptr)
    registry.Register<ToggleHelper, Behaviour>("ToggleHelper", "ToggleHelper");
  if (registry.Of<UIPosFit>() == nullptr)
    registry.Register<UIPosFit, Behaviour>("UIPosFit", "UIPosFit");
  if (registry.Of<UIPosFitPress>() == nullptr)
    registry.Register<UIPosFitPress, Behaviour>("UIPosFitPress", "UIPosFitPress");
  if (registry.Of<CommonItemHelper>() == nullptr)
    registry.Register<CommonItemHelper, Behaviour>("CommonItemHelper", "CommonItemHelper");
}
