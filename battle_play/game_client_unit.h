#pragma once

// GameClientUnit: the client battle controller's view model of one
// mirrored unit. It follows the mirror's object events (big-skill state,
// feature show, attack range, HP and MP changes shown, battle-log lines)
// and its action-status and MP changes, and offers what a unit panel
// reads: name, force, percentages, the big-skill launch.
//
// The mirror is held weakly: a unit the zone removed reads as absent, and
// the percentages then answer their last values. The subscriptions made
// by Init are removed by Dispose, by the next Init and by destruction, so
// a view model never hears a unit twice nor outlives its handlers.
//
// Threading: the thread that steps the layer.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/messages/zone_events.h"
#include "zone/messages/message_bases.h"
#include "zone_client/layer/zone_object.h"
#include "zone_client/unit/zone_unit.h"

namespace HalvoCommon {

class HalvoActorProp;
class HalvoSkillEvent;
class HalvoSyncUnitInfo;
class HalvoUnitView;

class GameClientUnit : public CommonLang::Object {
 public:
  using UnitActionStatus = CommonAI::Zone::UnitActionStatus;
  using ObjectEvent = CommonAI::Zone::ObjectEvent;
  using ObjectEventHandler = std::function<void(const ObjectEvent& event)>;
  // `kind`: 0 skill launched (or no record), 1 skill blocked, 2 buff
  // added, 3 kill, 4 killed.
  using WordReportHandler = std::function<void(int32_t kind, const CommonLang::Str& text)>;
  using ChangeHandler = std::function<void()>;
  using ModifyHPHandler = std::function<void(int64_t hp)>;
  using ModifyMPHandler = std::function<void(int32_t mp, bool isKill)>;

  GameClientUnit() = default;
  ~GameClientUnit() override;
  GameClientUnit(const GameClientUnit&) = delete;
  GameClientUnit& operator=(const GameClientUnit&) = delete;

  // Binds the view model to `zoneObject` (a unit mirror, or any object)
  // and subscribes to its events, replacing an earlier binding. An object
  // no longer held by its layer is not bound.
  void Init(CommonAIClient::ZoneObject& zoneObject);
  // Removes the subscriptions; the binding stays readable.
  void Dispose();

  // The bound object and unit, or null once they are gone.
  CommonAIClient::ZoneObject* zoneObject() const;
  CommonAIClient::ZoneUnit* zoneUnit() const;

  // `prop`, or else the unit template's properties when they are a
  // HalvoActorProp (then kept in `prop`).
  CommonLang::Ref<HalvoActorProp> Prop();
  uint32_t ID() const;
  CommonLang::Str Name() const;
  uint8_t Force() const;
  int32_t UnitTemlateID() const;
  float BodyScle() const;
  // HP above 0.
  bool IsActive() const;
  // HP / max HP while the unit exists; else the last value.
  float HPPercent();
  // MP / max MP while the unit is active, 0 while it is not; the last
  // value once the unit is gone.
  float MPPercent();

  // Asks the zone to launch the unit's big skill, when CanLaunch is set.
  void LaunchBigSkill();
  void OnZidSkillEvent(const HalvoSkillEvent& event);

  // Applies one object event of the unit, then hands it to doObjectEvent.
  virtual void onDoEvent(CommonAIClient::ZoneObject& object, const ObjectEvent& event);
  void OnActionChanged(CommonAIClient::ZoneUnit& unit, UnitActionStatus status, const ObjectEvent* event);
  void OnMPChanged(CommonAIClient::ZoneUnit& unit, int32_t oldMP, int32_t newMP);

  CommonLang::Ref<HalvoActorProp> mirrorProp;  // not used here
  ObjectEventHandler doObjectEvent;
  UnitActionStatus actionStatus = UnitActionStatus::Idle;
  WordReportHandler onWordReport;
  ChangeHandler OnActionChange;
  ChangeHandler OnMPChange;
  ModifyHPHandler onModifyHP;
  ModifyMPHandler onModifyMP;
  CommonLang::Ref<HalvoSyncUnitInfo> SyncInfo;
  CommonLang::Str DesName;
  CommonLang::Ref<HalvoActorProp> prop;
  bool CanLaunch = false;
  bool IsFeature = false;
  bool IsSummon = false;
  bool IsCanRebirth = false;
  float skillSpeed = 0;  // not used here
  CommonLang::Ref<HalvoUnitView> unitView;
  bool isWin = false;
  float AttackRange = 0;
  float AttackAngle = 0;
  float mHPPercecent = 0;
  float mMPPercecent = 0;
  bool IsBeginBattle = false;  // not used here

 private:
  // The unit, when it is still in its layer.
  CommonLang::Ref<CommonAIClient::ZoneUnit> LiveUnit() const;

  std::weak_ptr<CommonAIClient::ZoneObject> mZoneObject;
  std::weak_ptr<CommonAIClient::ZoneUnit> mZoneUnit;
  uint64_t mDoEventToken = 0;
  uint64_t mActionToken = 0;
  uint64_t mMPToken = 0;
};

}  // namespace HalvoCommon
