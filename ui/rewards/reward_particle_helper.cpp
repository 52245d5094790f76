/*
 * Starts a currency effect and steers its particles to a UI target. ShowEffect either runs the
 * reward overlay first and starts the effect from the overlay's callback, or starts it at once on
 * the top layer. StartShow loads the object, fills in the helper found on it and plays it. From
 * then on Update copies the particles out each frame, moves those that have a route and writes
 * them back. The loader must be set before the first show, since StartShow gives up without one.
 */
#include "ui/rewards/reward_particle_helper.h"

#include <algorithm>

#include "base/math/math_wrapper.h"
#include "game_utils/bei_sai_er_bezier.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/manager/ui_manager.h"
#include "ui/rewards/reward_item_helper.h"
#include "ui/rewards/ui_fly_reward.h"
#include "ui/widgets/fly_target_layer_helper.h"

namespace {
using Platform::Engine::Transform;
}  // namespace

void RewardParticleHelper::SetAssetLoader(std::shared_ptr<AssetLoader> loader) {
  assetLoader = loader;
  RewardItemHelper::SetAssetLoader(std::move(loader));
}

// The moment finishCallback runs depends on showMainEffect. With the main effect it runs right
// after the particles were started, because StartShow is given a null callback; without it, the
// callback is stored and runs once the particle system has stopped.
void RewardParticleHelper::ShowEffect(Vector3 baseTransPos, RectHandle targetTrans, int64_t num,
                                      const std::string& effectName, bool showMainEffect, int32_t id,
                                      Action finishCallback) {
  if (effectName.empty() || !targetTrans) return;
  const std::string path = std::string(kEffectRoot) + effectName;
  if (showMainEffect) {
    UI_FlyReward::Instance().ShowEffect(
        [=](Transform* effectParent) {
          // The overlay calls this later, so the target may have been destroyed since the check
          // above.
          if (!targetTrans) return;
          StartShow(path, effectParent, targetTrans, baseTransPos, true, nullptr);
          if (finishCallback) finishCallback();
        },
        id, num, true);
    return;
  }
  UIManager* manager = UIManager::Existing();
  StartShow(path, manager != nullptr ? manager->TopLayer().Get() : nullptr, targetTrans, baseTransPos, false,
            std::move(finishCallback));
}

Platform::Engine::Handle<RewardParticleHelper> RewardParticleHelper::StartShow(
    const std::string& path, Transform* effectParent, RectHandle targetTrans, Vector3 baseTransPos,
    bool showMainEffect, Action finishCallback) {
  if (!targetTrans || assetLoader == nullptr) return {};
  const AssetLoader::GameObject obj = assetLoader->LoadGameObjectSync(path, Platform::Engine::HandleOf(effectParent));
  if (!obj) return {};
  // Under the overlay the effect sits at its parent's origin and baseTransPos plays no part;
  // otherwise baseTransPos is a world position.
  if (showMainEffect)
    obj->GetTransform().SetLocalPosition({0, 0, 0});
  else
    obj->GetTransform().SetPosition(baseTransPos);
  Platform::Engine::Handle<RewardParticleHelper> helper = obj->GetComponent<RewardParticleHelper>();
  if (!helper) return {};
  helper->par = obj->GetComponent<Platform::Engine::ParticleSystem>();
  if (Platform::Engine::ParticleSystem* system = helper->par.Get())
    helper->arrPar.reserve(static_cast<size_t>(system->GetMaxParticles()));
  helper->SetTarget(targetTrans);
  helper->Play(targetTrans, std::move(finishCallback));
  helper->isCheckMask = false;
  return helper;
}

// The stand-in particle system has no custom simulation space of its own:
// positions are taken to be in the target's space.
void RewardParticleHelper::SetTarget(RectHandle targetTrans) { target = std::move(targetTrans); }

void RewardParticleHelper::Play(RectHandle targetTrans, Action finishCallback) {
  SetTarget(std::move(targetTrans));
  particleStopCallback = std::move(finishCallback);
  if (Platform::Engine::ParticleSystem* system = par.Get()) {
    system->Play(true);
    playing = true;
  }
}

// Starts the target's layer animation for as long as the longest-lived particle has left, but at
// least 1 second. Remaining lifetimes of 0.4 and 1.7 give 1.7; a call before the first Update
// finds arrCount still 0 and gives 1.
void RewardParticleHelper::CheckMask() {
  if (isCheckMask) return;
  isCheckMask = true;
  Platform::Engine::RectTransform* goal = target.Get();
  if (goal == nullptr) return;
  float longest = 0;
  for (int32_t i = 0; i < arrCount && i < static_cast<int32_t>(arrPar.size()); ++i)
    longest = std::max(longest, arrPar[static_cast<size_t>(i)].remainingLifetime);
  Platform::Engine::SceneObject& obj = goal->GetSceneObject();
  Platform::Engine::Handle<FlyTargetLayerHelper> layer = obj.GetComponent<FlyTargetLayerHelper>();
  if (!layer) layer = obj.AddComponent<FlyTargetLayerHelper>();
  if (FlyTargetLayerHelper* helper = layer.Get()) helper->StarAni(std::max(longest, 1.0f), false);
}

CommonLang::Ref<CommonLang::Array<Platform::Engine::Vector3>> RewardParticleHelper::BuildRoute(
    const Platform::Engine::Particle& p, int32_t padding) const {
  // A particle with 0.59 s left gets (0.59 - 0.3) / 0.02 = 14.5, cut to 14 steps. Below 0.3 s the
  // result is zero or negative, and Update copes with a null route.
  const int32_t steps = static_cast<int32_t>((p.remainingLifetime - kArriveEarly) / kRouteStep);
  return BeiSaiErBezier::GetBeiSaiErRoute(p.position, target->GetAnchoredPosition3D(), steps, 0.5f,
                                          static_cast<float>(padding));
}

void RewardParticleHelper::Update() {
  Platform::Engine::ParticleSystem* system = par.Get();
  if (system == nullptr) return;
  // Without the playing flag, a helper that was loaded but not yet played would look finished,
  // since its system is idle and empty too.
  if (playing && !system->IsPlaying() && system->GetParticleCount() == 0) {
    OnParticleSystemStopped();
    return;
  }
  if (!target) return;
  arrCount = system->GetParticles(arrPar);
  deltaTime = GetSceneObject().GetRuntime().DeltaTime();
  for (int32_t i = 0; i < arrCount; ++i) {
    Platform::Engine::Particle& p = arrPar[static_cast<size_t>(i)];
    if (p.remainingLifetime >= waitTime) continue;
    if (!allParRoutes.contains(i)) {
      allParRoutes[i] = BuildRoute(p, i % 2 == 1 ? paddingUp : paddingDown);
      routeIndex[i] = 0;
      parPlayTime[i] = 0;
    }
    parPlayTime[i] += deltaTime;
    // The index follows elapsed time, not frames. At 0.033 s a frame, the first two frames give 1
    // and then 3, so point 2 is skipped and the flight keeps its speed at low frame rates.
    tempIndex = static_cast<int32_t>(parPlayTime[i] / kRouteStep);
    if (tempIndex <= routeIndex[i]) continue;
    routeIndex[i] = tempIndex;
    if (allParRoutes[i] == nullptr) allParRoutes[i] = BuildRoute(p, paddingDown);
    const CommonLang::Ref<CommonLang::Array<Vector3>>& route = allParRoutes[i];
    // Past the route's last point the position is left as the particle system set it.
    if (route != nullptr && tempIndex < route->Length()) p.position = (*route)[tempIndex];
  }
  system->SetParticles(arrPar, arrCount);
}

void RewardParticleHelper::OnParticleSystemStopped() {
  playing = false;
  // The callback is taken out of the member before it runs, so it cannot run twice, and one stored
  // during the call is not wiped afterwards.
  Action callback = std::move(particleStopCallback);
  particleStopCallback = nullptr;
  if (callback) callback();
  GetSceneObject().GetRuntime().Destroy(&GetSceneObject());
}
