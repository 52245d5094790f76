#pragma once

// Global and GlobalNode: the hidden, scene-persistent object "__Global"
// that parents the objects the resource layer's loaders and pools keep.
//
// Global::Instance finds or makes it: it adopts the GlobalNode of a root
// object named "__Global" that exists already (active or not, made by an
// earlier run of the scene), else makes that object with a GlobalNode,
// inactive and surviving scene changes. GlobalNode runs its ActionUpdate
// handlers once a frame while its object is active; the object is made
// inactive, so in practice they never run.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class GlobalNode : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  GlobalNode() = default;

  // Registers "GlobalNode" ("Game.App.GlobalNode").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Adds a handler; returns its token (never 0).
  int64_t BindAction(Action action);
  // Removes the handler of `token`; nothing for an unknown one.
  void removeAction(int64_t token);
  int32_t ActionCount() const noexcept { return static_cast<int32_t>(ActionUpdate.size()); }

 protected:
  void Update() override;

 private:
  std::vector<std::pair<int64_t, Action>> ActionUpdate;
  int64_t mNextToken = 1;
};

class Global {
 public:
  Global() = delete;

  // The GlobalNode of "__Global" (see the top). Empty when no engine runs.
  static Platform::Engine::Handle<GlobalNode> Instance();
  // The child of "__Global" named `name`, made when missing (its local
  // placement kept as made). Empty when no engine runs.
  static Platform::Engine::Handle<Platform::Engine::Transform> addNode(std::string_view name);

  static constexpr std::string_view ObjectName = "__Global";
};
