#pragma once

// MapAtlasEffectComp: the atlas effects of one sprite node (a cell node or
// a sort object), added to the node on demand. It binds at most one effect
// per effect name, places it beside the node (same parent, same engine
// layer) with the entry's offset, rotation and scale, and shows, hides,
// re-orders and gives back its effects with the node.
//
// Binding is asynchronous: the load runs as a routine on the map driver
// (MapCtrl::Instance()), so it goes on when the node's object is switched
// off. A node reset (ResetComp) or destroyed while its effect loads gets
// no effect: the effect goes back to the pool when it arrives.
//
// Positions are in the space of the node's parent, as the node's own.
// Placement by the sprite's turn: 0 at pos + offset; 1 (mirrored
// horizontally) with the x offset mirrored; any other turn leaves the
// effect where it is.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class AtlasValue;

class MapAtlasEffectComp final : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using BoundEffects = std::map<std::string, EffectCompHandle>;

  // Registers the component as "MapAtlasEffectComp" ("Game.Map.MapAtlasEffectComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Binds the entry's effect at `pos` for a sprite of turn `spriteTurn`,
  // drawn in `sortingLayerName` at `sortingOrder`. Nothing for an entry
  // without an effect name, nor when an effect of that name is bound.
  void BindEffect(const AtlasValue& atlasValue, const Vector3& pos, int32_t spriteTurn,
                  const std::string& sortingLayerName, int32_t sortingOrder);
  // Shows or hides every bound effect still there.
  void EnableRender(bool enable);
  void SetSortingOrder(const std::string& sortingLayerName, int32_t sortingOrder);
  // Gives every bound effect still there back to the pool and forgets all.
  void RemoveBindEffect();
  // Marks the node released (a pending load then gives its effect back)
  // and gives back what is bound.
  void ResetComp();

  bool IsDestroy = false;

  // The bound effects; none before the first bind.
  const std::optional<BoundEffects>& BindEffects() const noexcept { return bindEffects; }
  bool IsReset() const noexcept { return isReset; }

 protected:
  void OnDestroy() override;

 private:
  friend class MapAtlasEffectCompBinding;

  std::optional<BoundEffects> bindEffects;
  bool isReset = false;
};
