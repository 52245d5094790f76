#pragma once

// RewardParticleHelper: the component on a currency effect
// ("Prefabs/Effect/Currency_Fly/<name>") whose particles swarm into a UI
// target. A particle whose remaining life drops below waitTime gets a
// curved route once, one point per 0.02 s, ending 0.3 s before its death;
// routes stay keyed by the particle's buffer index for the effect's life.
// A particle with too little life for two steps keeps flying as the
// system moves it.
//
// When the system has stopped and its particles are gone, the stop
// callback runs once and the effect object is destroyed.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/array.h"
#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/particle_system.h"

class AssetLoader;

namespace Platform::Engine {
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class RewardParticleHelper : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;
  using RectHandle = Platform::Engine::Handle<Platform::Engine::RectTransform>;
  using Vector3 = Platform::Engine::Vector3;

  static constexpr const char* kEffectRoot = "Prefabs/Effect/Currency_Fly/";
  static constexpr float kRouteStep = 0.02f;
  static constexpr float kArriveEarly = 0.3f;

  // The shared loader of both reward helpers.
  static void SetAssetLoader(std::shared_ptr<AssetLoader> loader);
  static void ShowEffect(Vector3 baseTransPos, RectHandle targetTrans, int64_t num, const std::string& effectName,
                         bool showMainEffect, int32_t id, Action finishCallback);
  static Platform::Engine::Handle<RewardParticleHelper> StartShow(const std::string& path,
                                                                  Platform::Engine::Transform* effectParent,
                                                                  RectHandle targetTrans, Vector3 baseTransPos,
                                                                  bool showMainEffect, Action finishCallback);

  void SetTarget(RectHandle targetTrans);
  void Play(RectHandle targetTrans, Action finishCallback);
  void CheckMask();

  static inline std::shared_ptr<AssetLoader> assetLoader;
  bool isCheckMask = false;
  Platform::Engine::Handle<Platform::Engine::ParticleSystem> par;
  std::vector<Platform::Engine::Particle> arrPar;
  int32_t arrCount = 0;
  RectHandle target;
  float waitTime = 0.6f;
  int32_t paddingDown = -500;
  int32_t paddingUp = 800;
  std::map<int32_t, CommonLang::Ref<CommonLang::Array<Vector3>>> allParRoutes;
  std::map<int32_t, int32_t> routeIndex;
  std::map<int32_t, float> parPlayTime;
  float deltaTime = 0;
  int32_t tempIndex = 0;
  Action particleStopCallback;

 protected:
  void Update() override;

 private:
  CommonLang::Ref<CommonLang::Array<Vector3>> BuildRoute(const Platform::Engine::Particle& p, int32_t padding) const;
  void OnParticleSystemStopped();
  bool playing = false;
};
