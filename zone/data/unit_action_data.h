#pragma once

// UnitActionData: one timed action of a skill. It plays an animation for
// TotalTimeMS and fires its key frames (spells, effects, an attack, a buff
// on the caster, a move, a blink, a change of the action's state flags) at
// their milliseconds; it may also charge, move or jump to the target, or
// hurt what the body touches.
//
// Shared skill templates hold these records; they are read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/base_key_frame.h"

namespace CommonAI::Zone {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class AttackProp;
class BlinkMove;
class LaunchBuff;
class LaunchEffect;
class LaunchSpell;
class StartMove;

class UnitActionData : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(UnitActionData)

  // State flags that a key frame switches for the rest of the running
  // action; the meanings are those of the action's own flags.
  class StatusChange : public CommonLang::Object, public CommonLang::IExternalizable {
    CL_REFLECT(StatusChange)
    bool IsCancelable = false;
    bool IsCancelableBySkill = false;
    bool IsNoneBlock = false;
    bool IsNoneTouch = false;
    bool IsFaceToTarget = false;
    bool IsInvisible = false;
    bool IsControlMoveable = false;
    bool IsControlFaceable = false;

    Ref<StatusChange> CloneStatusChange() const;
    // The names of the set flags, each followed by a comma, in field order.
    Str ToString() const override;
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  // An attack shape used instead of the skill's range and angle.
  class AttackShape : public CommonLang::Object, public CommonLang::IExternalizable {
    CL_REFLECT(AttackShape)
    enum class Shape : uint8_t {
      Single = 255,
      Round = 0,
      Fan = 1,
      Strip = 2,             // capsule strip
      StripRay = 3,          // capsule ray from the origin
      StripRayTouchEnd = 4,  // capsule ray ending at the nearest touch
      RectStrip = 12,
      RectStripRay = 13,
      WideStrip = 14,  // sideways capsule strip
      Circle = 6,      // ring, hollow in the middle
    };
    CL_NESTED_ENUM_DECLARE(Shape);

    Shape AShape = Shape::Round;
    // Radius of Round, Fan and Circle; length of the strip shapes.
    float AttackRange = 1;
    // Angle of Fan.
    float AttackAngle = 1;
    // Width of the strip shapes; ring thickness of Circle.
    float StripWide = 1;
    // Offset of the start point.
    float OffsetRadius = 0;

    bool IsSingle() const { return AShape == Shape::Single; }
    bool IsShapeFan() const { return AShape == Shape::Fan; }
    bool IsShapeStrip() const;

    Ref<AttackShape> CloneAttackShape() const;
    Str ToString() const override;
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  class ThrowTarget : public CommonLang::Object, public CommonLang::IExternalizable {
    CL_REFLECT(ThrowTarget)
    Ref<ThrowTarget> CloneThrowTarget() const;
    Str ToString() const override;
    void WriteExternal(IOutputStream&) override {}
    void ReadExternal(IInputStream&) override {}
  };

  class KeyFrame : public BaseKeyFrame {
    CL_REFLECT(KeyFrame)
    KeyFrame();

    Ref<LaunchSpell> Spell;
    Ref<List<Ref<LaunchEffect>>> Effects;
    Ref<AttackProp> Attack;
    // A buff on the caster.
    Ref<LaunchBuff> SelfBuff;
    Ref<StartMove> Move;
    Ref<BlinkMove> Blink;
    Ref<StatusChange> ChangeStatus;

    // FrameMS and clones of all seven records.
    Ref<KeyFrame> CloneKeyFrame() const;
    static Ref<List<Ref<KeyFrame>>> CloneList(const Ref<List<Ref<KeyFrame>>>& list);
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  UnitActionData();

  int32_t TotalTimeMS = 0;
  Str ActionName;
  // Effect resource played with the action (a weapon trail).
  Str ActionEffectFileName;
  bool IsCycAction = false;
  bool IsCancelable = false;
  bool IsCancelableBySkill = false;
  bool IsNoneBlock = false;
  bool IsNoneTouch = false;
  bool IsFaceToTarget = false;
  bool IsInvisible = false;
  bool IsControlMoveable = false;
  bool IsControlFaceable = false;
  Ref<AttackShape> OverrideAttackShape;
  Ref<List<Ref<KeyFrame>>> KeyFrames;
  Ref<AttackProp> BodyHit;
  float BodyHitSize = 0;
  bool BodyHitNextAction = false;
  bool IsChargeByBodyHit = false;
  float ChargSpeedSEC = 10;
  int32_t ChargTimeMS = 33;
  bool IsMoveToTarget = false;
  float MoveToTargetSpeedSEC = 10;
  float MoveToTargetMinIntervalDistance = 0;
  bool IsJumpToTarget = false;
  float JumpToTargetHeightZ = 3;
  bool BodyBlockOnAttackRange = false;

  bool IsBodyHit() const { return !IsMoveToTarget && !IsJumpToTarget && BodyHit != nullptr; }

  // Every field; OverrideAttackShape, BodyHit and each key frame cloned.
  Ref<UnitActionData> CloneUnitActionData() const;
  static Ref<List<Ref<UnitActionData>>> CloneList(const Ref<List<Ref<UnitActionData>>>& list);
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
