/*
 * Moves an effect's renderers through sorting orders as a group. CollectRenderers fills
 * allRenderers and orderPass in step, so index i means the same renderer in both, and
 * SetSortingOrder adds the new order to those offsets.
 */
#include "game_utils/particels_order_set.h"

#include <nlohmann/json.hpp>

#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::Renderer;

Handle<ParticelsOrderSet> ParticelsOrderSet::AddParticelsOrderSet(Platform::Engine::Transform* transform) {
  if (transform == nullptr) return {};
  Platform::Engine::SceneObject& object = transform->GetSceneObject();
  if (Handle<ParticelsOrderSet> found = object.GetComponent<ParticelsOrderSet>()) return found;
  return object.AddComponent<ParticelsOrderSet>();
}

// BaseRendererOrder enters the offsets when they are computed, so a value applied after collection
// leaves orderPass unchanged until SetBaseRenderOrder runs. A missing key keeps the present value.
void ParticelsOrderSet::ApplyParams(const nlohmann::json& params) {
  if (const auto found = params.find("BaseRendererOrder"); found != params.end())
    BaseRendererOrder = found->get<int32_t>();
}

void ParticelsOrderSet::OnEnable() {
  if (!mCollected) CollectRenderers();
}

void ParticelsOrderSet::CollectRenderers() {
  mCollected = true;
  allRenderers = GetSceneObject().GetComponentsInChildren<Renderer>();
  orderPass.clear();
  // With a base of 10, renderers at 12 and 15 store 2 and 5; SetSortingOrder(100) then puts them
  // at 102 and 105.
  for (const Handle<Renderer>& renderer : allRenderers)
    orderPass.push_back(renderer->GetSortingOrder() - BaseRendererOrder);
  baseRenderer = GetSceneObject().GetComponent<Renderer>();
}

void ParticelsOrderSet::SetBaseRenderOrder(int32_t order) {
  BaseRendererOrder = order;
  orderPass.resize(allRenderers.size());
  // A renderer that is gone keeps its entry, so later indices still match. Before collection the
  // list is empty and only the base is stored, for CollectRenderers to use.
  for (size_t i = 0; i < allRenderers.size(); ++i)
    if (const Renderer* renderer = allRenderers[i].Get()) orderPass[i] = renderer->GetSortingOrder() - order;
}

void ParticelsOrderSet::SetSortingLayer(const std::string& layerName) {
  if (!mCollected) CollectRenderers();
  for (const Handle<Renderer>& renderer : allRenderers)
    if (renderer) renderer->SetSortingLayerName(layerName);
}

void ParticelsOrderSet::SetSortingOrder(int32_t order) {
  // Offsets must be read before the loop overwrites the orders. The loop leaves orderPass alone,
  // so repeated calls replace the order and do not add up.
  if (!mCollected) CollectRenderers();
  for (size_t i = 0; i < allRenderers.size(); ++i)
    if (Renderer* renderer = allRenderers[i].Get())
      renderer->SetSortingOrder(order + (i < orderPass.size() ? orderPass[i] : 0));
}

void ParticelsOrderSet::SetLayer(int32_t layer) {
  if (!mCollected) CollectRenderers();
  for (const Handle<Renderer>& renderer : allRenderers)
    if (renderer) renderer->GetSceneObject().SetLayer(layer);
}

void ParticelsOrderSet::SetRenderScale(float scaleX, float scaleY, float scaleZ) {
  if (!mCollected) return;
  for (const Handle<Renderer>& renderer : allRenderers)
    if (renderer && renderer != baseRenderer) renderer->GetTransform().SetLocalScale({scaleX, scaleY, scaleZ});
}

void ParticelsOrderSet::EnableRender(bool enable) {
  if (!mCollected) return;
  for (const Handle<Renderer>& renderer : allRenderers)
    if (renderer) renderer->SetEnabled(enable);
}
