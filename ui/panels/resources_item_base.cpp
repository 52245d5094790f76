/*
 * Binds an icon and a number label by template path, then fills them with a sprite and a formatted
 * amount. ApplyParams resolves the paths to handles and stores them; SetInfo writes through those
 * handles and skips one that is empty.
 */
#include "ui/panels/resources_item_base.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "base/lang/exceptions.h"
#include "base/lang/str.h"
#include "config/lang_text.h"
#include "game_utils/format_tools.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// The component T on the object at the slash-separated `path` below
// `from`; throws when there is none, so a template error shows at once.
template <class T>
Platform::Engine::Handle<T> ResourcesItemPart(Platform::Engine::Transform& from, std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&from);
  // One Find per segment: "A/B" looks up "A", then "B" below it. An empty path skips the loop and
  // means `from` itself; a failed Find ends it with `at` empty.
  for (std::string_view rest = path; at && !rest.empty();) {
    const size_t slash = rest.find('/');
    at = at->Find(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  // A missing object and a missing component both end in the throw below.
  Platform::Engine::Handle<T> part = at ? at->GetSceneObject().GetComponent<T>() : Platform::Engine::Handle<T>();
  if (!part) throw CommonLang::ArgumentException("no part at '" + std::string(path) + "'");
  return part;
}

}  // namespace

void ResourcesItemBase::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ResourcesItemBase, UIBase>("ResourcesItemBase", "ResourcesItemBase");
}

void ResourcesItemBase::SetInfo(const std::string& path, int64_t value) {
  const SpritePtr sprite = LoadSprite(path);
  if (Platform::Engine::Image* image = icon.Get()) image->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  if (LangText* text = num.Get()) text->SetText(CommonLang::Str(FormatTools::formatNumValue(value, true)), nullptr);
}

// A key left out keeps its handle as it was; a value that is not a string throws from get.
void ResourcesItemBase::ApplyParams(const nlohmann::json& params) {
  for (const auto& [key, value] : params.items()) {
    if (key == "icon")
      icon = ResourcesItemPart<Platform::Engine::Image>(GetTransform(), value.get<std::string>());
    else if (key == "num")
      num = ResourcesItemPart<LangText>(GetTransform(), value.get<std::string>());
    else
      throw CommonLang::ArgumentException("unknown key '" + key + "'");
  }
}
