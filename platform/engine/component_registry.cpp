/*
 * Keeps the table of component types and finds them by full name, short name or C++ type. Add is
 * the single way in for everything but the root type, and it fills the owning list and the three
 * lookup maps together. Types point to their base, so bases have to be registered before the types
 * derived from them. RegisterEngineComponents puts the engine's types in such an order.
 */
#include "platform/engine/component_registry.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/render_components.h"
#include "platform/engine/scripted_behaviour.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"

namespace Platform::Engine {

ComponentType::ComponentType(std::string shortName, std::string fullName, const ComponentType* base,
                             std::function<std::shared_ptr<Component>(ComponentStorage*)> factory)
    : mShortName(std::move(shortName)),
      mFullName(std::move(fullName)),
      mBase(base),
      mFactory(std::move(factory)) {}

bool ComponentType::IsA(const ComponentType& other) const noexcept {
  // Climbs the base links, starting with the type itself, and compares addresses, as each
  // registered type exists once. BoxCollider is a Collider because its second step reaches that
  // entry; the reverse walk ends at null and gives false.
  for (const ComponentType* type = this; type != nullptr; type = type->mBase)
    if (type == &other) return true;
  return false;
}

ComponentRegistry::ComponentRegistry() {
  // The root is entered by hand because Add demands a registered base, which Component doesn't
  // have. Its empty factory makes CanCreate() false.
  mTypes.push_back(std::unique_ptr<ComponentType>(
      new ComponentType("Component", "Engine.Component", nullptr, nullptr)));
  const ComponentType* root = mTypes.back().get();
  mByFullName.emplace(root->FullName(), root);
  mByShortName.emplace(root->ShortName(), root);
  mByCppType.emplace(typeid(Component), root);
}

ComponentRegistry::~ComponentRegistry() = default;

const ComponentType& ComponentRegistry::Add(std::type_index type, std::type_index base,
                                            std::string shortName, std::string fullName,
                                            std::function<std::shared_ptr<Component>(ComponentStorage*)> factory) {
  // All checks come before the first insertion, so a refused registration leaves the list and maps
  // unchanged.
  if (shortName.empty() || fullName.empty())
    throw CommonLang::ArgumentException("A component type needs a short and a full name.",
                                        "fullName");
  if (mByCppType.contains(type))
    throw CommonLang::ArgumentException("The C++ type of '" + fullName + "' is registered already.",
                                        "T");
  if (mByFullName.contains(fullName))
    throw CommonLang::ArgumentException(
        "The component type '" + fullName + "' is registered already.", "fullName");
  const ComponentType* baseType = Of(base);
  if (baseType == nullptr)
    throw CommonLang::ArgumentException("The base type of '" + fullName + "' is not registered.",
                                        "Base");
  // The constructor is private and open to this class as a friend, hence a plain new rather than
  // std::make_unique. Each type has its own allocation, so the pointers held by the maps and by
  // derived types stay valid when the vector grows.
  mTypes.push_back(std::unique_ptr<ComponentType>(
      new ComponentType(std::move(shortName), std::move(fullName), baseType, std::move(factory))));
  const ComponentType* added = mTypes.back().get();
  // Names are read from the stored type, since the parameters have been moved from.
  mByFullName.emplace(added->FullName(), added);
  mByShortName.emplace(added->ShortName(), added);  // the first one keeps the short name
  mByCppType.emplace(type, added);
  return *added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  // An exact full name wins, even when another type has the same text as its short name.
  if (const ComponentType* type = FindFullName(name)) return type;
  const auto found = mByShortName.find(name);
  return found == mByShortName.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::FindFullName(std::string_view fullName) const {
  const auto found = mByFullName.find(fullName);
  return found == mByFullName.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::Of(std::type_index type) const {
  const auto found = mByCppType.find(type);
  return found == mByCppType.end() ? nullptr : found->second;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
  std::vector<const ComponentType*> types;
  types.reserve(mTypes.size());
  for (const std::unique_ptr<ComponentType>& type : mTypes) types.push_back(type.get());
  return types;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
  // Behaviour and Transform come first: RectTransform names Transform as its base, and the camera
  // group builds on Behaviour.
  registry.Register<Behaviour, Component>("Behaviour", "Engine.Behaviour");
  registry.Register<Transform, Component>("Transform", "Engine.Transform");
  registry.Register<RectTransform, Transform>("RectTransform", "Engine.RectTransform");
  RegisterRenderComponents(registry);
  RegisterCameraComponents(registry);
  RegisterUiRaycastComponents(registry);
  RegisterScriptedBehaviourComponents(registry);
  RegisterEventTriggerComponents(registry);
}

}  // namespace Platform::Engine
