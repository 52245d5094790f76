#pragma once

// What the tutorial host needs of the home and map subsystems: the home
// data with its local hooks (GuideHomeDataPort), the map frame's tutorial
// flag and touch layer, and a maker of local home maps (GuideMapPort).
// Those subsystems install the real ones; until then the defaults stand
// for a client without them: there is no home data (hooks, level and
// buildings go nowhere), the map flags change nothing, and a local home
// map is a null one that has loaded as soon as it is shown and draws and
// moves nothing.
//
// Threading: main thread only; the ports may be installed and read from
// any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/ports/installed_port.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace gamepb {
class HomeBuilding;
class HomeBuildingOutputRewardRep;
class HomeBuildingRewardInfo;
}  // namespace gamepb

// The home data's local answers, asked instead of the server while a
// local home map is in use; an empty one answers nothing.
struct GuideHomeLocalHooks {
  using HomeBuildingPtr = std::shared_ptr<gamepb::HomeBuilding>;
  using RewardRepPtr = std::shared_ptr<gamepb::HomeBuildingOutputRewardRep>;
  using RewardInfoPtr = std::shared_ptr<gamepb::HomeBuildingRewardInfo>;
  using RewardInfoList = std::vector<RewardInfoPtr>;

  std::function<HomeBuildingPtr(int32_t homePlantationCid)> OnLocalSetProduct;
  std::function<int32_t()> OnLocalGetProductTime;
  std::function<RewardRepPtr(int64_t buildingUid)> OnLocalCollectReward;
  std::function<RewardInfoPtr(int64_t workerUid, int64_t buildingUid, int32_t plantCfgId, int32_t consoleIndex)>
      OnLocalWorkerDispatch;
  std::function<RewardInfoList(int64_t buildingUid, int32_t itemCfgId, int32_t itemNum, bool isAll)>
      OnLocalBuildingSpeedUp;
};

class IGuideHomeDataPort {
 public:
  using Action = std::function<void()>;
  virtual ~IGuideHomeDataPort() = default;
  // DataMain::playerHomeData exists.
  virtual bool HasHomeData() const { return false; }
  // Clears the home data's five local hooks, then sets them to `hooks`.
  virtual void SetLocalHooks(GuideHomeLocalHooks /*hooks*/) {}
  // PlayerHomeData::SetHomelandLv.
  virtual void SetHomelandLv(int32_t /*level*/) {}
  // PlayerHomeData::LocalAppendBuilding / LocalRemoveBuilding.
  virtual void LocalAppendBuilding(std::shared_ptr<gamepb::HomeBuilding> /*homeBuildingInfo*/,
                                   Action /*finishCallback*/, bool /*exist*/) {}
  virtual void LocalRemoveBuilding(int64_t /*buildingId*/) {}
  // DataMain::playerHomeData becomes nothing.
  virtual void DropHomeData() {}
};
class GuideHomeDataPort : public FramePorts::InstalledPort<IGuideHomeDataPort> {};

// One local (tutorial) PlayerHomeMap.
class IGuideHomeMap {
 public:
  using Action = std::function<void()>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  virtual ~IGuideHomeMap() = default;

  // PlayerHomeMap::LocalShow: shows the map centred on the home cell
  // `cameraPos`; `loaded` runs once it has loaded.
  virtual void LocalShow(int32_t /*cameraPos*/, Action loaded) {
    if (loaded) loaded();
  }
  // The three per-tick steps of the map, with the server time in ms.
  virtual void PreUpdate(int64_t /*nowMs*/) {}
  virtual void Update(int64_t /*nowMs*/) {}
  virtual void LateUpdate(int64_t /*nowMs*/) {}
  // PlayerHomeMap::UpdateView: the view routine of one view tick.
  virtual Platform::Engine::Routine UpdateView(float detlaAnimationTime);
  // The map has its map object (the frame-wise unit update runs only then).
  virtual bool HasMapObject() const { return false; }
  virtual void UpdateGuideHomeUnitObjs() {}
  // The tutorial worker units.
  virtual void AppendHomeGuideUnitObj(int64_t /*workerUnitId*/, int32_t /*unitCid*/, int32_t /*mapLocation*/,
                                      Action /*callback*/) {}
  virtual GameObject GetGuideHomeUnitObj(int64_t /*workerUnitId*/) { return {}; }
  virtual void RemoveHomeGuideUnitObj(int64_t /*workerUnitId*/) {}
  virtual void GuideHomeUnitObjMoveTo(int64_t /*workerUnitId*/, int32_t /*toMapLocation*/, int32_t /*moveSpeed*/,
                                      Action /*completeCallback*/) {}
  virtual void SetGuideHomeUnitObjMapLocation(int64_t /*workerUnitId*/, int32_t /*mapLocation*/) {}
  virtual void GuideHomeUnitObjPlayAct(int64_t /*workerUid*/, const std::string& /*actName*/, bool /*isLoop*/,
                                       Action /*finishFunc*/) {}
  // Hides the map, sends it to the background and resets it.
  virtual void HideToBackgroundAndReset() {}
};

class IGuideMapPort {
 public:
  virtual ~IGuideMapPort() = default;
  // A PlayerHomeMap in local mode.
  virtual std::shared_ptr<IGuideHomeMap> NewLocalHomeMap() { return std::make_shared<IGuideHomeMap>(); }
  // MapMain::IsStartGuide.
  virtual void SetStartGuide(bool /*started*/) {}
  // MapTouchFingerCore::SetMapBasicLayer with nothing.
  virtual void ClearMapBasicLayer() {}
};
class GuideMapPort : public FramePorts::InstalledPort<IGuideMapPort> {};
