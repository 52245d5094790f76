/*
 * Supplies the sprite nodes that show map cells and recycles them through one process-wide cache.
 * Get takes a parked node or copies a template built in code, Put resets a node and parks it, and
 * Create copies a loaded template without looking in the cache. A node in use gets its sprite,
 * order and show layer from SetSprite, may then get an effect from BindEffect, and is switched on
 * and off by CameraLayerChange as the camera zooms.
 */
#include "map_view/cell_node.h"

#include <optional>
#include <utility>

#include "frame/game_app.h"
#include "game_utils/idle_queue.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_resource.h"
#include "map_view/map_atlas_effect_comp.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;

// One instance serves all the static methods. It stores handles rather than owning pointers,
// because the engine objects behind them can be destroyed while this lives on; test a handle
// before using it.
struct CellNodeShared {
  GameUtils::IdleQueue<Handle<CellNode>> pool;
  Handle<Transform> cacheTrans;
  Handle<SceneObject> TemplateObj;
  Handle<SceneObject> BaseCellNode;
};

CellNodeShared& CellNodeStatics() {
  static CellNodeShared shared;
  return shared;
}

// "CellNodePool" under the map frame's cache root, made there when the
// frame has none; null without a frame.
Transform* CellNodeCacheTrans() {
  CellNodeShared& shared = CellNodeStatics();
  // The remembered transform counts only while it is alive. After that the search below runs again
  // under the current cache root.
  if (Transform* cache = shared.cacheTrans.Get()) return cache;
  SceneObject* root = MapMain::CacheRoot.Get();
  if (root == nullptr) return nullptr;
  Handle<Transform> found = root->GetTransform().Find(CellNode::kCacheName);
  if (!found)
    found = HandleOf(
        &root->GetRuntime().CreateObject(CellNode::kCacheName, &root->GetTransform())->GetTransform());
  shared.cacheTrans = found;
  return found.Get();
}

int32_t CellNodeLayerOf(const Transform* parent) {
  return parent != nullptr ? parent->GetSceneObject().GetLayer() : 0;
}

}  // namespace

void CellNode::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<CellNode, Platform::Engine::Behaviour>("CellNode", "Game.Map.CellNode");
}

// Describes an object with a sprite renderer and no CellNode component; Create adds that to the
// loaded model before copying it.
void CellNode::RegisterTemplate() {
  Platform::Engine::ObjectDescription node;
  node.name = "CellNode";
  Platform::Engine::ComponentDescription renderer;
  renderer.type = "SpriteRenderer";
  node.components.push_back(std::move(renderer));
  ResourceManager::SetCodeTemplate(kTemplatePath,
                                   std::make_shared<const Platform::Engine::ObjectDescription>(
                                       std::move(node)));
}

Handle<CellNode> CellNode::Get(Transform* parent) {
  CellNodeShared& shared = CellNodeStatics();
  Transform* cache = CellNodeCacheTrans();
  // The template is parked under the cache and the runtime is reached through it, so nothing can
  // be made without one.
  if (cache == nullptr) return {};
  Platform::Engine::Runtime& runtime = cache->GetSceneObject().GetRuntime();
  // Built on the first call and again if the model has died. Both components go on before the
  // first copy is made, so every copy has them.
  if (!shared.TemplateObj) {
    const Handle<SceneObject> model = runtime.CreateObject("CellNode", cache);
    model->AddComponent<SpriteRenderer>()->SetSortingLayerName(kSortingLayer);
    model->AddComponent<CellNode>();
    shared.TemplateObj = model;
  }
  // Dead entries are thrown away until a live node turns up or the queue is empty. With two dead
  // entries ahead of a live one, three are taken and the third is returned.
  while (std::optional<Handle<CellNode>> cached = shared.pool.TryTake()) {
    CellNode* node = cached->Get();
    if (node == nullptr || node->IsDestroy) continue;  // went with its parent while parked
    node->GetTransform().SetParent(parent);
    node->GetSceneObject().SetLayer(CellNodeLayerOf(parent));
    return *cached;
  }
  // Only a new copy gets CellNodeScale. A node from the cache still has the zero scale ResetNode
  // gave it, so a caller must set the scale itself to cover both cases.
  const Handle<SceneObject> copy = runtime.Instantiate(*shared.TemplateObj, parent);
  copy->GetTransform().SetLocalScale(CellNodeScale);
  copy->SetLayer(CellNodeLayerOf(parent));
  return copy->GetComponent<CellNode>();
}

void CellNode::Put(CellNode* cellNode) {
  if (cellNode == nullptr || cellNode->IsDestroy || cellNode->IsDestroyed()) return;
  CellNodeShared& shared = CellNodeStatics();
  SceneObject& object = cellNode->GetSceneObject();
  // The count is taken before this node is added: with 2999 parked it becomes the 3000th, with
  // 3000 parked its object is destroyed instead.
  if (shared.pool.Count() >= MaxCacheCount) {
    object.GetRuntime().Destroy(&object);
    return;
  }
  if (GameApp::IsQuit.load()) return;
  // The reset comes before the handle is queued, so whatever Get takes out has already lost its
  // old cell.
  cellNode->ResetNode();
  if (Transform* cache = CellNodeCacheTrans()) object.GetTransform().SetParent(cache);
  const Handle<CellNode> handle = HandleOf(cellNode);
  if (shared.pool.Reserve(handle)) shared.pool.Commit(handle);
}

void CellNode::PutList(const std::vector<Handle<CellNode>>& list) {
  for (const Handle<CellNode>& node : list) Put(node.Get());
}

Handle<CellNode> CellNode::Create(Transform* parent) {
  CellNodeShared& shared = CellNodeStatics();
  // A failed load leaves BaseCellNode empty, so the next call tries again. Copies keep the
  // template's own scale and engine layer, unlike those from Get.
  if (!shared.BaseCellNode) {
    const Handle<SceneObject> model =
        MapResource::LoadSceneObject(kTemplatePath, HandleOf(CellNodeCacheTrans()));
    if (!model) return {};
    model->AddComponent<CellNode>();
    shared.BaseCellNode = model;
  }
  const Handle<SceneObject> copy =
      shared.BaseCellNode->GetRuntime().Instantiate(*shared.BaseCellNode, parent);
  return copy->GetComponent<CellNode>();
}

int32_t CellNode::CacheCount() {
  return CellNodeStatics().pool.Count();
}

void CellNode::TEST_Reset() {
  CellNodeShared& shared = CellNodeStatics();
  shared.pool.TakeAll();
  shared.cacheTrans = {};
  shared.TemplateObj = {};
  shared.BaseCellNode = {};
}

// The renderer is looked up once here. The other methods test the handle, so a node without a
// renderer skips the drawing steps.
void CellNode::Awake() {
  spriteRenderer = GetSceneObject().GetComponent<SpriteRenderer>();
}

// Get and Put read this flag to turn away a node whose object is going.
void CellNode::OnDestroy() {
  IsDestroy = true;
}

void CellNode::SetSprite(const std::shared_ptr<Sprite>& sprite, int32_t layer,
                         int32_t sortingOrder, int32_t /*cameraLayer*/) {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) {
    renderer->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
    renderer->SetSortingLayerName(kSortingLayer);
    renderer->SetSortingOrder(sortingOrder);
  }
  // Stored even without a renderer. It takes effect at the next CameraLayerChange; nothing is
  // shown or hidden here.
  showLayer = layer;
}

void CellNode::BindEffect(const AtlasValue& atlasValue, const Vector3& effectPos,
                          int32_t spriteTurn) {
  if (!atlasValue.effectName || atlasValue.effectName->empty()) return;
  if (!atlasEffectComp) atlasEffectComp = GetSceneObject().AddComponent<MapAtlasEffectComp>();
  // The effect copies the sorting the renderer has at this moment, so call SetSprite first when
  // the order changes. Without a renderer it uses "MapSorting" and order 0.
  const SpriteRenderer* renderer = spriteRenderer.Get();
  atlasEffectComp->BindEffect(atlasValue, effectPos, spriteTurn,
                              renderer != nullptr ? renderer->GetSortingLayerName() : kSortingLayer,
                              renderer != nullptr ? renderer->GetSortingOrder() : 0);
}

void CellNode::BindEffect(const AtlasValue& atlasValue, float posX, float posY, float posZ,
                          int32_t spriteTurn) {
  BindEffect(atlasValue, Vector3{posX, posY, posZ}, spriteTurn);
}

void CellNode::Enable() {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetEnabled(true);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->EnableRender(true);
}

void CellNode::CameraLayerChange(int32_t cameraLayer) {
  SpriteRenderer* renderer = spriteRenderer.Get();
  if (showLayer == 0) {
    if (renderer != nullptr) renderer->SetEnabled(true);
    return;
  }
  // With showLayer 3 the node is shown at zoom layers up to 3 and hidden from 4 on.
  const bool shown = showLayer >= cameraLayer;
  if (renderer != nullptr) renderer->SetEnabled(shown);
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->EnableRender(shown);
}

// Keeps the cell, scale and show layer, so the node can take another sprite in place; ResetNode is
// the one that prepares it for the cache.
void CellNode::ClearSprite() {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSprite({});
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->RemoveBindEffect();
}

// The renderer's sprite and showLayer stay as they were; the zero scale hides the old sprite until
// SetSprite replaces both.
void CellNode::ResetNode() {
  gridIndex = -1;
  setScale = 0;
  pos = {};
  spriteIndex = 0;
  if (MapAtlasEffectComp* effects = atlasEffectComp.Get()) effects->ResetComp();
  GetTransform().SetLocalScale({0, 0, 0});
}

void CellNode::SetMaterial(std::shared_ptr<Platform::Engine::Material> material) {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetMaterial(std::move(material));
}
