/*
 * Shows one role's skeleton model in front of a camera that draws into a texture, together with a
 * background sprite and upgrade effects. OnCreate finds the child nodes, creates the texture and
 * the loaders and starts a routine that steps the animation. ShowRole begins a load that ends in
 * OnRoleLoaded, which places the model and starts its idle animation; from then on the routine
 * advances it while PlayStatus is set. HideRole clears that flag and removes the model. OnCreate
 * has to run first, because showing and hiding use its loaders without a null check.
 */
#include "ui/models/role_model_manager.h"

#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/unit_animation.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "ui/models/ui_models_internal.h"
#include "game_utils/particels_order_set.h"
#include "zone/data/unit_info.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Platform::Skeleton::SkeletonAnimation;

namespace {

constexpr const char* kRoleModelSortingLayer = "Default";

// The local values are set after the parent because they are relative to it. Whatever offset and
// scale the object had before are replaced.
void RoleModelPlace(SceneObject& object, Transform* parent) {
  object.GetTransform().SetParent(parent);
  object.GetTransform().SetLocalPosition(Vector3{0, 0, 0});
  object.GetTransform().SetLocalScale(Vector3{1, 1, 1});
}

}  // namespace

RoleModelManager::RoleModelManager() = default;
RoleModelManager::~RoleModelManager() = default;

void RoleModelManager::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Of(typeid(RoleModelManager)) == nullptr)
    registry.Register<RoleModelManager, LifecycleComp>("RoleModelManager", "RoleModelManager");
}

// The first manager stays. A duplicate returns before it has made a texture, loader or routine,
// which is why OnRemoved has nothing more to release for it.
void RoleModelManager::OnCreate() {
  // Replaces the base step: the manager keeps its flag as the engine set it.
  if (Instance != nullptr && Instance != this) {
    GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
    return;
  }
  Instance = this;
  Transform& root = GetSceneObject().GetTransform();
  // The nodes are found by path below this object, so renaming one in the scene breaks its lookup.
  // A missing camera or background is tolerated, as both are checked before use.
  cachePoolTrans = UiModelsFindPath(root, "CachePool");
  roleRoot = UiModelsFindPath(root, "RoleRoot");
  if (const auto camera = UiModelsFindPath(root, "RoleCamera"))
    roleCamera = camera->GetSceneObject().GetComponent<Platform::Engine::Camera>();
  if (const auto bg = UiModelsFindPath(root, "RoleBgRoot/bgSprite"))
    bgSprite = bg->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  Effect_LvUpParent = UiModelsFindPath(root, "Effect_LvUp");
  Effect_StarUpParent = UiModelsFindPath(root, "Effect_StarUp");
  Effect_AwakeParent = UiModelsFindPath(root, "Effect_Awake");
  roleTexture = Fun::CreateRenderTexture(kTextureWidth, kTextureHeight, 0);
  if (roleCamera) roleCamera->SetTargetTexture(roleTexture);
  roleAnimation = std::make_shared<UnitAnimation>();
  assetLoader = std::make_unique<AssetLoader>();
  // Built on the asset loader, which therefore has to be created first.
  skelanLoad = std::make_unique<SimpleSkelanAnimationLoad>(*assetLoader);
  // The routine gets a handle instead of `this`, so it can notice that the manager is gone and
  // end.
  StartRoutine(StepRoutine(HandleOf(this)), "RoleModelStep");
}

void RoleModelManager::OnRemoved() {
  LifecycleComp::OnRemoved();
  // A duplicate stops here: it owns no loaders and must not clear the pointer to the manager that
  // stays.
  if (Instance != this) return;
  Instance = nullptr;
  // A loader dropped without giving back would keep its assets referenced.
  if (skelanLoad != nullptr) skelanLoad->Destroy();
  if (assetLoader != nullptr) assetLoader->Destroy();
}

// Advances the animation by a fixed DeltaTime each round, not by measured time. The length of the
// wait is read once at the start, while the step reads DeltaTime anew. The loop condition tests
// the handle after every wait, before the manager is touched again.
Platform::Engine::Routine RoleModelManager::StepRoutine(Handle<RoleModelManager> self) {
  const Platform::Engine::WaitSeconds wait(self->DeltaTime);
  while (self) {
    if (self->PlayStatus && self->HasAnimation()) {
      SkeletonAnimation* skeleton = self->roleAnimation->SkeletonAnimation().Get();
      // The lock covers both the pose update and the mesh made from it, and it goes out of scope
      // before the routine suspends, so it is not held through the wait.
      const auto lock = skeleton->Lock();
      skeleton->UpdateAnimation(self->DeltaTime);
      skeleton->RefreshMesh();
    }
    co_await wait;
  }
}

// False until OnRoleLoaded has handed over a skeleton. StepRoutine relies on this test before it
// dereferences one.
bool RoleModelManager::HasAnimation() const {
  return roleAnimation != nullptr && static_cast<bool>(roleAnimation->SkeletonAnimation());
}

// Needs a skeleton already set on roleAnimation. PlayStatus is what lets StepRoutine advance the
// model; without it the idle animation would be chosen but not stepped.
void RoleModelManager::StartIdle() {
  roleAnimation->PlayIdle(nullptr, nullptr);
  roleAnimation->SetOrderIndex(kModelSortingOrder);
  roleAnimation->SetOrderLayer(kRoleModelSortingLayer);
  PlayStatus = true;
}

void RoleModelManager::PlaceUnderRoot(SceneObject& object) {
  RoleModelPlace(object, roleRoot.Get());
}

void RoleModelManager::ShowRole(int32_t templateID, const std::string& bgSpritePath) {
  showTemplateId = templateID;
  if (roleObj && HasAnimation()) {
    roleAnimation->Reset();
    skelanLoad->DestroySkelanObject(roleObj);
    // Clearing the handle sends the code below into the asynchronous load, even when the same role
    // is asked for again.
    roleObj = {};
  }
  const auto info = ActorRes::GetActorUnitInfo(templateID);
  // An unknown template is logged and no new role appears. The previous one is already gone by
  // then, and the background is still updated.
  if (info == nullptr) {
    Platform::Engine::EngineLog::Error("RoleModelManager ShowRole: no unit template, templateId = " +
                                       std::to_string(templateID));
  } else {
    const std::string fileName = info->FileName.str();
    if (!roleObj) {
      // The file name is captured by copy because the load can finish after this call has
      // returned. The object is loaded under the cache pool and moves to the role root in
      // OnRoleLoaded.
      skelanLoad->LoadSkelanAsync(fileName, cachePoolTrans,
                                  [this, fileName](GameObject object) { OnRoleLoaded(object, fileName); });
    } else {
      if (fileName == RoleFileName) {
        StartIdle();
      } else if (const auto data = skelanLoad->LoadSkeletonData(fileName)) {
        roleAnimation->ChangeRender(data);
        RoleFileName = fileName;
        StartIdle();
      }
      roleObj->SetActive(true);
      PlaceUnderRoot(*roleObj);
    }
  }
  // Does not wait for the load, so the new background can appear before the role does.
  ShowRoleBg(bgSpritePath);
}

// An empty object means the load gave nothing, and no state changes. An object without a
// SkeletonAnimation is still placed and shown, but no idle animation is started for it.
void RoleModelManager::OnRoleLoaded(const GameObject& object, const std::string& fileName) {
  if (!object) return;
  roleObj = object;
  RoleFileName = fileName;
  Fun::SetSortingLayer(*object, kModelLayer);
  PlaceUnderRoot(*object);
  object->SetActive(true);
  const auto animation = object->GetComponent<SkeletonAnimation>();
  if (!animation) return;
  // Must come before StartIdle, which plays on whatever skeleton roleAnimation holds.
  roleAnimation->SetSkeletonAnimation(animation);
  StartIdle();
  // Without the constant config the animation keeps the time scale it has.
  if (const ConstantConfig* constant = ConfigMain::constant.get())
    roleAnimation->SetTimeScale(ConstantReaders::RoleModelTimeScale(*constant));
}

// An empty path hides the background by disabling its renderer, and the sprite set earlier stays
// in it. The renderer takes a sprite by name, so the load here also supplies that name.
void RoleModelManager::ShowRoleBg(const std::string& bgSpritePath) {
  if (!bgSprite) return;
  if (bgSpritePath.empty()) {
    bgSprite->SetEnabled(false);
    return;
  }
  const auto sprite = assetLoader->LoadSpritSync(bgSpritePath);
  bgSprite->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  bgSprite->SetEnabled(true);
}

// Stops the stepping before the model is taken away. The skeleton loader is told to let go even
// when no role is shown, and the background is left as it is.
void RoleModelManager::HideRole() {
  PlayStatus = false;
  if (roleObj && HasAnimation()) {
    roleAnimation->Reset();
    skelanLoad->DestroySkelanObject(roleObj);
    roleObj = {};
  }
  skelanLoad->Destroy();
}

void RoleModelManager::PlayerSingleAni(const std::string& aniName, bool isLoop) {
  if (roleObj) roleAnimation->PlaySignalAct(aniName, isLoop, nullptr, nullptr);
}

// The second argument is ignored, and 0 is passed on in its place.
void RoleModelManager::PlayMoreAni(const std::vector<std::string>& aniNameList, int32_t) {
  if (roleObj) roleAnimation->PlayMoreAni(aniNameList, 0);
}

void RoleModelManager::ShowEffect_LvUp(const std::string&, const std::string& path) {
  ShowRingEffect(Effect_LvUpList, Effect_lvUpNum, Effect_LvUpParent, path);
}

void RoleModelManager::ShowEffect_UpStar(const std::string&, const std::string& path) {
  ShowRingEffect(Effect_StarUpList, Effect_StarUpNum, Effect_StarUpParent, path);
}

// Each call adds one object until the ring holds kRingSize, and after that the oldest is played
// again, so effects in quick succession can overlap without further loading. `path` matters only
// while the ring is filling; a full ring replays what it holds. The level-up and star-up effects
// each have their own ring and slot.
void RoleModelManager::ShowRingEffect(std::vector<GameObject>& ring, int32_t& slot, const TransformHandle& parent,
                                      const std::string& path) {
  if (ring.size() < static_cast<size_t>(kRingSize)) {
    if (GameObject object = assetLoader->LoadGameObjectSync(path, roleRoot)) {
      RoleModelPlace(*object, parent.Get());
      const auto order = ParticelsOrderSet::AddParticelsOrderSet(&object->GetTransform());
      Fun::SetSortingLayer(*object, kModelLayer);
      if (order) order->SetSortingOrder(kModelSortingOrder);
      ring.push_back(object);
    }
  }
  // If a load failed while the ring was filling, slot equals the ring's size. The call then ends
  // without advancing, and the next one tries to load for the same slot.
  if (slot < 0 || static_cast<size_t>(slot) >= ring.size() || !ring[static_cast<size_t>(slot)]) return;
  SceneObject& object = *ring[static_cast<size_t>(slot)];
  if (const auto particles = object.GetComponentInChildren<Platform::Engine::ParticleSystem>(true))
    particles->Play();
  if (const auto animator = object.GetComponentInChildren<Platform::Engine::Animator>(true)) {
    // The animator gets no play call; switching its object off and on is what starts it over when
    // a slot is reused.
    SceneObject& holder = animator->GetSceneObject();
    holder.SetActive(false);
    holder.SetActive(true);
  }
  // With a ring of three, slots go 0, 1, 2 and then back to 0, since 2 + 1 is greater than 2.
  slot = slot + 1 > kRingSize - 1 ? 0 : slot + 1;
}

// Hides the current effect first, so at most one is visible. Effects are cached by race: after
// race 1 and then race 2, asking for race 1 again shows the first object without loading, even if
// `effectPath` differs. A failed load is not cached, so the next call tries again.
void RoleModelManager::ShowEffect_Awake(bool isShow, const std::string& effectPath, int32_t race) {
  if (EffectAwakeShowObj) EffectAwakeShowObj->SetActive(false);
  if (!isShow) return;
  GameObject effect;
  if (const auto it = Effect_AwakeDic.find(race); it != Effect_AwakeDic.end() && it->second) effect = it->second;
  if (!effect) {
    effect = assetLoader->LoadGameObjectSync(effectPath, Effect_AwakeParent);
    if (effect) {
      effect->SetLayer(kModelLayer);
      Effect_AwakeDic[race] = effect;
    }
  }
  EffectAwakeShowObj = effect;
  if (effect) effect->SetActive(true);
}

// The null check covers a call made before OnCreate. The loader object itself is kept.
void RoleModelManager::ClearCatch() {
  if (assetLoader != nullptr) assetLoader->Destroy();
}
