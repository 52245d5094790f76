#pragma once

// SpellTemplate: a spell object (a projectile, an area or a beam) that lives
// for a while in the zone, moves by one of its motion types, hits the units
// inside its body shape and fires key frames. The catalogue keeps spell
// templates by id; they are shared and read-only once loaded, so a running
// spell keeps its own state (its first-hit flag, for instance) instead of
// writing the template.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/base_key_frame.h"
#include "zone/data/launch_effect.h"
#include "zone/data/properties.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_data.h"

namespace CommonAI::Zone {

class AttackProp;
class LaunchSpell;
class SummonUnit;

class SpellTemplate : public CommonLang::Object,
                      public ITemplateData,
                      public CommonLang::ICloneable,
                      public CommonLang::IExternalizable {
  CL_REFLECT(SpellTemplate)
  enum class MotionType : uint8_t {
    Immovability = 1,  // stays in place
    Straight = 2,
    Missile = 3,                  // follows the target until it hits
    AOE = 4,                      // spreads
    AOE_Binding = 11,             // spreads, bound to the launcher
    AOE_BindingTarget = 12,       // spreads, bound to the target
    Binding = 6,                  // bound to the launcher
    BindingTarget = 7,            // bound to the target
    Cannon = 8,                   // shell
    SelectTarget = 9,             // acts at the target's position at once
    SelectLauncher = 15,          // acts at the launcher's position at once
    SeekerMissile = 10,           // flies straight and locks a target on the way
    SeekerSelectTarget = 13,      // locks and hits a target at once
    Chain = 14,                   // binds launcher and target
    Yoyo = 16,                    // flies out and back
    MorePointLocus = 17,          // moves to a new random point every interval
    ImmovabilityByStartPos = 18,  // stays at the given start position
    Rebound = 19,
  };
  CL_NESTED_ENUM_DECLARE(MotionType);

  enum class Shape : uint8_t {
    Round = 0,
    Fan = 1,
    Strip = 2,
    StripRay = 3,
    StripRayTouchEnd = 4,
    LineToTarget = 5,  // single-target line to the target
    Circle = 6,        // ring
    LineToStart = 7,   // single-target line back to the start (a hook)
    RectStrip = 12,
    RectStripRay = 13,
    WideStrip = 14,
  };
  CL_NESTED_ENUM_DECLARE(Shape);

  enum class AoeMotionType : uint8_t {
    Linear = 0,  // grows or shrinks linearly
    Sine = 1,    // one period is pi, range 0 to 1
  };
  CL_NESTED_ENUM_DECLARE(AoeMotionType);

  enum class SeekingExpect : uint8_t {
    Random = 0,
    Nearest = 1,
    Farthest = 2,
    RandomIgnoreInChain = 3,  // these three skip units already in the chain
    NearestIgnoreInChain = 4,
    FarthestIgnoreInChain = 5,
    CustomTargetSelect = 6,  // the game's rules pick the target
  };
  CL_NESTED_ENUM_DECLARE(SeekingExpect);

  class KeyFrame : public BaseKeyFrame {
    CL_REFLECT(KeyFrame)
    KeyFrame();

    Ref<List<Ref<LaunchEffect>>> Effects;
    // A new spell.
    Ref<LaunchSpell> Spell;
    Ref<AttackProp> Attack;
    Ref<SummonUnit> Summon;

    // FrameMS and clones of the four records.
    Ref<KeyFrame> CloneKeyFrame() const;
    static Ref<List<Ref<KeyFrame>>> CloneList(const Ref<List<Ref<KeyFrame>>>& list);
    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  // Takes Properties and TargetProperties from the installed factory.
  SpellTemplate();

  int32_t ID = 0;
  Str Name;
  int32_t LifeTimeMS = 1000;
  bool ClientVisible = true;
  Shape BodyShape = Shape::Round;
  // Radius (Round, Fan; outer radius of Circle).
  float BodySize = 1;
  float FanAngle = 0;
  // Width of the strip shapes; ring thickness of Circle.
  float RectWide = 1;
  // Length of the strip and line shapes.
  float Distance = 10;
  float BodyHeight = 0;
  MotionType MType = MotionType::Straight;
  bool StraightPenetrate = false;
  // Distance per second (growth speed of the size for spreading types).
  float MSpeedSEC = 9;
  float MSpeedAdd = 0;
  // Drag: percent of speed lost per second.
  float MSpeedAcc = 0;
  float MSpeed_MAX = 100;
  float MSpeed_MIN = -100;
  int32_t TimeMSYoyoForward = 0;
  int32_t TimeMSYoyoWait = 0;
  int32_t MorePointLocusTimeMS = 0;
  float MorePointLocusRadius = 1;
  AoeMotionType AOEMType = AoeMotionType::Linear;
  float RotateSpeedSEC = 0;
  float ParabolaHeight = 0;
  float ParabolaMaxDistance = 0;
  float SeekingRange = 10;
  int32_t SeekingCooldownMS = 1000;
  float SeekingTurningAngleSEC = 3;
  SeekingExpect SeekingExpectTarget = SeekingExpect::Random;
  bool IsBindingOrbit = false;
  float OrbitDistance = 0;
  bool IsBindingDirection = false;
  // 0 means no limit.
  int32_t MaxAffectUnit = 0;
  bool HitOnExplosion = false;
  Ref<KeyFrame> HitOnExplosionKeyFrame;
  bool HitOnTargetExplosion = false;
  int32_t HitIntervalMS = 0;
  Ref<KeyFrame> HitIntervalKeyFrame;
  bool FirstHitEnabled = true;
  Ref<List<Ref<KeyFrame>>> KeyFrames;
  Ref<KeyFrame> EndIntervalKeyFrame;
  Str FileName;
  Str FileNameSpawn;
  Str FileNameDestory;
  bool IsCycAnim = true;
  Zone::LaunchEffectLayer EffectLayer = Zone::LaunchEffectLayer::Layer_Ground;
  // Depth offset for display order (smaller is nearer the camera).
  float OffsetZ = 0;
  float FileBodyScale = 1;
  bool SameDirection = true;
  bool UseLaunchOffset = true;
  float StartAngle = 0;
  float OffsettAngle = 0;
  // Shown at the target point on launch (a warning sign).
  Ref<List<Ref<LaunchEffect>>> TargetEffects;
  SkillTemplate::CastTarget ExpectTarget = SkillTemplate::CastTarget::Enemy;
  bool RemoveOnBindingUncontrollable = false;
  bool RemoveOnBindingSkillOver = false;
  bool StopBindingSkillOnRemoved = false;
  Ref<ISpellProperties> Properties;
  // Never none: the binary form writes and reads it in place.
  Ref<ITargetProperties> TargetProperties;

  int32_t TemplateID() const override { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // Derived from MType and BodyShape alone.
  bool IsLaunchSpellEventSyncPos() const;
  bool IsShapeFan() const { return BodyShape == Shape::Fan; }
  bool IsShapeStrip() const;
  bool IsShapeDistance() const;
  // Straight, Yoyo or Rebound. Not const: for any other motion it also
  // clears StraightPenetrate, which the spell code relies on. The first such
  // call writes the template, so on a shared template make it while loading
  // or on a copy.
  bool IsStraight();
  bool IsLineFly() const;
  bool IsLineMove() const;
  bool IsImmovability() const;
  bool IsBinding() const;
  bool IsMoveable() const;
  bool IsSeekingTarget() const;
  bool IsCustomTargetSelect() const {
    return SeekingExpectTarget == SeekingExpect::CustomTargetSelect;
  }
  bool IsAOE() const;
  bool IsYoyo() const { return MType == MotionType::Yoyo; }
  bool IsRbound() const { return MType == MotionType::Rebound; }
  bool IsMorePointLocus() const { return MType == MotionType::MorePointLocus; }
  bool IsParabolaHeight() const { return ParabolaHeight != 0; }
  bool IsHitInterval() const { return HitIntervalMS > 0; }

  // Every field; the key frames, TargetEffects and both property blocks
  // cloned.
  Ref<SpellTemplate> CloneSpellTemplate() const;
  Ref<CommonLang::Object> Clone() const override { return CloneSpellTemplate(); }

  Str ToString() const override;
  // ClientVisible, FileNameSpawn, FileNameDestory and EditorPath are not
  // part of the binary form. TargetProperties is written in place, without a
  // type id, so writer and reader must use the same factory.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
