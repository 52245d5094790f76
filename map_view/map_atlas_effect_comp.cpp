/*
 * Attaches pooled effects to a map node, one per effect name. BindEffect copies the settings into
 * a request and starts a routine, which loads the effect, places it, waits a frame, then shows it
 * and files it in bindEffects. The node or the effect can vanish during either wait, so the
 * routine checks both again afterwards and returns an effect it can't use to the pool. ResetComp
 * and OnDestroy return the filed effects.
 */
#include "map_view/map_atlas_effect_comp.h"

#include <utility>

#include "map/frame/map_ctrl.h"
#include "map_data/atlas_value.h"
#include "map_view/map_atlas_effect_pool.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Engine::Vector3;

// What a bind routine needs of the entry, copied so the routine owns it.
struct MapAtlasEffectBindRequest {
  std::string effectName;
  int32_t effectType = 0;
  Vector3 offset;
  Vector3 rotation;
  Vector3 scale;
  Vector3 pos;
  int32_t spriteTurn = 0;
  std::string sortingLayerName;
  int32_t sortingOrder = 0;
};

class MapAtlasEffectCompBinding {
 public:
  // Takes a handle to the node because the routine can outlive it, and the request by value so
  // that it stays valid across the waits.
  static Routine Bind(Handle<MapAtlasEffectComp> self, MapAtlasEffectBindRequest request);

 private:
  // Null for an empty handle and also for an effect that still exists but is marked destroyed.
  static IClientEffectComp* Live(const EffectCompHandle& comp) {
    IClientEffectComp* effect = comp.Get();
    return effect != nullptr && !effect->IsDestroy() ? effect : nullptr;
  }
  static void GiveBack(const std::string& effectName, const EffectCompHandle& effect) {
    if (MapAtlasEffectPool* pool = MapAtlasEffectPool::Current())
      pool->RecoverEffectComp(effectName, effect);
  }
  static void Place(IClientEffectComp& effect, const MapAtlasEffectComp& node,
                    const MapAtlasEffectBindRequest& request);
};

void MapAtlasEffectCompBinding::Place(IClientEffectComp& effect, const MapAtlasEffectComp& node,
                                      const MapAtlasEffectBindRequest& request) {
  Platform::Engine::SceneObject& object = effect.GetSceneObject();
  Platform::Engine::Transform& trans = object.GetTransform();
  // The effect becomes a sibling of the node, not its child, so request.pos is read in the space
  // of the node's parent.
  trans.SetParent(node.GetTransform().GetParent().Get());  // local placement kept
  object.SetLayer(node.GetSceneObject().GetLayer());
  effect.SetSortingOrder(request.sortingLayerName, request.sortingOrder);
  const Vector3& p = request.pos;
  const Vector3& o = request.offset;
  // A turn of 1 mirrors the x offset: with pos.x 10 and offset 2, the effect sits at 12 for turn 0
  // and at 8 for turn 1. Other values leave the position unchanged.
  if (request.spriteTurn == 0)
    trans.SetLocalPosition({p.x + o.x, p.y + o.y, p.z + o.z});
  else if (request.spriteTurn == 1)
    trans.SetLocalPosition({p.x - o.x, p.y + o.y, p.z + o.z});
  trans.SetLocalScale(request.scale);
  trans.SetLocalEulerAngles(request.rotation);
}

Routine MapAtlasEffectCompBinding::Bind(Handle<MapAtlasEffectComp> self,
                                        MapAtlasEffectBindRequest request) {
  MapAtlasEffectPool* pool = MapAtlasEffectPool::Current();
  if (pool == nullptr) co_return;
  // The callback writes to these two locals by reference, and the loop below keeps the routine
  // waiting until it has answered.
  EffectCompHandle effect;
  bool answered = false;
  co_await pool->GetEffectCompAsync(request.effectName, request.effectType,
                                    [&effect, &answered](const EffectCompHandle& got) {
                                      effect = got;
                                      answered = true;
                                    });
  while (!answered) co_await NextFrame{};
  IClientEffectComp* live = Live(effect);
  // The load brought no usable effect, so there is nothing to give back.
  if (live == nullptr) co_return;
  const MapAtlasEffectComp* node = self.Get();
  if (node == nullptr) {  // the node went while loading
    GiveBack(request.effectName, effect);
    co_return;
  }
  Place(*live, *node, request);
  co_await NextFrame{};
  // Pointers taken before the wait may be stale, so the effect and the node are both fetched again
  // from their handles.
  live = Live(effect);
  if (live == nullptr) co_return;
  MapAtlasEffectComp* comp = self.Get();
  // Also catches a node that was reset and has not been bound again since.
  if (comp == nullptr || comp->isReset) {
    GiveBack(request.effectName, effect);
    co_return;
  }
  live->EnableRender(true);
  live->Play(true);
  if (!comp->bindEffects) comp->bindEffects.emplace();
  // A name is filed only here, so two BindEffect calls made before the first load ends both get
  // this far. The first keeps its place and the second effect goes back to the pool.
  if (!comp->bindEffects->emplace(request.effectName, effect).second)
    GiveBack(request.effectName, effect);  // another load of the name won
}

void MapAtlasEffectComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapAtlasEffectComp, Platform::Engine::Behaviour>(
      "MapAtlasEffectComp", "Game.Map.MapAtlasEffectComp");
}

void MapAtlasEffectComp::BindEffect(const AtlasValue& atlasValue, const Vector3& pos,
                                    int32_t spriteTurn, const std::string& sortingLayerName,
                                    int32_t sortingOrder) {
  // Lifts an earlier ResetComp, even when the entry names no effect.
  isReset = false;
  if (!atlasValue.effectName || atlasValue.effectName->empty()) return;
  if (!bindEffects) bindEffects.emplace();
  // A name already filed keeps its effect as it is; the new position, turn and sorting order are
  // not applied.
  if (bindEffects->contains(*atlasValue.effectName)) return;
  MapCtrl* ctrl = MapCtrl::Instance();
  if (ctrl == nullptr) return;
  MapAtlasEffectBindRequest request;
  request.effectName = *atlasValue.effectName;
  request.effectType = atlasValue.effectType;
  request.offset = atlasValue.EffectOffset();
  request.rotation = atlasValue.EffectRotation();
  request.scale = atlasValue.EffectScale();
  request.pos = pos;
  request.spriteTurn = spriteTurn;
  request.sortingLayerName = sortingLayerName;
  request.sortingOrder = sortingOrder;
  // Runs on the map controller, not on this component, so the routine can still return the effect
  // after the node is gone.
  ctrl->StartRoutine(MapAtlasEffectCompBinding::Bind(HandleOf(this), std::move(request)),
                     "MapAtlasEffectBind");
}

void MapAtlasEffectComp::EnableRender(bool enable) {
  if (!bindEffects) return;
  for (const auto& [name, effect] : *bindEffects)
    if (IClientEffectComp* live = effect.Get(); live != nullptr && !live->IsDestroy())
      live->EnableRender(enable);
}

// Reaches filed effects only; one still loading takes the order copied into its request.
void MapAtlasEffectComp::SetSortingOrder(const std::string& sortingLayerName,
                                         int32_t sortingOrder) {
  if (!bindEffects) return;
  for (const auto& [name, effect] : *bindEffects)
    if (IClientEffectComp* live = effect.Get(); live != nullptr && !live->IsDestroy())
      live->SetSortingOrder(sortingLayerName, sortingOrder);
}

void MapAtlasEffectComp::RemoveBindEffect() {
  if (!bindEffects) return;
  MapAtlasEffectPool* pool = MapAtlasEffectPool::Current();
  // Only live effects go back to the pool; clearing afterwards drops the handles of the others
  // too.
  for (const auto& [name, effect] : *bindEffects)
    if (IClientEffectComp* live = effect.Get(); live != nullptr && !live->IsDestroy() && pool)
      pool->RecoverEffectComp(name, effect);
  bindEffects->clear();
}

void MapAtlasEffectComp::ResetComp() {
  // Tells a load still under way to return its effect instead of filing it.
  isReset = true;
  if (bindEffects) RemoveBindEffect();
}

void MapAtlasEffectComp::OnDestroy() {
  IsDestroy = true;
  // The effects hang under the node's parent and would not go away with the node itself, so they
  // are handed back here.
  RemoveBindEffect();
}
