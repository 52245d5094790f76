/*
 * Drives one map's life in the scene: it binds the Lua hooks, shows and hides the map, loads
 * skeletons, plays effects and applies view-sync passes. Awake finds the script and the sorting
 * child, Start binds the hooks before the camera layer is first used, and Load builds the sorting
 * layer whose item transform carries the effects and, by default, the unit animations. For a sync
 * pass the main thread stores the map width and offers the job, the render thread sorts
 * scene-effect ids into an enter and an outer queue, and the main thread drains both. The two
 * threads share the scene-effect table under mSceneEffectLock, and the render-thread step takes
 * just ids and locations from it.
 */
#include "map_view/map_object.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/map_effect_animation.h"
#include "anim/effects/map_effect_object.h"
#include "anim/effects/named_map_effect_play.h"
#include "anim/ports/map_effect_ports.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "map/base_map.h"
#include "map/explore_comp.h"
#include "map/frame/all_map_skelan_comp.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/game_base_map.h"
#include "map/frame/map_frame_guard_internal.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_interfaces.h"
#include "map/frame/map_render_tasks.h"
#include "map_data/map_basic_data.h"
#include "map_view/map_basic_layer.h"
#include "map_view/sorting_layer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "platform/skeleton/skeleton_animation.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Transform;

namespace {

// The grid model as the map effects place themselves on it.
class MapObjectEffectBasicData final : public MapEffectBasicData {
 public:
  explicit MapObjectEffectBasicData(const MapBasicData& data) : mData(data) {}
  float PosX(int32_t location, bool center) const override { return mData.PosX(location, center); }
  float PosY(int32_t location, bool center) const override { return mData.PosY(location, center); }
  float PosZ1_1(int32_t location) const override { return mData.PosZ1_1(location); }
  float viewTiledHW() const override { return mData.viewTiledHW; }
  float viewTiledHH() const override { return mData.viewTiledHH; }
  float zoomFactor() const override { return mData.zoomFactor; }

 private:
  // Kept by reference, so the getters read the grid's present values, a changed zoomFactor
  // included. The adapter must not be used once that grid is gone.
  const MapBasicData& mData;
};

}  // namespace

// The map object as its effects see it; outlives neither the map object
// nor its controller's data in use (both are main-thread reads).
class MapObject::EffectHost final : public MapEffectMapObject {
 public:
  explicit EffectHost(MapObject& owner) : mOwner(&owner) {}
  const MapEffectBasicData* BasicData() const override {
    const ::MapBasicData* data = mOwner != nullptr ? mOwner->MapBasicData() : nullptr;
    if (data == nullptr) return nullptr;
    // The adapter is rebuilt only when the controller hands out a grid at another address. A
    // rebuild frees the earlier adapter, so callers should ask again rather than keep the returned
    // pointer.
    if (mData == nullptr || mDataOf != data) {
      mData = std::make_unique<MapObjectEffectBasicData>(*data);
      mDataOf = data;
    }
    return mData.get();
  }
  // Run from the map object's destructor. An effect that still holds the host afterwards gets null
  // from BasicData instead of reaching a dead owner.
  void Forget() { mOwner = nullptr; }

 private:
  MapObject* mOwner;
  // Mutable because the const BasicData fills this cache on demand.
  mutable std::unique_ptr<MapObjectEffectBasicData> mData;
  mutable const ::MapBasicData* mDataOf = nullptr;
};

// ---- lifecycle ----

MapObject::MapObject()
    : effectHost(std::make_shared<EffectHost>(*this)), syncJob(std::make_shared<MapViewSync>(*this)) {}

MapObject::~MapObject() {
  // The job and the host are shared and were both built over this object, so they are told before
  // its members go. After a normal OnDestroy this is the second SetDestroyed call; it also covers
  // an object deleted without OnDestroy.
  syncJob->SetDestroyed();
  effectHost->Forget();
}

void MapObject::AwakeDo() {
  luaScriptHandle = GetSceneObject().GetComponent<LuaScript>();
  luaScript = luaScriptHandle.Get();
  if (Transform* child = ChildTransform(kSortingLayerChild))
    mapSortingLayer = child->GetSceneObject().AddComponent<::MapSortingLayer>();
}

void MapObject::Start() {
  // Binding comes before OnInit so that an override of OnInit can already use the script calls.
  // Without a script they all stay empty.
  if (Script() != nullptr) BindScriptFunctions();
  OnInit();
}

void MapObject::BindScriptFunctions() {
  LuaScript* script = Script();
  std::array<Platform::Lua::LuaRef, kScriptFunctionNames.size()> found;
  for (size_t i = 0; i < kScriptFunctionNames.size(); ++i)
    found[i] = script->GetFunc(kScriptFunctionNames[i]);
  // Each caller guards its own call and logs it under its own name.
  const auto plain = [&found](size_t i) -> ScriptCall {
    // An unresolved function becomes an empty std::function, which is what the callers test before
    // they call.
    if (!found[i].IsValid()) return {};
    return Platform::Lua::Delegate<void()>::FromLua(found[i], std::string("'") + kScriptFunctionNames[i] + "'",
                                                   Platform::Lua::ScriptErrors::Propagate);
  };
  const auto withMap = [&found](size_t i) -> ScriptCallWithMap {
    if (!found[i].IsValid()) return {};
    return Platform::Lua::Delegate<void(MapObject*)>::FromLua(
        found[i], std::string("'") + kScriptFunctionNames[i] + "'", Platform::Lua::ScriptErrors::Propagate);
  };
  // The numbers are positions in kScriptFunctionNames, so the array and these lines must change
  // together: 4 is "OnHide" and 5 is "OnShow", and swapping the names alone would run the wrong
  // hook. Positions 0 and 3, "LoadMap" and "InitMap", receive the map object; the others take no
  // argument.
  luaLoadFunc = withMap(0);
  luaDisposeFunc = plain(1);
  luaMapLateUpdateFunc = plain(2);
  luaInitFunc = withMap(3);
  luaOnHideFunc = plain(4);
  luaOnShowFunc = plain(5);
  luaOnUpdateFunc = plain(6);
  luaOnLateUpdateFunc = plain(7);
}

void MapObject::OnDestroy() {
  // Set before DestroyDo, so that overrides already see IsActive and IsSyncVisible answer false,
  // and a Hide made from there stops before it re-parents anything.
  IsDestroy = true;
  syncJob->SetDestroyed();
  DestroyDo();
}

void MapObject::OnInit() {
  // Called for its side effect: the first successful call caches the camera layer and creates the
  // named-effect player.
  MapBasicLayer();
}

void MapObject::OnLateUpdate() {
  CallScript(luaMapLateUpdateFunc, "LateUpdateMap");
}

void MapObject::CallScript(const ScriptCall& fn, const char* /*name*/) {
  if (fn) fn();
}

Platform::Engine::Routine MapObject::Load() {
  // The script runs before the sorting layer is built, so during the first "LoadMap"
  // SortingLayer() is still null.
  if (luaLoadFunc) luaLoadFunc(this);
  if (Transform* child = ChildTransform(kSortingLayerChild)) {
    // From here on the cached component is the one the new SortingLayer reports, replacing the
    // handle taken in AwakeDo. Without the child, sortingLayer stays null and PlayRequestEffect
    // makes no effects.
    sortingLayer = std::make_unique<::SortingLayer>(ViewObject(), *child);
    mapSortingLayer = HandleOf(sortingLayer->MapSortingLayer());
  }
  co_await Platform::Engine::NextFrame{};
}

void MapObject::Dispose() {
  CallScript(luaDisposeFunc, "DisposeMap");
}

void MapObject::SetBaseMap(::BaseMap* map) {
  baseMap = map;
  // The sorting layer receives the controller, not the map passed in, and only if Load has already
  // built it. "InitMap" comes last so that the script finds both in place.
  if (sortingLayer != nullptr) sortingLayer->SetGameBaseMap(GameBaseMap());
  if (luaInitFunc) luaInitFunc(this);
}

void MapObject::OnEnterMapSuccess(bool isLocal) {
  if (HandlerEnterMapSuccess) HandlerEnterMapSuccess(isLocal);
}

// ---- show and hide ----

void MapObject::IsVisible(bool value) {
  // The flag changes before the hook, so an OnVisible override reads the new state. The object's
  // active state is not touched here; the overload with a bool does that.
  visible = value;
  OnVisible();
}

void MapObject::OnVisible(bool value) {
  Platform::Engine::SceneObject& object = GetSceneObject();
  if (object.ActiveSelf() != value) object.SetActive(value);
}

// Works in either state and tolerates a missing camera layer. A visible map is merely reactivated
// and announced again, while a hidden one is moved back under the frame's root. In both cases
// loadOverAction runs once visible is true and before the "OnShow" script.
void MapObject::Show(const Callback& loadOverAction) {
  Platform::Engine::SceneObject& object = GetSceneObject();
  MapMain* frame = MapMain::Instance();
  if (visible) {
    if (!object.ActiveSelf()) object.SetActive(true);
    IsVisible(true);
    if (loadOverAction) loadOverAction();
    Fun::OutputLog(1, kShowVisibleLine);
  } else {
    ::MapBasicLayer* layer = MapBasicLayer();
    if (layer != nullptr) layer->IsHide = false;
    if (MapMain::Root) GetTransform().SetParent(&MapMain::Root->GetTransform());
    if (layer != nullptr) {
      layer->ShowMap();
      layer->ScaleToNormal(false, 0);
    }
    object.SetLayer(MapMain::Layer());
    if (!object.ActiveSelf()) object.SetActive(true);
    if (frame != nullptr) frame->SetAssistBaseMap(baseMap, ViewObject());
    IsVisible(true);
    if (loadOverAction) loadOverAction();
  }
  ShowScriptLast();
}

void MapObject::ShowScriptLast() {
  MapFrameInternal::Guarded("MapObject.Show", [this] {
    // Throwing gives a missing hook the same path as an error raised inside it, so the guard
    // handles both and the map stays shown.
    if (!luaOnShowFunc) throw std::runtime_error("attempt to call a missing function 'OnShow'");
    luaOnShowFunc();
  });
}

void MapObject::Show(int32_t col, int32_t row) {
  // A true IsReady also proves that the camera layer exists, which is why layer is used below
  // without a null check. Unlike the callback overload, this one hands the layer to the touch
  // core, and it neither runs "OnShow" nor activates the object.
  if (!IsReady() || visible) return;
  ::MapBasicLayer* layer = MapBasicLayer();
  MapMain* frame = MapMain::Instance();
  if (MapMain::Root) GetTransform().SetParent(&MapMain::Root->GetTransform());
  layer->IsHide = false;
  if (frame != nullptr && frame->TouchFingerCore() != nullptr)
    frame->TouchFingerCore()->SetMapBasicLayer(layer);
  layer->ShowMap(col, row);
  layer->ScaleToNormal(false, 0);
  GetSceneObject().SetLayer(MapMain::Layer());
  if (frame != nullptr) frame->SetAssistBaseMap(baseMap, ViewObject());
  IsVisible(true);
}

void MapObject::Hide(bool /*clear*/) {
  if (!IsReady()) return;
  if (sortingLayer != nullptr) sortingLayer->Hide();
  // During destruction just the sorting layer is hidden: the object is not re-parented, visible
  // keeps its value and "OnHide" does not run.
  if (IsDestroy) return;
  if (MapMain::CacheRoot) {
    GetTransform().SetParent(&MapMain::CacheRoot->GetTransform());
    // The object takes over the cache root's layer; both Show overloads put MapMain::Layer() back.
    GetSceneObject().SetLayer(MapMain::CacheRoot->GetLayer());
  }
  MapBasicLayer()->Hide();
  IsVisible(false);
  CallScript(luaOnHideFunc, "OnHide");
}

// ---- properties ----

::MapBasicLayer* MapObject::MapBasicLayer() {
  // The lookup repeats on each call until the component is found. The effect player is attempted
  // only in the call that binds the layer, so the "EffectLayer" child has to exist by then; the
  // effectPlay test keeps a later rebind from making a second player.
  if (!basicLayer) {
    basicLayer = GetSceneObject().GetComponent<::MapBasicLayer>();
    if (basicLayer && effectPlay == nullptr) {
      Transform* child = ChildTransform(kEffectLayerChild);
      if (child != nullptr)
        effectPlay = MapEffectPlay::CreateEffectPlay(
            HandleOf(child), std::string(LAYER_SORTING_MAPSORTING), LAYER_EFFECT);
    }
  }
  return basicLayer.Get();
}

::ViewArea* MapObject::ViewArea() {
  ::MapBasicLayer* layer = MapBasicLayer();
  return layer != nullptr ? &layer->CurrentArea() : nullptr;
}

::ViewArea* MapObject::MoveToArea() {
  ::MapBasicLayer* layer = MapBasicLayer();
  return layer != nullptr ? &layer->MoveToArea() : nullptr;
}

bool MapObject::IsReady() {
  ::MapBasicLayer* layer = MapBasicLayer();
  return layer != nullptr && layer->IsReady;
}

bool MapObject::IsActive() const {
  return !IsDestroy && GetSceneObject().ActiveSelf();
}

bool MapObject::IsForeground() const {
  const MapMain* frame = MapMain::Instance();
  return visible && frame != nullptr && frame->MapCameraEnabled();
}

LuaScript* MapObject::Script() const {
  return luaScriptHandle.Get();
}

::MapBasicData* MapObject::MapBasicData() {
  ::GameBaseMap* ctrl = GameBaseMap();
  return ctrl != nullptr ? ctrl->BasicData() : nullptr;
}

::MapViewData* MapObject::MapViewData() {
  ::MapBasicLayer* layer = MapBasicLayer();
  return layer != nullptr ? layer->MapViewData() : nullptr;
}

MapObject::Vector3 MapObject::ScaleSortingObj() {
  return configParam.ScaleSortingObj();
}

MapViewObjectHandle MapObject::ViewObject() const {
  // The interface makes this method const, but the handle must give mutable access, hence the
  // cast.
  return HandleOf(const_cast<MapObject*>(this));
}

Transform* MapObject::ChildTransform(const char* name) const {
  Handle<Transform> child = GetTransform().Find(name);
  return child.Get();
}

// ---- operations ----

bool MapObject::GridIsExplore(int32_t point) {
  ExploreComp* explore = baseMap != nullptr ? baseMap->GetExploreComp() : nullptr;
  // A map with no base map or no explore component counts as fully explored.
  return explore == nullptr || explore->IsExplore(point);
}

void MapObject::SetCameraMapLocation(int32_t mapLocation, Callback callback) {
  // A request for a hidden or unready map is dropped together with its callback, so a caller must
  // not depend on the callback to continue.
  if (!IsReady() || !visible) return;
  const ::MapBasicData* data = MapBasicData();
  if (data == nullptr) return;
  const int32_t col = data->Col(mapLocation);
  const int32_t row = data->Row(mapLocation);
  MapBasicLayer()->MoveCameraByFrame(data->PosX(col, row), data->PosY(col, row), -1,
                                     std::move(callback));
}

// ---- skeletal animations ----

void MapObject::AppendAnimation(const std::string& fileName, const TransformHandle& parent,
                                AnimationCallback callback) {
  // The load may finish after this object is gone, so the lambda captures a handle and resolves it
  // on arrival instead of capturing this.
  Handle<MapObject> self = HandleOf(this);
  SkelanPool::LoadSkelanAsync(
      fileName, parent,
      [self, fileName, parent, callback = std::move(callback)](SkelanPool::GameObject object) {
        MapObject* owner = self.Get();
        if (!object || owner == nullptr) {
          if (callback) callback({});
          return;
        }
        if (Transform* p = parent.Get()) object->SetLayer(p->GetSceneObject().GetLayer());
        object->GetTransform().SetLocalPosition({0, 0, 0});
        object->GetTransform().SetLocalScale({1, 1, 1});
        Handle<ClientSkelanComp> comp = object->GetComponent<ClientSkelanComp>();
        // An object without this component is still delivered, but it keeps its own time scale and
        // joins no file group.
        if (comp) {
          if (auto animation = comp->Animation()) animation->SetTimeScale(kSkelanTimeScale);
          owner->JoinSkelanGroup(fileName, comp);
        }
        // Runs last on purpose: LoadUnitAnimation's callback replaces the layer and the unit scale
        // of 1 set above.
        if (callback) callback(object);
      },
      true);
}

void MapObject::JoinSkelanGroup(const std::string& fileName, const Handle<ClientSkelanComp>& comp) {
  // Indexing inserts a null entry for a new file, and the next line fills it at once. The loops
  // over allPlayUnitSkelans rely on this and dereference each group unchecked. A group stays in
  // the map even when its last animation leaves.
  auto& group = allPlayUnitSkelans[fileName];
  if (group == nullptr) group = std::make_unique<UnitSkelanAnimation>(fileName);
  group->AppendUnitAnimation(comp);
}

void MapObject::LoadUnitAnimation(const std::string& avatarFileName, float baseScaleValue,
                                  UnitAnimationCallback callback, TransformHandle parent) {
  if (!parent && sortingLayer != nullptr) parent = HandleOf(sortingLayer->MapItemTransform());
  Handle<MapObject> self = HandleOf(this);
  AppendAnimation(
      avatarFileName, parent,
      [self, avatarFileName, baseScaleValue, callback = std::move(callback)](ObjectHandle object) {
        MapObject* owner = self.Get();
        if (!object || owner == nullptr) {
          if (callback) callback(nullptr);
          return;
        }
        object->SetLayer(MapMain::Layer());
        // The three factors multiply: scaleBaseUnit 0.5, zoomFactor 2 and baseScaleValue 1.5 give
        // a uniform scale of 1.5. They are read on arrival, so a config change made during the
        // load counts.
        const float scale =
            owner->configParam.scaleBaseUnit * owner->configParam.zoomFactor * baseScaleValue;
        object->GetTransform().SetLocalScale({scale, scale, scale});
        auto unit = std::make_shared<UnitAnimation>();
        unit->ResName = avatarFileName;
        unit->SetSkeletonAnimation(object->GetComponent<Platform::Skeleton::SkeletonAnimation>());
        if (MapMain* frame = MapMain::Instance())
          frame->AllMapSkelanComp().AppendUnitAnimation(unit);
        if (callback) callback(unit);
      });
}

void MapObject::ChangeSkelanAnimation(const std::shared_ptr<UnitAnimation>& uAnimation,
                                      const std::string& fileName, bool useDayNight,
                                      Callback callback) {
  if (uAnimation == nullptr) return;
  // The lambda captures parameters by reference, which holds only because this synchronous load
  // calls back before it returns. An asynchronous load here would need copies and a handle, as in
  // AppendAnimation.
  SkelanPool::LoadSkeletonDataAssetSync(
      fileName,
      [this, &uAnimation, &fileName, &callback](const SkelanPool::SkeletonData& data) {
        uAnimation->ResName = fileName;
        uAnimation->ChangeRender(data);
        if (ClientSkelanComp* comp = uAnimation->SkelanComp()) {
          // Copied before Change, because the old group has to be found under the name the
          // component had until now. Going from "a" to "b", the component leaves group "a" and
          // joins "b"; with an unchanged name it leaves and rejoins the same group.
          const std::string oldName = comp->fileName;
          comp->Change(fileName);
          const Handle<ClientSkelanComp> handle = HandleOf(comp);
          if (UnitSkelanAnimation* old = SkelanGroup(oldName)) old->RemoveUnitAnimation(handle);
          JoinSkelanGroup(fileName, handle);
        }
        if (callback) callback();
      },
      useDayNight);
}

void MapObject::ChangeAnimation(const std::string& fileName, const SkeletonDataCallback& callback,
                                bool useDayNight) {
  // Hands over the skeleton data alone; unlike ChangeSkelanAnimation it touches no unit and no
  // file group. The reference capture again needs the synchronous load.
  SkelanPool::LoadSkeletonDataAssetSync(
      fileName,
      [&callback](const SkelanPool::SkeletonData& data) {
        if (callback) callback(data);
      },
      useDayNight);
}

void MapObject::DestroyUnitAnimation(const std::shared_ptr<UnitAnimation>& unitAnimation) {
  if (unitAnimation == nullptr) return;
  // Undoes both registrations made by LoadUnitAnimation: this call takes the component out of its
  // file group and gives the object to the pool, and the frame's list then drops the unit.
  DestroyAnimation(unitAnimation->GameObject());
  if (MapMain* frame = MapMain::Instance())
    frame->AllMapSkelanComp().RemoveUnitAnimation(unitAnimation);
}

void MapObject::DestroyAnimation(const ObjectHandle& animation) {
  if (!animation) return;
  if (Handle<ClientSkelanComp> comp = animation->GetComponent<ClientSkelanComp>()) {
    // Uses find, since indexing with an unknown file would leave a null group behind. The group is
    // left before the pool gets the object, while the component and its fileName can still be
    // read.
    const auto group = allPlayUnitSkelans.find(comp->fileName);
    if (group != allPlayUnitSkelans.end()) group->second->RemoveUnitAnimation(comp);
  }
  SkelanPool::DestroySkelanObject(animation);
}

void MapObject::BackGroundUpdateAnimation() {
  for (auto& [name, group] : allPlayUnitSkelans) group->SetAllAnimationsRenderEnabled(false);
}

void MapObject::ForeGroundUpdateAnimation() {
  for (auto& [name, group] : allPlayUnitSkelans) group->SetAllAnimationsRenderEnabled(true);
}

UnitSkelanAnimation* MapObject::SkelanGroup(const std::string& fileName) const {
  const auto group = allPlayUnitSkelans.find(fileName);
  return group != allPlayUnitSkelans.end() ? group->second.get() : nullptr;
}

void MapObject::UpdateSkelanAnimation(float deltaTime) {
  if (!visible) return;
  // The buffer is reused between frames to save allocations. Collecting the handles first keeps
  // the group map out of the update loop, so an update may change groups, and each handle is
  // resolved again because an earlier update may have removed its component.
  thread_local std::vector<UnitSkelanAnimation::CompHandle> valid;
  valid.clear();
  for (const auto& [name, group] : allPlayUnitSkelans) group->ToValidList(valid);
  for (const auto& comp : valid)
    if (ClientSkelanComp* c = comp.Get()) c->UpdateAnimation(deltaTime);
  valid.clear();
  UpdateAllSceneEffect(deltaTime);
}

Platform::Engine::Routine MapObject::UpdateAnimation(float deltaTime) {
  // Steps the scene effects without the skeletons and also needs the map camera enabled, whereas
  // UpdateSkelanAnimation steps both and asks only for visible.
  if (!IsForeground()) co_return;
  UpdateAllSceneEffect(deltaTime);
  co_await Platform::Engine::NextFrame{};
}

// ---- day-night units ----

void MapObject::AppendUnitDayNight(int64_t unitId) {
  // Keeps the list free of duplicates and in order of registration: adding 7 twice stores it once,
  // and a single RemoveUnitDayNight(7) clears it.
  if (std::find(allUseDayNightUnits.begin(), allUseDayNightUnits.end(), unitId) !=
      allUseDayNightUnits.end())
    return;
  allUseDayNightUnits.push_back(unitId);
}

void MapObject::RemoveUnitDayNight(int64_t unitId) {
  std::erase(allUseDayNightUnits, unitId);
}

void MapObject::RemoveAllUnitDayNight() {
  allUseDayNightUnits.clear();
}

// ---- scene effects ----

MapEffectObject* MapObject::PlayRequestEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                              bool isLoop) {
  if (launchEffect == nullptr || sortingLayer == nullptr) return nullptr;
  // A non-null request must carry its EffectParam, which is dereferenced here unchecked.
  const EffectParam& param = *launchEffect->EffectParam;
  const EffectCompHandle comp = MapEffectAnimation::LoadMapEffectAnimation(
      param.FileName, param.FilePath, param.SpellEffectType,
      HandleOf(sortingLayer->MapItemTransform()), effectHost, isLoop);
  IClientEffectComp* effectComp = comp.Get();
  if (effectComp == nullptr) return nullptr;
  Platform::Engine::SceneObject& object = effectComp->GetSceneObject();
  // The loaded object may already have this component, so it is reused and its lifetime,
  // component, id and request are written afresh on each play.
  Handle<MapEffectObject> effect = object.GetComponent<MapEffectObject>();
  if (!effect) effect = object.AddComponent<MapEffectObject>();
  MapEffectObject& e = *effect;
  e.lifeTime = launchEffect->LifeSeconds();
  e.effectComp = comp;
  e.InstanceId = object.GetInstanceID();
  e.mapEffect = launchEffect;
  return &e;
}

MapEffectObject* MapObject::ShowSceneEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                            bool isLoop) {
  MapEffectObject* effect = PlayRequestEffect(launchEffect, isLoop);
  if (effect == nullptr) return nullptr;
  const int32_t order = MapEffectObject::SceneSortingOrder(launchEffect->EffectParam->Layer);
  // Order 0 means no override, and the effect keeps the sorting order it came with.
  if (order != 0) effect->SetSortingOrder(order);
  // Set ahead of SetLocation, as the host is the effect's way to the grid positions.
  effect->mapObject = effectHost;
  effect->SetLocation(launchEffect->location);
  const Vector3 scale = effect->GetTransform().GetLocalScale();
  const float factor = launchEffect->Scale();
  // Multiplies the scale the effect already has instead of replacing it: a local scale of 2 with a
  // factor of 1.5 becomes 3.
  effect->GetTransform().SetLocalScale({scale.x * factor, scale.y * factor, scale.z * factor});
  std::lock_guard<std::mutex> guard(mSceneEffectLock);
  // The location is copied into the entry so that the render-thread pass can place the effect
  // without touching the object. The effect is entered last, once it is fully set up.
  allSceneEffect[effect->InstanceId] = SceneEffectEntry{HandleOf(effect), launchEffect->location};
  return effect;
}

MapEffectObject* MapObject::ShowBindItemEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                               const std::shared_ptr<IMapEffectItem>& itemObj,
                                               bool isLoop) {
  MapEffectObject* effect = PlayRequestEffect(launchEffect, isLoop);
  if (effect == nullptr) return nullptr;
  // Bound effects are not put into allSceneEffect, so UpdateAllSceneEffect does not age them and
  // view sync does not switch their rendering. With a null item the effect is still returned, just
  // unbound.
  effect->mapObject = effectHost;
  if (itemObj != nullptr) effect->BindObject(itemObj, launchEffect->bindItemId);
  return effect;
}

MapEffectObject* MapObject::ChangeBindItemEffect(
    MapEffectObject* effectObject, const std::shared_ptr<LaunchMapEffect>& launchEffect,
    const std::shared_ptr<IMapEffectItem>& itemObj, bool isLoop) {
  // The old effect is released whether or not the new one can be made, so after a null result the
  // caller must drop its old pointer too.
  if (effectObject != nullptr)
    if (ClientEffectResPool* pool = ClientEffectResPool::Shared())
      pool->DestroyEffectComp(effectObject->effectComp);
  return ShowBindItemEffect(launchEffect, itemObj, isLoop);
}

MapEffectObject* MapObject::ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                          const std::shared_ptr<IMapEffectItem>& itemObj) {
  MapMain* frame = MapMain::Instance();
  if (frame == nullptr) return nullptr;
  const MapMain::MapMainShowMapEffectHandler show = frame->LuaMapMainShowMapEffect;
  return show ? show(launchEffect, itemObj, ViewObject()) : nullptr;
}

void MapObject::OnVisibleWorkerMoodBubble(int64_t workerUid, bool isVisible,
                                          Platform::Engine::Handle<LifecycleComp> workerUnitObj,
                                          const std::string& resName, TransformHandle parentTrans) {
  // Only showing needs a living worker; a hide request passes through without one, so a bubble can
  // be removed after its worker has gone.
  if (isVisible && !workerUnitObj) return;
  // The delegate is copied before the call, so a script that reassigns it from inside the hook
  // does not destroy the function being run. OnChangeWorkerMood does the same.
  if (const VisibleWorkerMoodBubbleDelegate hook = OnVisibleWorkerMoodBubbleDelegate)
    hook(workerUid, isVisible, std::move(workerUnitObj), resName, std::move(parentTrans));
}

void MapObject::OnChangeWorkerMood(int64_t workerUid, const std::string& moodPath) {
  if (const ChangeWorkerMoodDelegate hook = OnChangeWorkerMoodDelegate) hook(workerUid, moodPath);
}

MapEffectObject* MapObject::SceneEffect(int32_t instanceId) const {
  // The mutex is not recursive, so this must not be called with mSceneEffectLock held. The lock
  // covers the lookup, not the later use of the returned pointer.
  std::lock_guard<std::mutex> guard(mSceneEffectLock);
  const auto found = allSceneEffect.find(instanceId);
  return found != allSceneEffect.end() ? found->second.effect.Get() : nullptr;
}

size_t MapObject::SceneEffectCount() const {
  std::lock_guard<std::mutex> guard(mSceneEffectLock);
  return allSceneEffect.size();
}

void MapObject::UpdateAllSceneEffect(float deltaTime) {
  thread_local std::vector<std::pair<int32_t, Handle<MapEffectObject>>> effects;
  effects.clear();
  {
    // Only the snapshot is taken under the lock. UpdateLife and Dispose then run without it, so
    // they can reach SceneEffect without deadlock, the render thread is not held up, and erasing
    // an entry cannot break the iteration.
    std::lock_guard<std::mutex> guard(mSceneEffectLock);
    for (const auto& [id, entry] : allSceneEffect) effects.emplace_back(id, entry.effect);
  }
  for (const auto& [id, handle] : effects) {
    MapEffectObject* effect = handle.Get();
    // A true result from UpdateLife means the effect's time is over, and it is then disposed and
    // taken out of the table.
    if (effect == nullptr || !effect->UpdateLife(deltaTime)) continue;
    effect->Dispose();
    std::lock_guard<std::mutex> guard(mSceneEffectLock);
    allSceneEffect.erase(id);
  }
  effects.clear();
}

void MapObject::PlayEffectInMap(const std::string& effectName, const std::string& particleName,
                                const Vector2& effectPos, const Vector3& effectScale,
                                int32_t effectOrder, bool save) {
  if (effectPlay != nullptr)
    effectPlay->PlayEffectInMap(effectName, particleName, effectPos, effectScale, effectOrder,
                                save);
}

// ---- view sync ----

void MapObject::ResetMArea() {
  syncJob->ResetMArea();
}

bool MapObject::IsSyncFinishWaiting() const {
  return syncJob->IsFinishWaiting();
}

::ViewArea MapObject::SyncedArea() const {
  ::ViewArea copy;
  copy.Copy(syncJob->MArea());
  return copy;
}

void MapObject::OnSyncMapViewArea() {
  const ::MapBasicData* data = MapBasicData();
  // Stored before the job is offered, so the render thread finds the width ready and need not ask
  // the controller. Zero stands for no grid.
  syncMapWidth.store(data != nullptr ? data->mapValue.width : 0, std::memory_order_release);
  syncJob->OnSyncMapViewArea();
}

void MapObject::OnSyncViewThreadFinished() {
  syncJob->OnSyncViewThreadFinished();
}

// Render thread: reads only the effects' cells (under their lock) and the
// width copied at the offer.
void MapObject::OnSyncViewAreaByThread(::ViewArea& tempArea) {
  {
    const int32_t mapWidth = syncMapWidth.load(std::memory_order_acquire);
    std::lock_guard<std::mutex> guard(mSceneEffectLock);
    for (const auto& [id, entry] : allSceneEffect) {
      // Locations count row by row: with width 100, location 305 is column 5, row 3. A width of 0
      // would divide by zero, so every effect is then tested as cell (0, 0).
      const int32_t col = mapWidth != 0 ? entry.location % mapWidth : 0;
      const int32_t row = mapWidth != 0 ? entry.location / mapWidth : 0;
      // Each pass queues every scene effect, not just those whose state changed. Only ids are
      // queued, since switching the rendering is left to the main thread.
      if (tempArea.IsInside(col, row))
        enterMapAreaEffects.Enqueue(id);
      else
        outerMapAreaEffects.Enqueue(id);
    }
  }
  if (::MapSortingLayer* sorting = mapSortingLayer.Get()) sorting->TaskSyncMapArea(tempArea);
}

void MapObject::DoSyncMapViewAreaFinished() {
  if (::MapSortingLayer* sorting = mapSortingLayer.Get()) {
    sorting->DoEnterMapAreaSortItems();
    sorting->DoOutMapAreaSortItems();
  }
  DoSyncMapAreaToSceneEffect();
}

void MapObject::DoSyncMapAreaToSceneEffect() {
  const auto apply = [this](int32_t id, bool show) {
    // An effect may have ended between the render-thread pass and this step; its id then finds
    // nothing and is skipped.
    MapEffectObject* effect = SceneEffect(id);
    if (effect != nullptr && !effect->IsDestroy) effect->RenderEnable(show);
  };
  // One pass puts an id into exactly one of the two queues, so for that pass the order of draining
  // makes no difference.
  enterMapAreaEffects.ProcessMessages([&apply](const int32_t& id) { apply(id, true); });
  outerMapAreaEffects.ProcessMessages([&apply](const int32_t& id) { apply(id, false); });
}

void RegisterMapObjectComponents(Platform::Engine::ComponentRegistry& registry) {
  RegisterSortingLayerComponents(registry);
}

void InstallMapObjectSlots() {
  MapMainSlots::IsHomeMapObject = [](const MapViewObjectHandle& handle) {
    // The cast yields null for an empty handle as well as for another kind of view object, so both
    // answer false.
    const auto* mapObject = dynamic_cast<const MapObject*>(handle.Get());
    return mapObject != nullptr && mapObject->IsHomeMapObject();
  };
}

int32_t MapObject::CameraLayer() {
  ::GameBaseMap* controller = GameBaseMap();
  return controller != nullptr ? controller->CameraLayer : 0;
}
