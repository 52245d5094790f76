#pragma once

// HomeRewardBoxObject: the view of one reward box lying on the home map:
// placed at the box's position at scale 0.06, showing the box's map
// effect, tappable on its one cell (a tap opens the box through the
// controller). HomeRewardBoxViews keeps one view a box, driven by the
// box component's handlers, with a progress tip while a box opens.
//
// Ownership: the host and the box model are not owned; a view keeps its
// box alive until Recover.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "home/view/home_prop_host.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"
#include "map_view/i_map_item_obj.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class HomeRewardBox;
class PlayerHome;
struct LaunchMapEffect;

class HomeRewardBoxObject : public LifecycleComp, public IChoiceMapItem, public IMapItemObj {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // The box's local scale and the multiplier of its bound effects' scale.
  static constexpr float Scale = 0.06f;
  static constexpr int32_t kSortingOrder = 320;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void SetRewardBox(IHomePropHost* homeMapObject, const std::shared_ptr<::HomeRewardBox>& rewardBox);
  void LoadEffect(const std::shared_ptr<LaunchMapEffect>& mapEffect);
  // Before reuse: effects disposed, the box forgotten.
  void Recover();

  const std::shared_ptr<::HomeRewardBox>& HomeRewardBox() const noexcept { return rewardBox; }
  int64_t BoxID() const;
  float X() const;
  float Y() const;
  const std::vector<Platform::Engine::Handle<MapEffectObject>>& BoundEffects() const noexcept {
    return effectList.List();
  }

  // ---- IChoiceMapItem ----
  bool IsDestroy() const override { return LifecycleComp::IsDestroy(); }
  int64_t ChoiceMapItemId() const override { return BoxID(); }
  float MapZ() const override;
  float ItemW() const override { return itemW; }
  void ItemW(float width) override { itemW = width; }
  float ItemH() const override { return itemH; }
  void ItemH(float height) override { itemH = height; }
  // The point's cell (kept in tempGrid) is the box's cell.
  bool IsInChoiceRange(float mapPosX, float mapPosY) override;
  int32_t ItemType() const override { return ChoiceMapItemType::HomeRewardBox; }
  int32_t MapLocation() const override;
  ObjectHandle ItemObject() const override;

  // ---- IMapItemObj ----
  ObjectHandle Object() const override { return ItemObject(); }
  bool Moveable() const override { return false; }
  int32_t ItemSortingOrder() const override { return kSortingOrder; }
  void BindEffect(MapEffectObject* effectObject) override;
  void RemoveEffect(MapEffectObject* effectObject) override;
  void DisposeEffect() override;

  Platform::Engine::Vector2Int tempGrid{};

 protected:
  void OnRemoved() override;

 private:
  IHomePropHost* homeMapObject = nullptr;
  std::shared_ptr<::HomeRewardBox> rewardBox;
  PropMapEffects effectList;
  int32_t rbGridIndex = 0, rbGridCol = 0, rbGridRow = 0;
  int32_t pivotGridCol = 0, pivotGridRow = 0;
  float itemW = 0, itemH = 0;
};

// The reward boxes' views of one home: the box component's three
// handlers make a view when a box appears, show a progress tip over it
// while it opens, and remove view and tip when it has opened. Views are
// tappable items of the host from creation to removal. The component's
// Reset forgets its unopened boxes without a word: the owner then calls
// RemoveAllRewardBox.
//
// REQUIRES: the home and the host outlive the views, or Uninstall runs
// before they go.
class HomeRewardBoxViews {
 public:
  using BoxRef = std::shared_ptr<::HomeRewardBox>;

  HomeRewardBoxViews() = default;
  HomeRewardBoxViews(const HomeRewardBoxViews&) = delete;
  HomeRewardBoxViews& operator=(const HomeRewardBoxViews&) = delete;
  ~HomeRewardBoxViews() { Uninstall(); }

  // Installs the handlers on `home`'s box component (replacing earlier
  // ones) and makes views for the unopened boxes already there. Nothing
  // without the component.
  void Install(PlayerHome& home, IHomePropHost& host);
  // The handlers are on `home`'s box component.
  bool IsInstalledOn(const PlayerHome& on) const noexcept { return home == &on; }
  // Clears the handlers and removes every view.
  void Uninstall();
  // The home went first: nothing of it is touched any more.
  void ForgetHome() noexcept { home = nullptr; }

  void OnAppendRewardBox(const BoxRef& box);
  void OnStartOpenRewardBox(const BoxRef& box);
  void OnFinishedOpenRewardBox(const BoxRef& box);
  void RemoveAllRewardBox();

  HomeRewardBoxObject* GetRewardBoxObject(int64_t boxId) const;
  size_t Count() const noexcept { return views.size(); }

 private:
  void RemoveView(int64_t boxId);

  PlayerHome* home = nullptr;
  IHomePropHost* host = nullptr;
  std::map<int64_t, Platform::Engine::Handle<HomeRewardBoxObject>> views;
};
