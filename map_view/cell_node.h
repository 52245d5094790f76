#pragma once

// CellNode: the sprite node of one map cell and layer. It draws in the
// sorting layer "MapSorting", remembers the cell, sprite id and show layer
// it shows and carries the atlas effects of its entry (added on the first
// effect bind).
//
// Nodes come from a shared cache of at most MaxCacheCount nodes parked
// under the map frame's cache root child "CellNodePool" (made there when
// missing), or as copies of a template: Get copies one built in code, at
// scale CellNodeScale; Create copies the object template
// "Prefabs/Map/CellNode", which RegisterTemplate hands to the resources.
// A reset node has scale zero, so it draws nothing until its next user
// scales it.
//
// Show layers: 0 is shown at every camera zoom layer; any other show layer
// s is shown while the zoom layer is at most s.
//
// Threading: main thread only. The shared cache is a concurrent queue, but
// nothing relies on that.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class ComponentRegistry;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class AtlasValue;
class MapAtlasEffectComp;

// What a cell node keeps of the cell it shows; the map's nodes and the
// battle map's keep the same.
class CellNodeState {
 public:
  bool IsDestroy = false;
  int32_t gridIndex = -1;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spriteRenderer;
  Platform::Engine::Vector3 pos;
  uint32_t spriteIndex = 0;
  int32_t showLayer = 0;
};

class CellNode final : public Platform::Engine::Behaviour, public CellNodeState {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Sprite = Platform::Assets::Sprite;

  static constexpr Vector3 CellNodeScale{0.356f, 0.356f, 1};
  static constexpr int32_t MaxCacheCount = 3000;
  static constexpr const char* kTemplatePath = "Prefabs/Map/CellNode";
  static constexpr const char* kCacheName = "CellNodePool";
  static constexpr const char* kSortingLayer = "MapSorting";

  // Registers the component as "CellNode" ("Game.Map.CellNode").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Serves "Prefabs/Map/CellNode" (an object "CellNode" with a sprite
  // renderer) from code.
  static void RegisterTemplate();

  // A node from the shared cache, else a new copy of the built-in
  // template, under `parent` with the engine layer of `parent`'s object.
  // Empty without a map frame.
  static Platform::Engine::Handle<CellNode> Get(Platform::Engine::Transform* parent);
  // Parks a node in the shared cache (reset, under "CellNodePool"). A
  // missing or destroyed node is ignored; when the cache is full the
  // node's object is destroyed; nothing happens while the application
  // quits.
  static void Put(CellNode* cellNode);
  static void PutList(const std::vector<Platform::Engine::Handle<CellNode>>& list);
  // A new copy of "Prefabs/Map/CellNode" under `parent`; empty when the
  // template cannot be loaded.
  static Platform::Engine::Handle<CellNode> Create(Platform::Engine::Transform* parent);
  // Nodes in the shared cache.
  static int32_t CacheCount();
  // Test hook: forgets the shared cache and the templates.
  static void TEST_Reset();

  // Sets the sprite (none for null), sorting layer "MapSorting", the order
  // and showLayer = `layer`. `cameraLayer` is not used.
  void SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t layer, int32_t sortingOrder,
                 int32_t cameraLayer = 0);
  // Binds the entry's effect at the position with the node's sorting;
  // nothing when the entry names no effect.
  void BindEffect(const AtlasValue& atlasValue, const Vector3& effectPos, int32_t spriteTurn);
  void BindEffect(const AtlasValue& atlasValue, float posX, float posY, float posZ,
                  int32_t spriteTurn);
  // Turns the renderer and the bound effects on.
  void Enable();
  // Show layer 0: the renderer on (effects untouched); otherwise renderer
  // and effects on iff showLayer >= `cameraLayer`.
  void CameraLayerChange(int32_t cameraLayer);
  // Removes the sprite and gives back the bound effects.
  void ClearSprite();
  // Forgets the cell, sprite id, position and scale, resets the effects and
  // scales the object to zero.
  void ResetNode();
  void Clear() { ResetNode(); }
  void SetSpIndex(uint32_t spIndex) noexcept { spriteIndex = spIndex; }
  void SetMaterial(std::shared_ptr<Platform::Engine::Material> material);

  float setScale = 0;
  Platform::Engine::Handle<MapAtlasEffectComp> atlasEffectComp;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
