#pragma once

// EffectRes: one named particle effect of a MapEffectPlay, loaded once and
// shown and hidden again. A non-looping play starts its timer routine under
// "Effect_" + name on the CoroutineMgr; records sharing a name share that
// key, so while one timer holds it no other starts.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class LifecycleComp;

class EffectRes : public std::enable_shared_from_this<EffectRes> {
 public:
  using OnPlay = std::function<void(const std::shared_ptr<EffectRes>& effectRes)>;

  explicit EffectRes(std::string effectName) : name(std::move(effectName)) {}

  // Key of the timer routine.
  std::string RoutineKey() const { return "Effect_" + name; }

  // Shows the effect at its position and scale and plays its systems.
  void Play(bool isLoop);
  // Hides the effect; false (forgetting the object) when the engine
  // destroyed it meanwhile.
  bool Close();
  void ChangeOrder(int32_t order);
  void SetGameObject(const Platform::Engine::Handle<Platform::Engine::SceneObject>& gameObject,
                     const std::string& sortingLayerName, int32_t sortingOrder);
  void RegistOnPlay(OnPlay action) { onPlay = std::move(action); }
  // Sets the layer of the transform's object and of all its descendants.
  static void SetLayer(Platform::Engine::Transform& transform, int32_t layer);

  std::string name;
  std::string particleName;
  Platform::Engine::Handle<Platform::Engine::SceneObject> gameObject;
  Platform::Engine::Handle<LifecycleComp> lifeComp;
  bool save = false;
  float posX = 0, posY = 0, posZ = 0;
  float scaleX = 0, scaleY = 0, scaleZ = 1;
  int32_t effectOrder = 0;
  Platform::Engine::Handle<Platform::Engine::ParticleSystem> particle;
  std::optional<float> waitSeconds;
  std::vector<Platform::Engine::Handle<Platform::Engine::ParticleSystem>> particles;
  OnPlay onPlay;
};
