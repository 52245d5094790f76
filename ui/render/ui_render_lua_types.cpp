/*
 * Describes UIMaskHelper to the Lua layer, with its ShowMask method and its public fields, and
 * adds that description to the type registry under the global name. Scripts can assign the handles
 * directly and then call ShowMask with a loader.
 */
#include "ui/render/ui_render_lua_types.h"

#include <string>

#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "ui/render/ui_mask_helper.h"

namespace {

// The names given here are what scripts use, so renaming one breaks the scripts that rely on it.
Platform::Lua::ClassBinder<UIMaskHelper> UiRenderMaskHelperBinder() {
  using H = UIMaskHelper;
  Platform::Lua::ClassBinder<H> b("UIMaskHelper");
  // ShowMask takes string views, so the lambda receives owned strings that stay alive for the
  // whole call and converts them.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("ShowMask",
              [](H& h, const std::string& maskPath, const std::string& materialPath, AssetLoader& loader) {
                h.ShowMask(maskPath, materialPath, loader);
              },
              {"maskPath", "materialPath", "assetLoader"})
      .Field("showRender", &H::showRender)
      .Field("showImg", &H::showImg)
      .Field("mask", &H::mask)
      .Field("maskPath", &H::maskPath)
      .Field("materialPath", &H::materialPath);
  return b;
}

}  // namespace

// Passes the function itself, not a finished binder. The string has to match the name given to the
// binder.
void RegisterUiRenderLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("UIMaskHelper", &UiRenderMaskHelperBinder);
}
