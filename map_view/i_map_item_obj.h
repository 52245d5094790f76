#pragma once

// IMapItemObj: a map item that carries map effects (a building, a unit, a
// reward box). It is the map effects' follow target (IMapEffectItem) and
// owns the effects bound to it.
//
// Threading: main thread only.

#include "anim/ports/map_effect_ports.h"

class MapEffectObject;

class IMapItemObj : public IMapEffectItem {
 public:
  // The item's engine object; empty once it is gone.
  virtual Platform::Engine::Handle<Platform::Engine::SceneObject> Object() const = 0;
  // Binds `effectObject` to the item; an effect bound already is ignored.
  virtual void BindEffect(MapEffectObject* effectObject) = 0;
  // Removes and disposes `effectObject` when it is bound.
  virtual void RemoveEffect(MapEffectObject* effectObject) = 0;
  // Disposes every bound effect.
  virtual void DisposeEffect() = 0;
};
