#pragma once

// IChoiceMapItem: a map item that answers taps: its tap box around its map
// position, its kind (ChoiceMapItemType) and its cell.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
}

class IChoiceMapItem {
 public:
  virtual ~IChoiceMapItem() = default;

  virtual bool IsDestroy() const = 0;
  virtual int64_t ChoiceMapItemId() const = 0;
  virtual float MapZ() const = 0;
  virtual float ItemW() const = 0;
  virtual void ItemW(float width) = 0;
  virtual float ItemH() const = 0;
  virtual void ItemH(float height) = 0;
  // True iff the map position lies strictly inside the item's tap box.
  virtual bool IsInChoiceRange(float mapPosX, float mapPosY) = 0;
  // One of ChoiceMapItemType.
  virtual int32_t ItemType() const = 0;
  // The item's cell index.
  virtual int32_t MapLocation() const = 0;
  virtual Platform::Engine::Handle<Platform::Engine::SceneObject> ItemObject() const = 0;
};
