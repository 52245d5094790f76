#pragma once

// BattleMapCellNode: the sprite node of one battle map cell in one view
// layer (beach, ground or a raised item). It lives on a copy of the
// "Prefabs/Map/CellNode" template (served from code by CellNode's
// RegisterTemplate) and draws in the sorting layer "Default".
//
// Show layers: 0 is drawn at every camera layer; any other show layer s is
// drawn while the camera layer is at most s.
//
// A reset node (pooled) has no cell, sprite id 0, its renderer off and
// unit scale.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "map_view/cell_node.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class AssetLoader;

class BattleMapCellNode final : public Platform::Engine::Behaviour, public CellNodeState {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Sprite = Platform::Assets::Sprite;

  static constexpr std::string_view kTemplatePath = "Prefabs/Map/CellNode";
  static constexpr const char* kSortingLayer = "Default";

  // Registers the component as "BattleMapCellNode".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Spawns the template under `parent` through `assetLoader` and adds the
  // component; empty when the template cannot be spawned.
  static Platform::Engine::Handle<BattleMapCellNode> Create(AssetLoader& assetLoader,
                                                            Platform::Engine::Transform* parent);

  // Sets the sprite (none for null), turns the renderer on, sets the
  // order and showLayer = `layer`, then applies `cameraLayer`.
  void SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t layer, int32_t sortingOrder,
                 int32_t cameraLayer);
  // With a show layer other than 0: the renderer is on iff
  // showLayer >= camerLayer. Show layer 0 is left as it is.
  void CameraLayerChange(int32_t camerLayer);
  void Enable();
  // Forgets cell, position and sprite id; renderer off; unit scale.
  void ResetNode();
  void Clear() { ResetNode(); }
  void SetColor(const Platform::Engine::Color& color);
  void ClearSprite();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
