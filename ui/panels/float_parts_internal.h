#pragma once

// What the float components share: the editor fields bound from a
// template's params as slash-separated paths below the component's object.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace FloatParts {

// The part paths of a component's params. A template builds its children
// after its components, and a copy gets no params, so the parts are bound
// on use (Bind) from the paths, which copies take over (CloneInto).
class PartPaths {
 public:
  // Keeps the paths; throws for a key outside `known` or a value that is
  // no text.
  void Read(const nlohmann::json& params, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : params.items()) {
      bool listed = false;
      for (std::string_view k : known) listed = listed || k == key;
      if (!listed) throw CommonLang::ArgumentException("unknown key '" + key + "'");
      if (!value.is_string()) throw CommonLang::ArgumentException("'" + key + "' must be a path");
      mPaths[key] = value.get<std::string>();
    }
  }
  // Sets an empty `out` to the part at the path of `key`; leaves it empty
  // when there is no path or no such part.
  template <class T>
  void Bind(Platform::Engine::Transform& from, std::string_view key, Platform::Engine::Handle<T>& out) const {
    if (out) return;
    const Platform::Engine::Handle<Platform::Engine::Transform> at = Find(from, key);
    if (!at) return;
    if constexpr (std::is_same_v<T, Platform::Engine::Transform>)
      out = at;
    else if constexpr (std::is_same_v<T, Platform::Engine::SceneObject>)
      out = Platform::Engine::HandleOf(&at->GetSceneObject());
    else
      out = at->GetSceneObject().template GetComponent<T>();
  }

 private:
  Platform::Engine::Handle<Platform::Engine::Transform> Find(Platform::Engine::Transform& from,
                                                             std::string_view key) const {
    const auto found = mPaths.find(std::string(key));
    if (found == mPaths.end()) return {};
    Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&from);
    for (std::string_view rest = found->second; at && !rest.empty();) {
      const size_t slash = rest.find('/');
      at = at->Find(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return at;
  }

  std::map<std::string, std::string> mPaths;
};

}  // namespace FloatParts
