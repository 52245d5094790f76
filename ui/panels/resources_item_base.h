#pragma once

// ResourcesItemBase: a small panel showing a resource icon with an amount.
// The template binds `icon` and `num` through the params, as paths below
// the component's object: { "icon": "Icon", "num": "Num" }.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "frame/ports/ui_base.h"
#include "platform/engine/described_component.h"
#include "platform/engine/engine_object.h"

class LangText;

namespace Platform::Engine {
class ComponentRegistry;
class Image;
}  // namespace Platform::Engine

class ResourcesItemBase : public UIBase, public Platform::Engine::IDescribedComponent {
 public:
  Platform::Engine::Handle<Platform::Engine::Image> icon;
  Platform::Engine::Handle<LangText> num;

  // Registers the component as "ResourcesItemBase" (UIBase first).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The icon's sprite is LoadSprite(path) (none clears it); the amount is
  // FormatTools::formatNumValue(value, true).
  void SetInfo(const std::string& path, int64_t value);

  void ApplyParams(const nlohmann::json& params) override;
};
