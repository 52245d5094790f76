#pragma once

// MapEffectAnimation: the map's entry to the shared effect pool (load,
// queue for destruction) and its own ready-component pool keyed by effect
// file name (Get, Put; the script layer uses these). Its instances are thin
// wrappers over one animator or particle effect.
//
// Threading: main thread, except that the ready-component map is locked.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/map_effect_object.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Animator;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace Platform::Engine

class ParticelsOrderSet;

class MapEffectAnimation {
 public:
  using Parent = Platform::Engine::Handle<Platform::Engine::Transform>;
  using MapObjectRef = std::shared_ptr<MapEffectMapObject>;

  // The effect kind played for a SpellEffectTypeEnum value; frames and
  // unknown values play as animators.
  static AnimationTypeEnum KindOf(int32_t effectType);
  // Plays the effect through the shared pool; empty when none was made.
  // `mapObject` is not used.
  static EffectCompHandle LoadMapEffectAnimation(const std::string& fileName, const std::string& filePath,
                                                 int32_t effectType, const Parent& parent,
                                                 const MapObjectRef& mapObject, bool isLoop);
  // A parked component of `fileName` moved under `parent`, else a new one.
  static EffectCompHandle Get(const std::string& fileName, const std::string& filePath, int32_t effectType,
                              const Parent& parent, const MapObjectRef& mapObject, bool isLoop);
  // Resets and parks `effectComp`; nothing for a destroyed, nameless or
  // parked one, or while the application quits.
  static void Put(const EffectCompHandle& effectComp);
  static void DisposeMapEffectAnimation(const MapEffectAnimation* effectAnimation);
  // Parked components of `fileName`, and emptying the pool (tests, tools).
  static size_t ParkedCount(const std::string& fileName);
  static void ClearPool();

  MapEffectAnimation(std::string fileName, MapObjectRef mapObject);
  virtual ~MapEffectAnimation() = default;
  MapEffectAnimation(const MapEffectAnimation&) = delete;
  MapEffectAnimation& operator=(const MapEffectAnimation&) = delete;

  virtual Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const = 0;
  virtual EffectAnimationTypeEnum Type() const = 0;
  // Stores `renderer`, moving it into the map's sorting layer.
  virtual void SetRenderer(const Platform::Engine::Handle<Platform::Engine::Renderer>& renderer);
  virtual void SetSortingOrder(int32_t order);
  virtual void Update() {}

  bool IsDestroy() const;
  bool IsValid = false;

  MapObjectRef mapObject;
  std::string fileName;
  bool isLoop = false;
  Platform::Engine::Handle<Platform::Engine::Renderer> renderer;
  EffectCompHandle effectComp;
};

class MapEffectAnimatorAnimation : public MapEffectAnimation {
 public:
  MapEffectAnimatorAnimation(std::string fileName, MapObjectRef mapObject);

  Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const override;
  EffectAnimationTypeEnum Type() const override { return EffectAnimationTypeEnum::Animator; }
  // Replays the state from the start once it has run through, when looping.
  void Update() override;

  void SetAnimation(const Platform::Engine::Handle<Platform::Engine::Animator>& animator);
  // Seconds of the animator's current state on layer 0.
  float AnimationLifeTime() const;

  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  std::string animationName;
};

class MapEffectParticelsAnimation : public MapEffectAnimation {
 public:
  using MapEffectAnimation::MapEffectAnimation;

  Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const override;
  EffectAnimationTypeEnum Type() const override { return EffectAnimationTypeEnum::Particels; }
  void SetSortingOrder(int32_t order) override;

  // Adds `order` to the sorting order of every particle renderer under
  // `ps`, inactive ones included.
  void SetParticelsOrder(int32_t order);

  Platform::Engine::Handle<Platform::Engine::ParticleSystem> ps;
  Platform::Engine::Handle<ParticelsOrderSet> OrderSet;
};
