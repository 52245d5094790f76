/*
 * Stands in for the real home view behind IHomeMapView and turns calls into text. Commands go
 * through Add, which appends to the one list `lines`, so list order is call order across methods;
 * the three state queries answer from public fields and leave no line. Arguments become words
 * after the name, with flags as 1 or 0 or as a trailing word. The routines have no wait in them
 * and end in the run that starts them.
 */
#pragma once

// RecordingHomeView: a home view that draws nothing and writes one line
// per call ("OnAppendBuilding 11", "Load", "HomeObjShow"), so tests read
// what the controller asked of its view and in which order. Load fills
// it (IsEmpty false), Dispose empties it; `layerReady` and `destroyed`
// are set by the tests.

#include <cstdint>
#include <string>
#include <vector>

#include "home/home_building_de.h"
#include "home/home_map_view.h"
#include "home/home_reward_box.h"
#include "home/home_worker_unit.h"

namespace HomeTesting {

class RecordingHomeView : public IHomeMapView {
 public:
  std::vector<std::string> lines;
  bool empty = true;
  bool layerReady = true;
  bool destroyed = false;
  // The last pointers given to SetPlayerHomeMap and SetBaseMap, borrowed and not owned. The log
  // lines don't tell which object was passed, so a test compares these.
  PlayerHomeMap* boundMap = nullptr;
  PlayerHome* baseMap = nullptr;

  // The lines that start with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    // Matches at the start only, by characters and not by words: "OnAppendBuilding 1" also finds
    // "OnAppendBuilding 11", and "Hide" also finds "HideMapEffectBuildingSelect". An empty prefix
    // gives all lines.
    std::vector<std::string> found;
    for (const auto& line : lines)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

  bool IsDestroyed() const override { return destroyed; }
  // Notes the call but leaves `destroyed` alone, so IsDestroyed keeps its answer until a test
  // changes the field.
  void DestroyObject() override { Add("DestroyObject"); }
  void InitCameraLayer(PlayerHome& /*model*/, MapViewData* /*viewData*/) override {
    Add("InitCameraLayer");
  }
  bool IsCameraLayerReady() const override { return layerReady; }
  void SetCameraScale(float size) override { Add("SetCameraScale " + Num(size)); }
  void ResetCurrentArea() override { Add("ResetCurrentArea"); }
  bool IsEmpty() const override { return empty; }
  void Dispose() override {
    empty = true;
    Add("Dispose");
  }
  // A coroutine: `empty` changes and the line appears when the body runs, not through the mere
  // existence of the Routine.
  Routine Load() override {
    empty = false;
    Add("Load");
    co_return;
  }
  void SetPlayerHomeMap(PlayerHomeMap* map) override {
    boundMap = map;
    Add("SetPlayerHomeMap");
  }
  void SetBaseMap(PlayerHome* model) override {
    baseMap = model;
    Add("SetBaseMap");
  }
  // The line is written before the action runs, so whatever the action makes the controller ask
  // for is listed after "HomeObjShow". An empty action is skipped.
  Routine HomeObjShow(Action loadOverAction) override {
    Add("HomeObjShow");
    if (loadOverAction) loadOverAction();
    co_return;
  }
  void Hide(bool clear) override { Add(clear ? "Hide clear" : "Hide"); }
  // Unlike Dispose, leaves `empty` as it is.
  Routine DisposeObj() override {
    Add("DisposeObj");
    co_return;
  }
  void RemoveAllListeners() override { Add("RemoveAllListeners"); }
  void ToBackGround() override { Add("ToBackGround"); }
  void OnLateUpdate() override { Add("OnLateUpdate"); }
  void OnSyncMapViewArea() override { Add("OnSyncMapViewArea"); }
  Routine UpdateAnimation(float waitTime) override {
    Add("UpdateAnimation " + Num(waitTime));
    co_return;
  }
  void OnEnterMapSuccess(bool isLocal) override {
    Add(isLocal ? "OnEnterMapSuccess local" : "OnEnterMapSuccess");
  }
  void OnConfigLoaded() override { Add("OnConfigLoaded"); }
  void TravelMerchantLeave() override { Add("TravelMerchantLeave"); }
  void CameraMoveToTravelMerchant() override { Add("CameraMoveToTravelMerchant"); }
  void CancelConstruction(bool showEffect) override {
    Add(std::string("CancelConstruction ") + (showEffect ? "1" : "0"));
  }
  void CancelBuilding(bool isConstruction) override {
    Add(std::string("CancelBuilding ") + (isConstruction ? "1" : "0"));
  }
  // The unnamed action is dropped and never called, so a test can't rely on what it would do. A
  // null building is written as id 0.
  void OnAppendBuilding(const std::shared_ptr<HomeBuildingDE>& building, Action) override {
    Add("OnAppendBuilding " + std::to_string(building != nullptr ? building->InstanceId() : 0));
  }
  // A valid worker 5 gives "OnAppendUnit 5", an invalid one "OnAppendUnit 5 invalid", so the same
  // prefix finds both.
  void OnAppendUnit(HomeWorkerUnit* worker, bool isValid) override {
    Add("OnAppendUnit " + std::to_string(worker != nullptr ? worker->ID() : 0) +
        (isValid ? "" : " invalid"));
  }
  void OnAppendRewardBox(const std::shared_ptr<HomeRewardBox>& box) override {
    Add("OnAppendRewardBox " + std::to_string(box != nullptr ? box->boxId : 0));
  }
  void OnAppendFishingSpot(int32_t mapLocation, int32_t quality) override {
    Add("OnAppendFishingSpot " + std::to_string(mapLocation) + " " + std::to_string(quality));
  }
  void OnRemoveAllFishingSpots() override { Add("OnRemoveAllFishingSpots"); }
  void OnShowBuildingRewardElement(int64_t buildingUid, int32_t type, int32_t itemCid,
                                   int32_t amount) override {
    Add("OnShowBuildingRewardElement " + std::to_string(buildingUid) + " " + std::to_string(type) +
        " " + std::to_string(itemCid) + " " + std::to_string(amount));
  }
  // Gives the same handle for every building: what the test put in rewardsTrans, else a default
  // one.
  TransformHandle GetBuildingRewardsTrans(int64_t buildingUid) override {
    Add("GetBuildingRewardsTrans " + std::to_string(buildingUid));
    return rewardsTrans;
  }
  void CancelChoice(int64_t buildingUid) override { Add("CancelChoice " + std::to_string(buildingUid)); }
  void CameraMoveToBuilding(int64_t buildingUid, bool isSelect) override {
    Add("CameraMoveToBuilding " + std::to_string(buildingUid) + (isSelect ? " 1" : " 0"));
  }
  void OnBuildingLvUpSuccess(int64_t buildingUid, int32_t upgradeCfgId) override {
    Add("OnBuildingLvUpSuccess " + std::to_string(buildingUid) + " " + std::to_string(upgradeCfgId));
  }
  void ShowBuildingUpgradeEffect(int64_t buildingUid) override {
    Add("ShowBuildingUpgradeEffect " + std::to_string(buildingUid));
  }
  void ShowBuildingSelectEffect(int64_t buildingUid) override {
    Add("ShowBuildingSelectEffect " + std::to_string(buildingUid));
  }
  void HideMapEffectBuildingSelect() override { Add("HideMapEffectBuildingSelect"); }
  // As in OnAppendBuilding, the action is not called.
  void OnChangeSelectBubbleShow(int64_t buildingUid, bool isShow, Action) override {
    Add("OnChangeSelectBubbleShow " + std::to_string(buildingUid) + (isShow ? " 1" : " 0"));
  }
  void CancelSelectBuilding(bool showCancelEffect) override {
    Add(std::string("CancelSelectBuilding ") + (showCancelEffect ? "1" : "0"));
  }
  void ResetBuildingEffect() override { Add("ResetBuildingEffect"); }
  void RefreshKitchenFunMenu(int64_t buildingUid, int64_t finishTimeMS, int32_t makeTime,
                             int32_t itemCid) override {
    Add("RefreshKitchenFunMenu " + std::to_string(buildingUid) + " " + std::to_string(finishTimeMS) +
        " " + std::to_string(makeTime) + " " + std::to_string(itemCid));
  }

  // What GetBuildingRewardsTrans answers.
  TransformHandle rewardsTrans;

 private:
  void Add(std::string line) { lines.push_back(std::move(line)); }
  // std::to_string prints six decimals, which are trimmed: 1.5 goes from "1.500000" to "1.5", 2
  // from "2.000000" over "2." to "2". The point stops the trimming, so 10 stays "10". Smaller
  // digits are lost: 0.0000001 comes out as "0".
  static std::string Num(float value) {
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
};

}  // namespace HomeTesting
