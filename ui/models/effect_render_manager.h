#pragma once

// EffectRenderManager: renders effect objects for UI forms. Per form name
// and sort slot it keeps a copy of its "EffectCamera" child, placed far
// from every other copy, parents the effect under a named child of that
// copy and hands back the copy's 1080 × 1920 texture for the form to show.
//
// Textures and camera positions stay for the manager's life, so a form
// that hides and shows again gets the same texture and place. No two
// (form, slot) pairs ever share a position.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class RenderTexture;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class EffectRenderManager final : public Platform::Engine::Behaviour {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
  using Texture = std::shared_ptr<Platform::Engine::RenderTexture>;
  using Vector3 = Platform::Engine::Vector3;

  static constexpr int32_t kTextureWidth = 1080;
  static constexpr int32_t kTextureHeight = 1920;
  static constexpr float kSlotSpacing = 3000;
  static constexpr float kFormSpacing = 4000;

  // The registered manager, else the first one in the scene; null without.
  static EffectRenderManager* Instance();

  // Shows `effectObj` for the form's slot and returns the slot's texture;
  // null without a manager or when the camera copy has no child at
  // `effectParentName`. `pos` and `changeScale` are not used.
  static Texture ShowEffect(const std::string& uiName, const GameObject& effectObj, const Vector3& pos,
                            int32_t sortType, int32_t changeScale, const std::string& effectParentName);
  // Destroys the form's camera copies (and their effects); its textures
  // and positions stay.
  static void HideByUI(const std::string& uiName);
  // The form's cached parent named `parentName`, else the child of
  // `cameraTrans` at that path (cached when found).
  TransformHandle GetEffectParent(const std::string& uiName, const std::string& parentName,
                                  Platform::Engine::Transform* cameraTrans);
  // Releases every cached texture's image; the records stay.
  void Dispose();

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  GameObject cameraPrefab;
  std::map<std::string, std::map<int32_t, TransformHandle>> RenderEffectDic;
  std::map<std::string, std::map<int32_t, Texture>> CatchTexture;
  std::map<std::string, std::map<int32_t, Vector3>> CatchPos;
  std::map<std::string, std::map<std::string, TransformHandle>> effectParentDic;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Texture ShowFormEffect(const std::string& uiName, const GameObject& effectObj, int32_t sortType,
                         const std::string& effectParentName);
  Texture SlotTexture(const std::string& uiName, int32_t sortType);
  Vector3 SlotPosition(const std::string& uiName, int32_t sortType);
  bool PositionTaken(const Vector3& position) const;

  static inline EffectRenderManager* sInstance = nullptr;
};
