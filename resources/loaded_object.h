#pragma once

// GameResource::LoadedObject<T>: one template of a LoadObject<T>, an
// instance parked under the loader's holder, with the count of copies
// made from it that are still alive.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/engine_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/type_component.h"

namespace GameResource {

template <class T>
class LoadedObject {
 public:
  // True iff the template still exists.
  bool IsValid() const { return static_cast<bool>(obj); }
  // The path the template came from; empty without its mark.
  std::string Type() const {
    const TypeComponent* mark = typeComponent.Get();
    return mark != nullptr ? mark->Type : std::string();
  }
  bool IsSameType(std::string_view type) const { return Type() == type; }
  // Returns a copy of the template under `parent` (local placement as the
  // template's) and counts it; empty when the template is gone.
  Platform::Engine::Handle<T> Instantiate(Platform::Engine::Transform* parent) {
    T* model = obj.Get();
    if (model == nullptr) return {};
    Platform::Engine::SceneObject& source = model->GetSceneObject();
    Platform::Engine::Handle<Platform::Engine::SceneObject> copy = source.GetRuntime().Instantiate(source, parent);
    ++count;
    return copy->template GetComponent<T>();
  }
  // Uncounts one copy; true iff it was the last.
  bool Release() { return count-- == 1; }

  Platform::Engine::Handle<T> obj;
  int32_t count = 0;
  Platform::Engine::Handle<TypeComponent> typeComponent;
};

}  // namespace GameResource
