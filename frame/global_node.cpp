/*
 * Keeps one handle to the hidden holder object and hands out named children under it.
 * Global::Instance answers from that handle while it is set, else searches the scene's roots, else
 * builds the object; addNode goes through Instance on each call. GlobalNode itself holds a
 * token-keyed list of handlers that Update runs.
 */
#include "frame/global_node.h"

#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

Platform::Engine::Handle<GlobalNode>& GlobalNodeSlot() {
  static Platform::Engine::Handle<GlobalNode> slot;
  return slot;
}

}  // namespace

void GlobalNode::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<GlobalNode, Platform::Engine::Behaviour>("GlobalNode", "Game.App.GlobalNode");
}

int64_t GlobalNode::BindAction(Action action) {
  // Tokens count up from 1 and are not handed out again, so a token kept after its removal cannot
  // remove a later handler.
  const int64_t token = mNextToken++;
  ActionUpdate.emplace_back(token, std::move(action));
  return token;
}

void GlobalNode::removeAction(int64_t token) {
  std::erase_if(ActionUpdate, [token](const auto& entry) { return entry.first == token; });
}

void GlobalNode::Update() {
  // A copy: a handler may bind or remove others.
  const std::vector<std::pair<int64_t, Action>> actions = ActionUpdate;
  // A handler removed during this pass still runs in it, and one bound during it first runs in the
  // next.
  for (const auto& entry : actions)
    if (entry.second) entry.second();
}

Platform::Engine::Handle<GlobalNode> Global::Instance() {
  Platform::Engine::Handle<GlobalNode>& slot = GlobalNodeSlot();
  if (slot) return slot;
  Platform::Engine::Runtime* engine = Platform::Engine::Runtime::Current();
  if (engine == nullptr) return {};
  // The runtime's own lookup skips inactive objects, and the holder is
  // inactive, so the roots are searched directly.
  for (const Platform::Engine::Handle<Platform::Engine::SceneObject>& root : engine->RootObjects()) {
    // A root with the right name but no GlobalNode is passed over, and the search goes on.
    if (root->GetName() != ObjectName) continue;
    if (Platform::Engine::Handle<GlobalNode> node = root->GetComponent<GlobalNode>()) {
      slot = node;
      return slot;
    }
  }
  // The type is registered on demand, before AddComponent needs it, and not again when the
  // registry already knows it.
  if (engine->Registry().Of<GlobalNode>() == nullptr) GlobalNode::RegisterType(engine->Registry());
  Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      engine->CreateObject(std::string(ObjectName));
  slot = object->AddComponent<GlobalNode>();
  object->SetActive(false);
  object->SetPersistent(true);
  return slot;
}

Platform::Engine::Handle<Platform::Engine::Transform> Global::addNode(std::string_view name) {
  const Platform::Engine::Handle<GlobalNode> node = Instance();
  if (!node) return {};
  Platform::Engine::Transform& holder = node->GetTransform();
  if (Platform::Engine::Handle<Platform::Engine::Transform> child = holder.Find(name)) return child;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      node->GetSceneObject().GetRuntime().CreateObject(std::string(name), &holder);
  return Platform::Engine::HandleOf(&object->GetTransform());
}
