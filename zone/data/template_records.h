#pragma once

// Small records that templates embed to order one deed: give a buff, summon
// units, blink, start a move, drop items, use an item, give a unit trigger,
// carry an item. The serial-numbered ones are named by their serial in
// messages; their clones keep the source's serial.
//
// Shared templates hold these records; they are read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/isn_data.h"
#include "zone/data/launch_effect.h"

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class LaunchBuff : public ISNData {
  CL_REFLECT(LaunchBuff)
  LaunchBuff() = default;
  explicit LaunchBuff(int32_t buffID) : BuffID(buffID) {}

  int32_t BuffID = 0;
  // Chance in percent.
  float LaunchPercent = 100;

  Ref<LaunchBuff> CloneLaunchBuff() const;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class SummonUnit : public ISNData {
  CL_REFLECT(SummonUnit)
  SummonUnit();
  explicit SummonUnit(int32_t templateID);

  int32_t UnitTemplateID = 0;
  int32_t FromSkillID = 0;
  int32_t UnitLevel = 0;
  int32_t Count = 1;
  Ref<LaunchEffect> Effect;
  bool IsAroundLauncher = false;
  bool IsAroundTarget = false;
  bool IsAroundSpellLauncher = false;
  float AroundRadio = 1;
  bool RandomAround = true;
  float StartAngle = 0;
  float Angle = 0;
  bool UseLauncherDirection = true;
  bool IsTargetSelectFromLauncher = true;
  Ref<List<Ref<LaunchBuff>>> BindBuffList;

  bool IsAround() const { return IsAroundLauncher || IsAroundTarget || IsAroundSpellLauncher; }
  bool IsRoundRandom() const { return RandomAround; }

  // Appends a new buff grant with that id and a chance of 100 (making the
  // list when there is none).
  void AddBindBuff(int32_t buffTemplateId);

  // Every field; Effect and each bound buff cloned (a source without a list
  // gives an empty list).
  Ref<SummonUnit> CloneSummonUnit() const;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class BlinkMove : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(BlinkMove)
  enum class BlinkMoveType : uint8_t {
    MoveToForward = 0,
    MoveToBackward = 1,
    MoveToTargetPos = 2,
    MoveToTargetUnitFace = 3,
    MoveToTargetUnitBack = 4,
    MoveToTargetUnitHorizon = 5,
    MoveToUnitFace = 6,
  };
  CL_NESTED_ENUM_DECLARE(BlinkMoveType);

  float Distance = 5;
  float DirectionOffset = 0;
  BlinkMoveType MType = BlinkMoveType::MoveToForward;
  bool NoneTouchMap = false;
  bool NoneTouchObj = true;
  Ref<LaunchEffect> BeginEffect;
  Ref<LaunchEffect> TargetEffect;

  // Every field; both effects cloned.
  Ref<BlinkMove> CloneBlinkMove() const;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class StartMove : public ISNData {
  CL_REFLECT(StartMove)
  float SpeedSEC = 10;
  float SpeedAdd = 0;
  float SpeedAcc = 0;
  float ZSpeedSEC = 0;
  float ZLimit = 0;
  float OverrideGravity = 0;
  float Direction = 0;
  bool IsNoneTouch = false;
  float RotateSpeedSEC = 0;
  int32_t KeepTimeMS = 500;
  float ArgsFactor = 0;
  bool MoveToTarget = false;
  float LimitToTargetDistance = 0;

  bool HasFly() const { return ZSpeedSEC != 0; }
  bool IsMoveToTarget() const { return MoveToTarget; }

  Ref<StartMove> CloneStartMove() const;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class DropItem : public ISNData {
  CL_REFLECT(DropItem)
  DropItem() = default;
  DropItem(int32_t itemID, float percent) : ItemTemplateID(itemID), DropPercent(percent) {}

  int32_t ItemTemplateID = 0;
  int32_t DropCount = 1;
  // Chance in percent: the width of this entry's slice of one draw.
  float DropPercent = 0;
  // Radius of the random drop point.
  float DropPosRange = 0;

  Ref<DropItem> CloneDropItem() const;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// One drop yields at most one of its entries.
class DropItemList : public ISNData {
  CL_REFLECT(DropItemList)
  DropItemList();

  Ref<List<Ref<DropItem>>> DropItems;

  // A new list of clones of each entry (none stays none).
  Ref<DropItemList> CloneDropItemList() const;
  static Ref<List<Ref<DropItemList>>> CloneList(const Ref<List<Ref<DropItemList>>>& list);
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UseItem : public ISNData {
  CL_REFLECT(UseItem)
  UseItem() = default;
  explicit UseItem(int32_t itemID) : ItemTemplateID(itemID) {}

  int32_t ItemTemplateID = 0;

  Ref<UseItem> CloneUseItem() const;
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class LaunchTrigger : public ISNData {
  CL_REFLECT(LaunchTrigger)
  LaunchTrigger() = default;
  explicit LaunchTrigger(int32_t id) : TriggerTemplateID(id) {}

  int32_t TriggerTemplateID = 0;
  // The skill or buff that gave the trigger.
  int32_t FromSkillID = 0;
  int32_t FromBuffID = 0;
  bool Active = true;

  Ref<LaunchTrigger> CloneLaunchTrigger() const;
  static Ref<List<Ref<LaunchTrigger>>> CloneList(const Ref<List<Ref<LaunchTrigger>>>& list);
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class InventoryItem : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(InventoryItem)
  int32_t ItemTemplateID = 0;
  int32_t Count = 0;

  Ref<InventoryItem> CloneInventoryItem() const;
  static Ref<List<Ref<InventoryItem>>> CloneList(const Ref<List<Ref<InventoryItem>>>& list);
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
