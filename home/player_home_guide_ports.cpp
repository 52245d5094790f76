/*
 * Connects the tutorial's port interfaces to the real home. One class wraps a PlayerHomeMap and
 * passes calls straight through, while the two port classes hold no state and look up MapMain or
 * DataMain::playerHomeData on each call. If that target is null, the setters do nothing and
 * remember nothing, so the map frame and the home data must exist before the tutorial sets them
 * up. Install must run before the tutorial asks for either port.
 */
#include "home/player_home_guide_ports.h"

#include <utility>
#include <vector>

#include "account/data_main.h"
#include "home/home_building_info.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "map/frame/map_main.h"
#include "protocol/gamepb/home_state.pb.h"

// The map must not be null: the forwarding methods below dereference it without a check. The
// wrapper shares ownership, so the map lives at least as long as the wrapper.
PlayerHomeGuideMap::PlayerHomeGuideMap(std::shared_ptr<PlayerHomeMap> map) : mMap(std::move(map)) {}

PlayerHomeGuideMap::~PlayerHomeGuideMap() = default;

void PlayerHomeGuideMap::LocalShow(int32_t cameraPos, Action loaded) { mMap->LocalShow(cameraPos, std::move(loaded)); }
void PlayerHomeGuideMap::PreUpdate(int64_t nowMs) { mMap->PerUpdate(nowMs); }
void PlayerHomeGuideMap::Update(int64_t nowMs) { mMap->Update(nowMs); }
void PlayerHomeGuideMap::LateUpdate(int64_t nowMs) { mMap->LateUpdate(nowMs); }
Platform::Engine::Routine PlayerHomeGuideMap::UpdateView(float detlaAnimationTime) {
  return mMap->UpdateView(detlaAnimationTime);
}
// Tells whether the map's object exists at this moment, which is separate from the controller
// itself existing.
bool PlayerHomeGuideMap::HasMapObject() const { return mMap->Object() != nullptr; }
void PlayerHomeGuideMap::UpdateGuideHomeUnitObjs() { mMap->UpdateGuideHomeUnitObjs(); }
void PlayerHomeGuideMap::AppendHomeGuideUnitObj(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation,
                                                Action callback) {
  mMap->AppendHomeGuideUnitObj(workerUnitId, unitCid, mapLocation, std::move(callback));
}
PlayerHomeGuideMap::GameObject PlayerHomeGuideMap::GetGuideHomeUnitObj(int64_t workerUnitId) {
  return mMap->GetGuideHomeUnitObj(workerUnitId);
}
void PlayerHomeGuideMap::RemoveHomeGuideUnitObj(int64_t workerUnitId) { mMap->RemoveHomeGuideUnitObj(workerUnitId); }
void PlayerHomeGuideMap::GuideHomeUnitObjMoveTo(int64_t workerUnitId, int32_t toMapLocation, int32_t moveSpeed,
                                                Action completeCallback) {
  mMap->GuideHomeUnitObjMoveTo(workerUnitId, toMapLocation, moveSpeed, std::move(completeCallback));
}
void PlayerHomeGuideMap::SetGuideHomeUnitObjMapLocation(int64_t workerUnitId, int32_t mapLocation) {
  mMap->SetGuideHomeUnitObjMapLocation(workerUnitId, mapLocation);
}
void PlayerHomeGuideMap::GuideHomeUnitObjPlayAct(int64_t workerUid, const std::string& actName, bool isLoop,
                                                 Action finishFunc) {
  mMap->GuideHomeUnitObjPlayAct(workerUid, actName, isLoop, std::move(finishFunc));
}
// Hides the map and sends it to the background before the reset, so the reset comes last, on a map
// that is no longer shown.
void PlayerHomeGuideMap::HideToBackgroundAndReset() {
  mMap->Hide();
  mMap->ToBackGround();
  mMap->Reset();
}

std::shared_ptr<IGuideHomeMap> PlayerHomeGuideMapPort::NewLocalHomeMap() {
  return std::make_shared<PlayerHomeGuideMap>(PlayerHomeMap::Create(true));
}

// With no MapMain the value is dropped, not kept for a later instance.
void PlayerHomeGuideMapPort::SetStartGuide(bool started) {
  if (MapMain* root = MapMain::Instance()) root->IsStartGuide = started;
}

// Detaches the touch handler from its map layer. Both the map frame and its touch core may be
// null, so each is tested first.
void PlayerHomeGuideMapPort::ClearMapBasicLayer() {
  if (MapMain* root = MapMain::Instance())
    if (const auto& touch = root->TouchFingerCore()) touch->SetMapBasicLayer(nullptr);
}

bool PlayerHomeGuideDataPort::HasHomeData() const { return DataMain::playerHomeData != nullptr; }

// Replaces all five hooks together, so a hook left empty in the argument clears the one set
// before. Without home data the hooks are simply discarded, and the caller gets no sign of it.
void PlayerHomeGuideDataPort::SetLocalHooks(GuideHomeLocalHooks hooks) {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store == nullptr) return;
  store->OnLocalSetProduct = std::move(hooks.OnLocalSetProduct);
  store->OnLocalGetProductTime = std::move(hooks.OnLocalGetProductTime);
  store->OnLocalCollectReward = std::move(hooks.OnLocalCollectReward);
  store->OnLocalWorkerDispatch = std::move(hooks.OnLocalWorkerDispatch);
  // Cleared first because the wrapper below is built just for a real callback. A wrapper around an
  // empty one would look set and then fail when called.
  store->OnLocalBuildingSpeedUp = nullptr;
  if (auto speedUp = std::move(hooks.OnLocalBuildingSpeedUp)) {
    // The tutorial answers a list of rewards; the store keeps one list.
    store->OnLocalBuildingSpeedUp = [speedUp = std::move(speedUp)](int64_t buildingUid, int32_t itemCfgId,
                                                                    int32_t itemNum, bool isAll) {
      // Null rewards are skipped and the others copied by value: three rewards with the second
      // null give a list of two. No rewards gives an empty list, not a null one.
      auto list = std::make_shared<PlayerHomeData::RewardInfoList>();
      for (const auto& reward : speedUp(buildingUid, itemCfgId, itemNum, isAll))
        if (reward != nullptr) list->push_back(*reward);
      return list;
    };
  }
}

void PlayerHomeGuideDataPort::SetHomelandLv(int32_t level) {
  if (PlayerHomeData* store = DataMain::playerHomeData.get()) store->SetHomelandLv(level);
}

// Converts the server message into the store's own building type. If the store or the message is
// null, it returns without calling finishCallback, so a caller must not wait on it in that case.
void PlayerHomeGuideDataPort::LocalAppendBuilding(std::shared_ptr<gamepb::HomeBuilding> homeBuildingInfo,
                                                  Action finishCallback, bool exist) {
  PlayerHomeData* store = DataMain::playerHomeData.get();
  if (store == nullptr || homeBuildingInfo == nullptr) return;
  store->LocalAppendBuilding(HomeBuildingInfo::FromServer(*homeBuildingInfo), std::move(finishCallback), exist);
}

void PlayerHomeGuideDataPort::LocalRemoveBuilding(int64_t buildingId) {
  if (PlayerHomeData* store = DataMain::playerHomeData.get()) store->LocalRemoveBuilding(buildingId);
}

// Afterwards HasHomeData is false and the other methods of this port do nothing until a new store
// is set.
void PlayerHomeGuideDataPort::DropHomeData() { DataMain::playerHomeData = nullptr; }

void InstallPlayerHomeGuidePorts() {
  GuideMapPort::Install(std::make_shared<PlayerHomeGuideMapPort>());
  GuideHomeDataPort::Install(std::make_shared<PlayerHomeGuideDataPort>());
}

void ResetPlayerHomeGuidePorts() {
  GuideMapPort::Reset();
  GuideHomeDataPort::Reset();
}
