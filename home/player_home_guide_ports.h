#pragma once

// The tutorial's home ports served by the home: a local PlayerHomeMap as
// the tutorial map's guide home (GuideMapPort::NewLocalHomeMap), the map
// frame's tutorial flag and touch layer, and the process's home data with
// its local hooks (GuideHomeDataPort). InstallPlayerHomeGuidePorts puts
// them in; ResetPlayerHomeGuidePorts puts the defaults back.
//
// Threading: main thread only.

#include <memory>

#include "ui/ports/guide_ports.h"

class PlayerHomeMap;

// A local controller driven by the tutorial map.
class PlayerHomeGuideMap final : public IGuideHomeMap {
 public:
  explicit PlayerHomeGuideMap(std::shared_ptr<PlayerHomeMap> map);
  ~PlayerHomeGuideMap() override;

  const std::shared_ptr<PlayerHomeMap>& Map() const noexcept { return mMap; }

  void LocalShow(int32_t cameraPos, Action loaded) override;
  void PreUpdate(int64_t nowMs) override;
  void Update(int64_t nowMs) override;
  void LateUpdate(int64_t nowMs) override;
  Platform::Engine::Routine UpdateView(float detlaAnimationTime) override;
  bool HasMapObject() const override;
  void UpdateGuideHomeUnitObjs() override;
  void AppendHomeGuideUnitObj(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation,
                              Action callback) override;
  GameObject GetGuideHomeUnitObj(int64_t workerUnitId) override;
  void RemoveHomeGuideUnitObj(int64_t workerUnitId) override;
  void GuideHomeUnitObjMoveTo(int64_t workerUnitId, int32_t toMapLocation, int32_t moveSpeed,
                              Action completeCallback) override;
  void SetGuideHomeUnitObjMapLocation(int64_t workerUnitId, int32_t mapLocation) override;
  void GuideHomeUnitObjPlayAct(int64_t workerUid, const std::string& actName, bool isLoop,
                               Action finishFunc) override;
  void HideToBackgroundAndReset() override;

 private:
  std::shared_ptr<PlayerHomeMap> mMap;
};

class PlayerHomeGuideMapPort final : public IGuideMapPort {
 public:
  std::shared_ptr<IGuideHomeMap> NewLocalHomeMap() override;
  void SetStartGuide(bool started) override;
  void ClearMapBasicLayer() override;
};

class PlayerHomeGuideDataPort final : public IGuideHomeDataPort {
 public:
  bool HasHomeData() const override;
  void SetLocalHooks(GuideHomeLocalHooks hooks) override;
  void SetHomelandLv(int32_t level) override;
  void LocalAppendBuilding(std::shared_ptr<gamepb::HomeBuilding> homeBuildingInfo, Action finishCallback,
                           bool exist) override;
  void LocalRemoveBuilding(int64_t buildingId) override;
  void DropHomeData() override;
};

void InstallPlayerHomeGuidePorts();
void ResetPlayerHomeGuidePorts();
