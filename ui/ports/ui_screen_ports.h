#pragma once

// The screens above the UI that the UI tools and the main panel consult:
// the map frame's "show the current map" (UIMapShowPort), the battle
// screen (UIBattleScreenPort) and the home map with the player's home data
// (UIHomeMapPort). The map, battle and home subsystems install the real
// ones; until then the defaults stand for a client without them: showing
// the map reports nothing, no battle holds the screen, and there is no
// home map (so every home-map step does nothing).
//
// Threading: main thread only; the ports may be installed and read from
// any thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "frame/ports/installed_port.h"
#include "frame/ports/map_port.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/scene_object.h"

class IUIMapShowPort {
 public:
  virtual ~IUIMapShowPort() = default;
  // MapMain::ShowMap: shows the map of `type` (None: the current one) and
  // hands `shown` the type of the map it shows; nothing without a map.
  virtual void ShowMap(MapTypeEnum /*type*/, std::function<void(MapTypeEnum shown)> /*shown*/) {}
};
class UIMapShowPort : public FramePorts::InstalledPort<IUIMapShowPort> {};

class IUIBattleScreenPort {
 public:
  virtual ~IUIBattleScreenPort() = default;
  // BattleMain::IsShow: a battle is on screen.
  virtual bool IsShow() const { return false; }
};
class UIBattleScreenPort : public FramePorts::InstalledPort<IUIBattleScreenPort> {};

// A building of the home map as the UI tools read it.
struct UIHomeBuilding {
  int64_t instanceId = 0;
  Platform::Engine::Vector3 centerPos{0, 0, 0};  // BuildingLocationComp::CenterPos
};

class IUIHomeMapPort {
 public:
  virtual ~IUIHomeMapPort() = default;
  // MapMain::HomeMap is a map.
  virtual bool HasHomeMap() const { return false; }
  // The home map is the local (tutorial) home.
  virtual bool IsLocalHome() const { return false; }
  // HomeMapChoiceBuildingInfo::choiceBuildingUid; 0 for none.
  virtual int64_t ChoiceBuildingUid() const { return 0; }
  virtual void CancelChoice(bool /*a*/, bool /*b*/) {}
  virtual void CameraMoveToFuncDetails(int64_t /*instanceId*/) {}
  // GuideBlockTouch, GuideBlockClick, GuideBlockDrag, GuideBlockScale.
  virtual void SetGuideBlocks(bool /*blocked*/) {}
  // MapBasicData::viewTiledH.
  virtual float ViewTiledH() const { return 0; }
  // PlayerHomeData::GetBuildingUidByType.
  virtual int64_t GetBuildingUidByType(int32_t /*subType*/) const { return 0; }
  // The building's entity in PlayerHome::Constrcution; false when absent.
  virtual bool FindConstruction(int64_t /*uid*/, UIHomeBuilding& /*building*/) const { return false; }
};
class UIHomeMapPort : public FramePorts::InstalledPort<IUIHomeMapPort> {};

class IUIWriteMailPort {
 public:
  virtual ~IUIWriteMailPort() = default;
  // WriteMailPanel::Show on the form's object: `type` a WriteMailTypeEnum,
  // `receivers` player id to name. Nothing without the mail client.
  virtual void Show(Platform::Engine::Handle<Platform::Engine::SceneObject> /*form*/, int32_t /*type*/,
                    std::shared_ptr<std::map<int64_t, std::string>> /*receivers*/) {}
};
class UIWriteMailPort : public FramePorts::InstalledPort<IUIWriteMailPort> {};
