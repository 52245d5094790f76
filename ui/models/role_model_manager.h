#pragma once

// RoleModelManager: the scene's one hero model for the UI. It shows one
// hero at a time in front of its own camera (which draws into a 1080 ×
// 1920 texture), with an optional background sprite, and the level-up,
// star-up and awakening effects around it.
//
// The hero is advanced by the manager's own routine at a fixed 0.033 s
// step, whatever the frame rate; the effects reuse rings of five objects.
// Hero objects come from a SimpleSkelanAnimationLoad over the manager's
// loader.
//
// The object carries the children "CachePool", "RoleRoot", "RoleCamera"
// (a Camera), "RoleBgRoot/bgSprite" (a SpriteRenderer), "Effect_LvUp",
// "Effect_StarUp" and "Effect_Awake"; a missing one leaves its part idle.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/simple_skelan_animation_load.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

class AssetLoader;
class UnitAnimation;
namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class RenderTexture;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class RoleModelManager final : public LifecycleComp {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

  static constexpr int32_t kModelLayer = 13;
  static constexpr int32_t kModelSortingOrder = 20;
  static constexpr int32_t kRingSize = 5;
  static constexpr int32_t kTextureWidth = 1080;
  static constexpr int32_t kTextureHeight = 1920;

  static inline RoleModelManager* Instance = nullptr;

  RoleModelManager();
  ~RoleModelManager() override;

  void ShowRole(int32_t templateID, const std::string& bgSpritePath);
  // An empty path turns the background off.
  void ShowRoleBg(const std::string& bgSpritePath);
  // Stops the step, gives the hero object back and releases every
  // skeleton data the hero loader holds.
  void HideRole();
  void PlayerSingleAni(const std::string& aniName, bool isLoop);
  // Plays the chain from its first name; `index` is not used.
  void PlayMoreAni(const std::vector<std::string>& aniNameList, int32_t index);
  // `effectName` is not used: the ring is keyed by the call.
  void ShowEffect_LvUp(const std::string& effectName, const std::string& path);
  void ShowEffect_UpStar(const std::string& effectName, const std::string& path);
  void ShowEffect_Awake(bool isShow, const std::string& effectPath, int32_t race);
  // Gives back everything the manager's loader holds.
  void ClearCatch();

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  GameObject roleObj;
  TransformHandle cachePoolTrans;
  std::shared_ptr<UnitAnimation> roleAnimation;
  Platform::Engine::Handle<Platform::Engine::Camera> roleCamera;
  std::shared_ptr<Platform::Engine::RenderTexture> roleTexture;
  TransformHandle roleRoot;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> bgSprite;
  TransformHandle Effect_LvUpParent;
  TransformHandle Effect_StarUpParent;
  TransformHandle Effect_AwakeParent;
  std::vector<GameObject> Effect_LvUpList;
  std::vector<GameObject> Effect_StarUpList;
  int32_t Effect_lvUpNum = 0;
  int32_t Effect_StarUpNum = 0;
  std::map<int32_t, GameObject> Effect_AwakeDic;
  GameObject EffectAwakeShowObj;
  std::unique_ptr<AssetLoader> assetLoader;
  std::unique_ptr<SimpleSkelanAnimationLoad> skelanLoad;
  int32_t showTemplateId = 0;
  bool PlayStatus = false;
  float DeltaTime = 0.033f;
  std::string RoleFileName;

 protected:
  void OnCreate() override;
  void OnRemoved() override;

 private:
  bool HasAnimation() const;
  // Idle at order 20 on "Default", then stepping.
  void StartIdle();
  void PlaceUnderRoot(Platform::Engine::SceneObject& object);
  void OnRoleLoaded(const GameObject& object, const std::string& fileName);
  void ShowRingEffect(std::vector<GameObject>& ring, int32_t& slot, const TransformHandle& parent,
                      const std::string& path);
  static Platform::Engine::Routine StepRoutine(Platform::Engine::Handle<RoleModelManager> self);
};
