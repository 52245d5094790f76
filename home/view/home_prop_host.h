#pragma once

// IHomePropHost: what the home map's small views (fishing spots, reward
// boxes, tutorial bonfires) need of the home map view. Every default is
// a view with nothing behind it: no grid, no renderer, no script hooks,
// an idle camera; the views then draw nothing and stay inert.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/effects/client_effect_comp.h"

namespace Platform::Engine {
class Camera;
class Material;
class Transform;
}  // namespace Platform::Engine

class HomeFishingSpotObj;
class IChoiceMapItem;
class IMapEffectItem;
struct LaunchMapEffect;
class MapBasicData;
class MapEffectObject;

class IHomePropHost {
 public:
  virtual ~IHomePropHost() = default;

  virtual bool IsHostDestroyed() const { return false; }
  // The home's grid; null before the map is bound.
  virtual std::shared_ptr<const MapBasicData> BasicData() const { return nullptr; }
  // The engine layer of the view's object.
  virtual int32_t ViewLayer() const { return 0; }
  // The view's UI node (hidden effects wait there) and its sorting node.
  virtual Platform::Engine::Transform* UINode() { return nullptr; }
  virtual Platform::Engine::Transform* SortingNode() { return nullptr; }
  virtual Platform::Engine::Camera* MapCamera() { return nullptr; }
  virtual std::shared_ptr<Platform::Engine::Material> BaseMapMaterial() const { return nullptr; }

  // The home renderer's static lights; HasHomeRenderer false: none.
  virtual bool HasHomeRenderer() const { return false; }
  virtual void AddOrUpdateStaticLight(int64_t /*id*/, float /*x*/, float /*y*/, float /*r*/, int32_t /*type*/) {}
  virtual void RemoveStaticLight(int64_t /*id*/) {}

  // Shows the requested map effect bound to `item`; null when none shows.
  virtual MapEffectObject* ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& /*launchEffect*/,
                                         const std::shared_ptr<IMapEffectItem>& /*item*/) {
    return nullptr;
  }
  // Hands a client effect back to the shared effect pool (without one:
  // the effect destroys itself).
  virtual void DestroyEffectComp(const EffectCompHandle& effect);

  // Script hooks (Delegate_CreateFishingSpotEffect and its kin); unset
  // ones do nothing or answer null.
  virtual void CreateFishingSpotEffect(HomeFishingSpotObj& /*spot*/) {}
  virtual void CreateFishingSpotWorker(HomeFishingSpotObj& /*spot*/) {}
  virtual IClientEffectComp* CreateDefaultBonfireEffectComp(Platform::Engine::Transform* /*parent*/) {
    return nullptr;
  }
  virtual IClientEffectComp* CreateBonfireEffectComp(int32_t /*lampType*/, Platform::Engine::Transform* /*parent*/) {
    return nullptr;
  }

  // The camera move to a fisherman: the view's flag, and the controller's
  // touch, click, drag and scale blocks all at once.
  virtual bool IsMoveToFisherman() const { return false; }
  virtual void IsMoveToFisherman(bool /*moving*/) {}
  virtual void BlockMapInput(bool /*blocked*/) {}

  // The progress tip over an opening reward box (by default the map's
  // pooled MapProgressTip).
  virtual void ShowRewardBoxProgress(int64_t boxId, Platform::Engine::Transform* parent, float totalSeconds);
  virtual void HideRewardBoxProgress(int64_t boxId);

  // The view's tappable items (allMapChoiceItems).
  virtual void AppendChoiceItem(IChoiceMapItem* /*item*/) {}
  virtual void RemoveChoiceItem(IChoiceMapItem* /*item*/) {}
};

namespace Platform::Engine {
class ComponentRegistry;
}

// The map effects bound to one prop view (a fishing spot, a reward box).
class PropMapEffects {
 public:
  // Bound effects are drawn at this share of their request's scale.
  static constexpr float kScale = 0.06f;

  // Nothing for null or an effect listed already. Else lists `effect`,
  // gives it `order`, makes `item` its follow target under `itemId` and
  // multiplies its local scale by its request's Scale x kScale.
  void Bind(MapEffectObject* effect, const std::shared_ptr<IMapEffectItem>& item, int64_t itemId, int32_t order);
  // Disposes `effect` when it is listed.
  void Remove(MapEffectObject* effect);
  void DisposeAll();
  const std::vector<Platform::Engine::Handle<MapEffectObject>>& List() const noexcept { return list; }

 private:
  std::vector<Platform::Engine::Handle<MapEffectObject>> list;
};

// Hands `effect` back to the shared effect pool; without a pool the
// effect destroys itself. Nothing for a gone effect.
void DestroyHomePropEffect(const EffectCompHandle& effect);

// Registers the prop views' component types (fishing spot, reward box,
// bonfire, atmosphere prop, building area quad); a type registered already is kept.
void RegisterHomePropViewComponents(Platform::Engine::ComponentRegistry& registry);
