#pragma once

// HomeSelectedBuildingComp: the building the player picked and the one
// being placed (not yet on the server), with the events that tell the
// view, the checks before a create request and the request itself.
//
// The three delegates belong to the building list panel; unset, the checks
// pass and nothing reloads.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "map/map_component.h"

class HomeBuildingDE;
class PlayerHome;

class HomeSelectedBuildingComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeSelectedBuildingComp";
  static constexpr std::string_view kEditForm = "UI_HomeEdit";
  static constexpr int32_t kTextNoPlace = 950510101;
  static constexpr int32_t kTextMaxNum = 950510011;
  static constexpr int32_t kTextCost = 940010012;
  static constexpr int32_t kRewardType = 2;
  static constexpr int32_t kRewardItemCid = 1901;
  using BuildingRef = std::shared_ptr<HomeBuildingDE>;
  using ReloadBuildingListHandler = std::function<void()>;
  using CheckBuildingMaxNumHandler = std::function<bool(int32_t buildingBaseCid)>;
  using CheckBuildingCostEnougthHandler = std::function<bool(int32_t buildingUpgradeCid)>;

  explicit HomeSelectedBuildingComp(BaseMap& map);
  ~HomeSelectedBuildingComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::HomeSelectedBuildingComp; }
  void Init() override {}
  // Sends the cancel events for what is held, then forgets it.
  void Reset() override;

  // ---- selection ----
  void SelectedBuilding(const BuildingRef& buildingDE, bool closeMenus);
  void CancelSelected();
  const BuildingRef& SelectedBuildingDE() const noexcept { return selectBuildingDE; }
  bool SelectedState() const noexcept { return selectBuildingDE != nullptr; }

  // ---- placement ----
  const BuildingRef& ConstructionBuildingDE() const noexcept { return constructionBuildingDE; }
  bool IsConstruction() const noexcept { return constructionBuildingDE != nullptr; }
  // A series continues with the held building, moved and re-levelled;
  // otherwise selection and placement are cancelled first.
  void SetConstructionBuildingDE(int32_t upgradeConfigId, int32_t pivotCol, int32_t pivotRow, bool isContinue,
                                 bool jumpToBuilding);
  void CancelConstruction();
  void CancelConstructionBuildingOperate(bool isConstruction);
  // A warning tip of the placement (its language id, no text).
  static void ShowWarning(int32_t lang);
  // A failed check cancels the placement and shows why.
  bool CheckConstrcutionBuilding(const BuildingRef& homeBuildingDE);
  // Only for the building being placed: files a temporary stand-in and
  // asks the controller to create the building.
  void RequestConstrcutionBuilding(const BuildingRef& homeBuildingDE, std::function<void()> successCallback);

  PlayerHome* playerHome = nullptr;
  BuildingRef selectBuildingDE;
  BuildingRef constructionBuildingDE;
  ReloadBuildingListHandler Delegate_ReloadBuildingList;
  // True: no more buildings of that base row may be built.
  CheckBuildingMaxNumHandler Delegate_CheckBuildingMaxNum;
  // False: the upgrade row's cost is not met.
  CheckBuildingCostEnougthHandler Delegate_CheckBuildingCostEnougth;

 private:
  void SendSelect(const BuildingRef& building, int32_t status);
  void SendConstruction(const BuildingRef& building, int32_t status, bool jump);

  // False once the component is gone: a server reply may come later.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
