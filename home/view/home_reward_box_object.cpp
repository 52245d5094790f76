/*
 * Shows a home's reward boxes as scene objects and keeps them in step with the box component.
 * HomeRewardBoxViews listens for boxes that appear, start to open or finish, and maps box ids to
 * view handles. Each view places itself from its box, asks the host for a map effect, tracks the
 * effects bound to it and tests taps against its cell. Removal goes from the map entry to the
 * host's item list, then the effects, and last the scene object.
 */
#include "home/view/home_reward_box_object.h"

#include <string>
#include <utility>

#include "anim/effects/map_effect_object.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/player_home.h"
#include "home/view/home_prop_host.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Vector3;

void HomeRewardBoxObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The base type must be registered before the type that names it as its base.
  GameUtils::EnsureLifecycleCompRegistered(registry);
  if (registry.Find("HomeRewardBoxObject") == nullptr)
    registry.Register<HomeRewardBoxObject, LifecycleComp>("HomeRewardBoxObject", "Game.Map.Home.HomeRewardBoxObject");
}

HomeRewardBoxObject::ObjectHandle HomeRewardBoxObject::ItemObject() const { return Platform::Engine::HandleOf(&GetSceneObject()); }

// 0 means the view holds no box, as before SetRewardBox or after Recover.
int64_t HomeRewardBoxObject::BoxID() const { return rewardBox != nullptr ? rewardBox->boxId : 0; }

float HomeRewardBoxObject::X() const { return GetTransform().GetPosition().x; }
float HomeRewardBoxObject::Y() const { return GetTransform().GetPosition().y; }
float HomeRewardBoxObject::MapZ() const { return GetTransform().GetPosition().z; }

int32_t HomeRewardBoxObject::MapLocation() const { return rewardBox != nullptr ? rewardBox->mapGridPos : 0; }

void HomeRewardBoxObject::SetRewardBox(IHomePropHost* host, const std::shared_ptr<::HomeRewardBox>& box) {
  if (box == nullptr) return;
  GetSceneObject().SetName("chest_" + std::to_string(box->boxId));
  // Host and box are stored before LoadEffect, which gives up without a host; BindEffect also
  // needs the box for its id.
  homeMapObject = host;
  rewardBox = box;
  GetTransform().SetLocalScale({Scale, Scale, Scale});
  GetTransform().SetPosition(box->mapPos);
  const std::string& key = box->GetEffectKey();
  if (!key.empty()) {
    auto request = std::make_shared<LaunchMapEffect>();
    request->MapEffectId = key;
    request->bindItemId = box->boxId;
    LoadEffect(request);
  }
  rbGridIndex = box->mapGridPos;
  const std::shared_ptr<const MapBasicData> grid = host != nullptr ? host->BasicData() : nullptr;
  // Column and row are worked out here and nowhere else, so the host's map must be bound before a
  // box is placed; without a grid both are 0.
  rbGridCol = grid != nullptr ? grid->Col(rbGridIndex) : 0;
  rbGridRow = grid != nullptr ? grid->Row(rbGridIndex) : 0;
  // Pivot and box cell are equal, so the tap range is one cell: a box at column 12, row 7 matches
  // just (12, 7).
  pivotGridCol = rbGridCol;
  pivotGridRow = rbGridRow;
}

void HomeRewardBoxObject::LoadEffect(const std::shared_ptr<LaunchMapEffect>& mapEffect) {
  if (homeMapObject == nullptr || homeMapObject->IsHostDestroyed() || mapEffect == nullptr) return;
  std::shared_ptr<Platform::Engine::EngineObject> owner = weak_from_this().lock();
  if (owner == nullptr) return;
  // The aliasing pointer shares the component's existing ownership while pointing at its
  // IMapEffectItem part. A shared_ptr made straight from this would be a second owner and delete
  // the component twice.
  homeMapObject->ShowMapEffect(mapEffect, std::shared_ptr<IMapEffectItem>(owner, static_cast<IMapEffectItem*>(this)));
}

void HomeRewardBoxObject::Recover() {
  // Effects go first, while BoxID still answers with the box's id.
  DisposeEffect();
  rewardBox = nullptr;
}

bool HomeRewardBoxObject::IsInChoiceRange(float mapPosX, float mapPosY) {
  const std::shared_ptr<const MapBasicData> grid = homeMapObject != nullptr ? homeMapObject->BasicData() : nullptr;
  if (grid == nullptr || rewardBox == nullptr) return false;
  tempGrid = grid->Grid(mapPosX, mapPosY);
  return tempGrid.x >= pivotGridCol && tempGrid.x <= rbGridCol && tempGrid.y >= pivotGridRow &&
         tempGrid.y <= rbGridRow;
}




void HomeRewardBoxObject::BindEffect(MapEffectObject* effectObject) {
  std::shared_ptr<Platform::Engine::EngineObject> owner = weak_from_this().lock();
  // If the owner can no longer be locked, the effect is still listed and scaled, but with a null
  // follow item.
  effectList.Bind(effectObject, owner ? std::shared_ptr<IMapEffectItem>(owner, static_cast<IMapEffectItem*>(this)) : nullptr,
                  BoxID(), kSortingOrder);
}

void HomeRewardBoxObject::RemoveEffect(MapEffectObject* effectObject) { effectList.Remove(effectObject); }

void HomeRewardBoxObject::DisposeEffect() { effectList.DisposeAll(); }

void HomeRewardBoxObject::OnRemoved() {
  LifecycleComp::OnRemoved();
  // Bound effects are the pool's; they must not keep following a box
  // that is gone.
  DisposeEffect();
  // From here on LoadEffect does nothing and IsInChoiceRange answers false.
  homeMapObject = nullptr;
}

// ---- HomeRewardBoxViews ----

void HomeRewardBoxViews::Install(PlayerHome& playerHome, IHomePropHost& propHost) {
  // Checked before Uninstall, so a home without the component leaves an earlier installation in
  // place.
  HomeMapRewardBoxComp* boxes = playerHome.RewardBoxComp();
  if (boxes == nullptr) return;
  // Must precede the assignments below, because Uninstall resets both home and host.
  Uninstall();
  home = &playerHome;
  host = &propHost;
  // The handlers capture this, so they must be cleared before this object goes.
  boxes->AddListener(HomeMapRewardBoxComp::OnAppendRewardBox{[this](const BoxRef& box) { OnAppendRewardBox(box); }});
  boxes->AddListener(
      HomeMapRewardBoxComp::OnStartOpenRewardBox{[this](const BoxRef& box) { OnStartOpenRewardBox(box); }});
  boxes->AddListener(
      HomeMapRewardBoxComp::OnFinishedOpenRewardBox{[this](const BoxRef& box) { OnFinishedOpenRewardBox(box); }});
  std::vector<BoxRef> existing;
  // Copied first, so the component's collection may change while the views are being made.
  for (const auto& entry : boxes->AllRewardBoxs()) existing.push_back(entry.Value);
  for (const BoxRef& box : existing) OnAppendRewardBox(box);
}

void HomeRewardBoxViews::Uninstall() {
  if (home != nullptr) {
    if (HomeMapRewardBoxComp* boxes = home->RewardBoxComp()) {
      // An empty handler takes the place of the installed one.
      boxes->AddListener(HomeMapRewardBoxComp::OnAppendRewardBox{});
      boxes->AddListener(HomeMapRewardBoxComp::OnStartOpenRewardBox{});
      boxes->AddListener(HomeMapRewardBoxComp::OnFinishedOpenRewardBox{});
    }
  }
  // Runs while host is still set; without it the tips would stay up and the host would keep the
  // removed items.
  RemoveAllRewardBox();
  home = nullptr;
  host = nullptr;
}

void HomeRewardBoxViews::OnAppendRewardBox(const BoxRef& box) {
  // A box id that already has a view keeps it, so a repeated append makes no second object.
  if (box == nullptr || host == nullptr || host->IsHostDestroyed() || views.count(box->boxId) != 0) return;
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return;
  const auto object = runtime->CreateObject("chest", host->SortingNode());
  object->SetLayer(host->ViewLayer());
  const auto view = object->AddComponent<HomeRewardBoxObject>();
  if (!view) {
    // Without its component the new object would stay in the scene with nothing tracking it.
    runtime->Destroy(object.Get());
    return;
  }
  view->SetRewardBox(host, box);
  views[box->boxId] = view;
  host->AppendChoiceItem(view.Get());
}

void HomeRewardBoxViews::OnStartOpenRewardBox(const BoxRef& box) {
  if (box == nullptr) return;
  HomeRewardBoxObject* view = GetRewardBoxObject(box->boxId);
  if (view == nullptr) return;
  // Milliseconds to seconds; the cast comes before the division, so 2500 gives 2.5 and not 2.
  if (host != nullptr) host->ShowRewardBoxProgress(box->boxId, &view->GetTransform(), static_cast<float>(box->TotalMS()) / 1000.0f);
}

void HomeRewardBoxViews::OnFinishedOpenRewardBox(const BoxRef& box) {
  if (box == nullptr) return;
  // The tip is hidden even when the box has no view.
  if (host != nullptr) host->HideRewardBoxProgress(box->boxId);
  RemoveView(box->boxId);
}

void HomeRewardBoxViews::RemoveAllRewardBox() {
  std::vector<int64_t> ids;
  // Ids are collected first, because RemoveView erases from views and would invalidate this loop's
  // iterator.
  for (const auto& [id, view] : views) ids.push_back(id);
  for (int64_t id : ids) {
    if (host != nullptr) host->HideRewardBoxProgress(id);
    RemoveView(id);
  }
}

HomeRewardBoxObject* HomeRewardBoxViews::GetRewardBoxObject(int64_t boxId) const {
  const auto it = views.find(boxId);
  // Null for an unknown id and also for a view that has been destroyed elsewhere.
  return it != views.end() ? it->second.Get() : nullptr;
}

void HomeRewardBoxViews::RemoveView(int64_t boxId) {
  const auto it = views.find(boxId);
  if (it == views.end()) return;
  // The handle is copied because erase invalidates the iterator. With the entry gone first, a
  // nested call for the same id finds nothing to remove.
  const Platform::Engine::Handle<HomeRewardBoxObject> view = it->second;
  views.erase(it);
  HomeRewardBoxObject* box = view.Get();
  if (box == nullptr) return;
  // The host was given a raw pointer, so it must let go before the object is destroyed.
  if (host != nullptr) host->RemoveChoiceItem(box);
  box->Recover();
  box->GetSceneObject().GetRuntime().Destroy(&box->GetSceneObject());
}
