// The home map view's script-placed things: the tutorial home's guide
// units and bonfires, the ambient walkers and props, and the shake tweens
// the scripts put on them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/effects/named_map_effect_play.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/actor_res.h"
#include "anim/skeleton/unit_animation.h"
#include "home/home_map_block_comp.h"
#include "home/view/atmosphere_unit_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_map_object.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/map_sorting_obj.h"
#include "map_view/map_suface_layer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/unit_info.h"

using Platform::Engine::HandleOf;
using Platform::Engine::Transform;

// ---- guide units ----

void HomeMapObject::AppendHomeGuideUnitObj(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation,
                                           Action callback) {
  // An id already in use is not loaded again: its unit is stopped and placed, and the callback
  // runs before this call returns. unitCid is ignored then, so the unit keeps its looks.
  if (AtmosphereUnitObj* unit = GetGuideHomeUnitObj(workerUnitId)) {
    unit->StopMove();
    unit->SetMapLocation(mapLocation);
    if (callback) callback();
    return;
  }
  // Loading may finish after the view is gone, so the callback holds a handle and checks it first.
  Platform::Engine::Handle<HomeMapObject> self = HandleOf(this);
  CreateAtmosphereUnitObj(unitCid, SortingNode(),
                          [self, workerUnitId, mapLocation, callback = std::move(callback)](AtmosphereUnitObj* unit) {
                            HomeMapObject* view = self.Get();
                            // A missing template records nothing: the tutorial
                            // sees no unit under the id.
                            if (view == nullptr || unit == nullptr) return;
                            auto& slot = view->allGuideHomeUnitObj[workerUnitId];
                            // Two requests for one id can both pass the check above while loading.
                            // The later arrival takes the slot and the earlier unit is disposed
                            // of; without this it would stay on the map with no id leading to it.
                            if (AtmosphereUnitObj* old = slot.Get(); old != nullptr && old != unit) old->Dispose();
                            slot = HandleOf(unit);
                            // The id its registration is removed under.
                            unit->UnitID(workerUnitId);
                            unit->SetMapLocation(mapLocation);
                            view->AppendUnitDayNight(workerUnitId);
                            if (callback) callback();
                          });
}

AtmosphereUnitObj* HomeMapObject::GetGuideHomeUnitObj(int64_t workerUnitId) const {
  auto found = allGuideHomeUnitObj.find(workerUnitId);
  if (found == allGuideHomeUnitObj.end()) return nullptr;
  AtmosphereUnitObj* unit = found->second.Get();
  // An entry can outlive its unit, so a destroyed one is reported as missing. Callers need only
  // test for null.
  return unit != nullptr && !unit->IsDestroy() ? unit : nullptr;
}

void HomeMapObject::GuideHomeUnitObjMoveTo(int64_t workerUnitId, int32_t toMapLocation, int32_t moveSpeed,
                                           Action completeCallback) {
  AtmosphereUnitObj* unit = GetGuideHomeUnitObj(workerUnitId);
  HomeMapBlockComp* block = HomeBlockComp();
  if (unit == nullptr || block == nullptr) return;
  const int32_t start = unit->LogicPoint();
  // Routes run between logic points, a different numbering from map locations, so the goal is
  // converted to the logic point in the middle of its cell.
  const int32_t goal = block->MapToMiddleLogic(toMapLocation);
  GuideUnitHandle handle = HandleOf(unit);
  block->FindMoveRoute(
      start, goal,
      [handle, completeCallback = std::move(completeCallback)](CommonLang::Ref<CommonLang::List<int32_t>> route,
                                                               int32_t speed) {
        AtmosphereUnitObj* walker = handle.Get();
        // Without a route, or with the walker gone by now, the unit stays where it is and
        // completeCallback is not called.
        if (route == nullptr || walker == nullptr || walker->IsDestroy()) return;
        std::vector<int32_t> points;
        points.reserve(static_cast<size_t>(route->Count()));
        for (int32_t i = 0; i < route->Count(); ++i) points.push_back((*route)[i]);
        // The speed comes back in thousandths: 1500 becomes 1.5. The cast comes before the
        // division, which would otherwise drop the fraction.
        walker->SetMoveRoute(points, static_cast<float>(speed) / 1000.0f, completeCallback);
      },
      moveSpeed, false);
}

void HomeMapObject::SetGuideHomeUnitObjMapLocation(int64_t workerUnitId, int32_t mapLocation) {
  if (AtmosphereUnitObj* unit = GetGuideHomeUnitObj(workerUnitId)) unit->SetMapLocation(mapLocation);
}

void HomeMapObject::GuideHomeUnitObjPlayAct(int64_t workerUnitId, const std::string& actName, bool isLoop,
                                            Action finishFunc) {
  // Without a unit under this id nothing plays and finishFunc is not called.
  if (AtmosphereUnitObj* unit = GetGuideHomeUnitObj(workerUnitId)) unit->PlayAct(actName, isLoop, std::move(finishFunc));
}

void HomeMapObject::RemoveGuideUnit(int64_t workerUnitId) {
  auto found = allGuideHomeUnitObj.find(workerUnitId);
  if (found == allGuideHomeUnitObj.end()) return;
  // The handle is copied out because erasing invalidates the iterator. The entry goes before
  // Dispose, so code that runs during disposal no longer finds the unit.
  const GuideUnitHandle unit = found->second;
  allGuideHomeUnitObj.erase(found);
  if (AtmosphereUnitObj* walker = unit.Get()) walker->Dispose();
}

// Only queues the id. The unit is removed at the start of the next UpdateGuideHomeUnitObjs and can
// still be found until then, which lets a unit's own callback ask for its removal while it is
// being stepped.
void HomeMapObject::RemoveHomeGuideUnitObj(int64_t workerUnitId) { removeGuideHomeUnitId.push_back(workerUnitId); }

void HomeMapObject::UpdateGuideHomeUnitObjs() {
  const float deltaTime = HomeUnitFrameTime();
  // Removals come before stepping, so a queued unit gets no further update. Each id is popped
  // before it is handled, and ids queued meanwhile are taken in the same loop.
  while (!removeGuideHomeUnitId.empty()) {
    const int64_t id = removeGuideHomeUnitId.front();
    removeGuideHomeUnitId.pop_front();
    RemoveGuideUnit(id);
  }
  // A callback may add or remove units: step a copy.
  std::vector<GuideUnitHandle> units;
  units.reserve(allGuideHomeUnitObj.size());
  for (const auto& [id, unit] : allGuideHomeUnitObj) units.push_back(unit);
  // The handle is checked again for each unit, because the callback of an earlier one may have
  // disposed of it.
  for (const GuideUnitHandle& unit : units)
    if (AtmosphereUnitObj* walker = unit.Get(); walker != nullptr && !walker->IsDestroy()) walker->OnUpdate(deltaTime);
}

void HomeMapObject::RemoveAllGuideUnitObj() {
  // Queued removals are dropped as well; left in place, they could later hit a new unit that
  // reuses an id.
  removeGuideHomeUnitId.clear();
  // The map is moved to a local before disposal, so changes to the member meanwhile do not disturb
  // the loop. The clear is needed because a moved-from map has no guaranteed content.
  auto units = std::move(allGuideHomeUnitObj);
  allGuideHomeUnitObj.clear();
  for (const auto& [id, unit] : units)
    if (AtmosphereUnitObj* walker = unit.Get()) walker->Dispose();
}

// ---- guide bonfires and effects ----

HomeBonfireObject* HomeMapObject::CreateGuideBonfireObject(int64_t bonfireId, int32_t mapLocation, float radio) {
  // An existing bonfire is returned as it is; the new location and radio are not applied to it.
  if (HomeBonfireObject* existing = GetGuideBonfireObject(bonfireId)) return existing;
  HomeBonfireObject* bonfire = HomeBonfireObject::CreateObject(this, SortingNode());
  if (bonfire == nullptr) return nullptr;
  // The data is set before the bonfire joins the choice items, so it is not listed without its id
  // and place.
  bonfire->SetBonfireData(bonfireId, mapLocation, radio);
  AppendChoiceItem(bonfire);
  allGuideHomeBonfireObj[bonfireId] = HandleOf(bonfire);
  return bonfire;
}

HomeBonfireObject* HomeMapObject::GetGuideBonfireObject(int64_t bonfireId) const {
  auto found = allGuideHomeBonfireObj.find(bonfireId);
  if (found == allGuideHomeBonfireObj.end()) return nullptr;
  HomeBonfireObject* bonfire = found->second.Get();
  return bonfire != nullptr && !bonfire->IsDestroy() ? bonfire : nullptr;
}

void HomeMapObject::RemoveAllGuideBonfireObj() {
  auto bonfires = std::move(allGuideHomeBonfireObj);
  allGuideHomeBonfireObj.clear();
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  for (const auto& [id, handle] : bonfires) {
    HomeBonfireObject* bonfire = handle.Get();
    if (bonfire == nullptr) continue;
    bonfire->Dispose();
    // The choice list holds raw pointers, so the bonfire must leave it before its scene object is
    // destroyed; otherwise the next hit test would read a dead object.
    RemoveChoiceItem(bonfire);
    if (runtime != nullptr) runtime->Destroy(&bonfire->GetSceneObject());
  }
}

void HomeMapObject::GuideCreateMapEffect(const std::string& effectName, int32_t mapGridPos, float effectScaleX,
                                         float effectScaleY, int32_t effectOrder) {
  const ::MapBasicData* data = MapBasicData();
  // Without map data the grid position can't be turned into coordinates, so no effect is played.
  if (data == nullptr) return;
  PlayEffectInMap(effectName, "Effect", {data->PosX(mapGridPos), data->PosY(mapGridPos)},
                  {effectScaleX, effectScaleY, effectScaleY}, effectOrder, true);
}

void HomeMapObject::GuideDestroyMapEffect(const std::string& effectName, Action callback) {
  if (const auto& play = MapEffectPlay()) play->HideMapEffectByEffectName(effectName);
  // The callback runs even when there is no effect player, so a script waiting for it is not held
  // up.
  if (callback) callback();
}

// ---- atmosphere ----

void HomeMapObject::CreateAtmosphereUnitObj(int32_t unitTemplateId, Transform* parent,
                                            AtmosphereUnitCallback callback) {
  const auto info = ActorRes::GetActorUnitInfo(unitTemplateId);
  // Each failure in here, early or after loading, reports null through the callback, so a caller
  // hears back in those cases too.
  if (info == nullptr) {
    if (callback) callback(nullptr);
    return;
  }
  // The scale is copied out, so the load callback needs nothing from info.
  const float bodyScale = info->BodyScale;
  Platform::Engine::Handle<HomeMapObject> self = HandleOf(this);
  LoadUnitAnimation(
      info->FileName.str(), bodyScale,
      [self, bodyScale, callback = std::move(callback)](std::shared_ptr<::UnitAnimation> animation) {
        HomeMapObject* view = self.Get();
        auto object = animation != nullptr ? animation->GameObject() : nullptr;
        if (view == nullptr || !object) {
          if (callback) callback(nullptr);
          return;
        }
        // A loaded object may already carry the component; it is then reused, since adding another
        // would put two walkers on one object.
        GuideUnitHandle unit = object->GetComponent<AtmosphereUnitObj>();
        if (!unit) {
          unit = object->AddComponent<AtmosphereUnitObj>();
          if (AtmosphereUnitObj* made = unit.Get()) made->MapObject(view);
        }
        AtmosphereUnitObj* walker = unit.Get();
        if (walker == nullptr) {
          if (callback) callback(nullptr);
          return;
        }
        // Scale, animation and sorting are set for reused components too, and before the callback,
        // which therefore receives a finished walker.
        walker->BaseScaleValue(bodyScale);
        walker->UnitAnimation(animation);
        animation->SetOrderLayer(kUnitSortingLayer);
        animation->SetOrderIndex(kUnitSortingOrder);
        if (callback) callback(walker);
      },
      HandleOf(parent));
}

HomeAtmosphereObject* HomeMapObject::CreateAtmosphereDecorateObject(const std::string& res, int32_t logicPoint) {
  const auto atlas = MapResource::Instance().GetAtlasValue(res);
  HomeMapBlockComp* block = HomeBlockComp();
  MapMain* frame = MapMain::Instance();
  if (atlas == nullptr || block == nullptr || frame == nullptr) return nullptr;
  // The prop needs the concrete surface layer; if the frame holds another kind, the cast gives
  // null and no prop is made.
  auto surface = std::dynamic_pointer_cast<MapSufaceLayer>(frame->SufaceLayer());
  if (surface == nullptr) return nullptr;
  // The sorting object is placed by map location, so the logic point is converted first; the prop
  // itself keeps the logic point.
  const auto sorting = surface->AppendHomeMapSortingObj(block->LogicToMap(logicPoint), atlas);
  MapSortingObj* item = sorting.Get();
  if (item == nullptr) return nullptr;
  Platform::Engine::SceneObject& object = item->GetSceneObject();
  // As with the walkers, a component already on the object is taken over and its fields are
  // overwritten.
  Platform::Engine::Handle<HomeAtmosphereObject> prop = object.GetComponent<HomeAtmosphereObject>();
  if (!prop) prop = object.AddComponent<HomeAtmosphereObject>();
  HomeAtmosphereObject* made = prop.Get();
  if (made == nullptr) return nullptr;
  made->InstanceId = object.GetInstanceID();
  made->SortingOrder = kUnitSortingOrder;
  made->LogicPoint = logicPoint;
  return made;
}

HomeAtmosphereObject* HomeMapObject::CreateAtmosphereMessObject(const std::string& res, const std::string& filePath,
                                                                int32_t logicPoint) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  Transform* parent = SortingNode();
  if (runtime == nullptr || parent == nullptr) return nullptr;
  auto object = runtime->CreateObject(res, parent);
  // The new object takes the map object's layer, so that cameras filtering by layer treat both
  // alike.
  object->SetLayer(GetSceneObject().GetLayer());
  Platform::Engine::Handle<HomeAtmosphereObject> prop = object->AddComponent<HomeAtmosphereObject>();
  HomeAtmosphereObject* made = prop.Get();
  if (made == nullptr) return nullptr;
  made->SortingOrder = kUnitSortingOrder;
  made->LogicPoint = logicPoint;
  made->InstanceId = object->GetInstanceID();
  object->GetTransform().SetPosition(LogicPointToPosition(logicPoint));
  // The effect is optional: without a pool or an effect the prop is still returned, placed but
  // with nothing bound.
  if (ClientEffectResPool* pool = ClientEffectResPool::Shared()) {
    const EffectCompHandle effect = pool->PlayerEffectByLocalPath(
        res, filePath, static_cast<int32_t>(AnimationTypeEnum::Animator), HandleOf(&object->GetTransform()), true);
    if (IClientEffectComp* comp = effect.Get()) made->BindEffect(comp);
  }
  return made;
}

void HomeMapObject::DestroyHomeAtmosphereObject(HomeAtmosphereObject* obj) {
  // An object that is null or already destroyed is left alone, so a repeated call does not destroy
  // it twice.
  if (obj == nullptr || obj->IsDestroy() || obj->IsDestroyed()) return;
  if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
    runtime->Destroy(&obj->GetSceneObject());
}

float HomeMapObject::GetLogicDistance(const Vector3& pos, int32_t logicPoint) const {
  const HomeMapBlockComp* block = HomeBlockComp();
  // 0 also stands for a missing block component, so it does not prove that the position is on the
  // point.
  return block != nullptr ? block->Distance(pos, logicPoint) : 0.0f;
}

HomeMapObject::Vector3 HomeMapObject::LogicPointToPosition(int32_t logicPoint) const {
  const HomeMapBlockComp* block = HomeBlockComp();
  // Without the block component the result is the origin, which callers can't tell from a real
  // position.
  if (block == nullptr) return {};
  return {block->LogicPosX(logicPoint), block->LogicPosY(logicPoint), block->LogicPosZ(logicPoint)};
}

Platform::Engine::TweenHandle HomeMapObject::ShakeObjectRotation(Transform* transform, float range, float rate) {
  if (transform == nullptr) return nullptr;
  // The swing starts at one extreme. With range 10 the z angle goes from -10 to 10 and back, and
  // rate is the time of one sweep, so a larger value is slower. The x and y angles are set to 0.
  transform->SetLocalEulerAngles({0, 0, -range});
  const auto handle = HandleOf(transform);
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::RotateTo(
      [handle] { return handle ? handle->GetLocalEulerAngles() : Vector3{}; },
      [handle](Vector3 angles) {
        if (handle) handle->SetLocalEulerAngles(angles);
      },
      Vector3{0, 0, range}, rate);
  // The loop count -1 means endless, so the returned handle is what a caller needs to stop the
  // shake.
  tween->SetTarget(handle).SetLoops(-1, Platform::Engine::LoopType::Yoyo);
  return tween;
}

Platform::Engine::TweenHandle HomeMapObject::ShakeObjectPos(Transform* transform, float offX, float offY, float offZ,
                                                            float rate) {
  if (transform == nullptr) return nullptr;
  // World position at the time of the call. A second shake started during the first would take the
  // shifted position as its middle.
  const Vector3 p = transform->GetPosition();
  // Only x swings to both sides; y and z move from their start value to the offset and back. With
  // p (5, 2, 0), offX 1 and offY 0.5 the object runs between (4, 2, 0) and (6, 2.5, 0).
  transform->SetPosition({p.x - offX, p.y, p.z});
  const auto handle = HandleOf(transform);
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [handle] { return handle ? handle->GetPosition() : Vector3{}; },
      [handle](Vector3 position) {
        if (handle) handle->SetPosition(position);
      },
      Vector3{p.x + offX, p.y + offY, p.z + offZ}, rate);
  tween->SetTarget(handle).SetLoops(-1, Platform::Engine::LoopType::Yoyo);
  return tween;
}
