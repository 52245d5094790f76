// The home map view's fishing-spot views: one per map location, from the
// view's own pool, tappable.

#include <utility>

#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_map_object.h"
#include "map/frame/map_main.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// A pooled view can be destroyed by the engine while its handle still exists, so a usable spot
// needs both a live pointer and a view that is not already marked for destruction.
bool HmuSpotValid(const HomeMapObject::FishingSpotHandle& spot) {
  const HomeFishingSpotObj* view = spot.Get();
  return view != nullptr && !view->IsDestroy();
}

}  // namespace

// Does nothing on a second call. It has to run before OnAppendFishingSpot, which drops its request
// while there is no pool.
void HomeMapObject::CreateFishingSpotPool() {
  if (fishingSpotObjPool != nullptr) return;
  fishingSpotObjPool = std::make_unique<FishingSpotPool>(
      []() -> FishingSpotHandle {
        Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
        // An empty handle here makes OnAppendFishingSpot stop at its null check, so nothing is
        // recorded for that location.
        if (runtime == nullptr || !MapMain::CacheRoot) return {};
        auto object = runtime->CreateObject("HomeFishingSpotObj", &MapMain::CacheRoot->GetTransform());
        if (MapMain::Root) object->SetLayer(MapMain::Root->GetLayer());
        return object->AddComponent<HomeFishingSpotObj>();
      },
      [](const FishingSpotHandle& spot) {
        // A returned view is parked under the cache root, which takes it out of the map's item
        // node.
        if (HmuSpotValid(spot) && MapMain::CacheRoot) spot->GetTransform().SetParent(&MapMain::CacheRoot->GetTransform());
      },
      HmuSpotValid,
      [](const FishingSpotHandle& spot) {
        if (!HmuSpotValid(spot)) return;
        if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current())
          runtime->Destroy(&spot->GetSceneObject());
      });
}

void HomeMapObject::OnAppendFishingSpot(int32_t mapLocation, int32_t quality) {
  // A repeated location is ignored, not updated: after (7, 1), a call with (7, 3) leaves quality 1
  // on the view.
  if (allFishingSpotObjDic.count(mapLocation) != 0 || fishingSpotObjPool == nullptr) return;
  FishingSpotHandle spot = fishingSpotObjPool->Get();
  HomeFishingSpotObj* view = spot.Get();
  if (view == nullptr) return;
  if (Platform::Engine::Transform* items = SortingNode()) view->GetTransform().SetParent(items);
  view->OnInitParam(this, mapLocation, quality);
  allFishingSpotObjDic[mapLocation] = spot;
  AppendChoiceItem(view);
}

void HomeMapObject::OnRemoveFishingSpot(int32_t mapLocation) {
  auto found = allFishingSpotObjDic.find(mapLocation);
  if (found == allFishingSpotObjDic.end()) return;
  // The handle is copied because erasing the entry would leave a reference into it dangling.
  const FishingSpotHandle spot = found->second;
  allFishingSpotObjDic.erase(found);
  ReleaseFishingSpot(spot);
}

void HomeMapObject::ReleaseFishingSpot(const FishingSpotHandle& spot) {
  // Undoes OnInitParam and AppendChoiceItem before the view goes back to the pool, as a pooled
  // view must not stay tappable.
  if (HomeFishingSpotObj* view = spot.Get()) {
    view->Dispose();
    RemoveChoiceItem(view);
  }
  if (fishingSpotObjPool != nullptr) fishingSpotObjPool->Put(spot);
}

void HomeMapObject::OnRemoveAllFishingSpots() {
  // The entries are moved out so that the loop walks a local map. The clear gives the moved-from
  // member a definite empty state.
  auto spots = std::move(allFishingSpotObjDic);
  allFishingSpotObjDic.clear();
  for (const auto& [location, spot] : spots) ReleaseFishingSpot(spot);
}

HomeFishingSpotObj* HomeMapObject::GetHomeFishingSpotObj(int32_t mapLocation) const {
  auto found = allFishingSpotObjDic.find(mapLocation);
  return found != allFishingSpotObjDic.end() ? found->second.Get() : nullptr;
}

void HomeMapObject::ClickHomeFishingSpotObj(HomeFishingSpotObj* spot) {
  // GetHomeFishingSpotObj may return null or a view marked for destruction, so both are filtered
  // here.
  if (spot != nullptr && !spot->IsDestroy()) spot->CameraMoveToFisherman(nullptr);
}
