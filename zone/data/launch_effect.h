#pragma once

// LaunchEffect: one visual effect to show (resource, unit or scene, layer,
// binding, sound, screen shake, camera animation, offsets, looping, and for
// link effects the line's kind, width and end effects). The engine only
// carries it; zone events name it by serial number and clients play it.
//
// Shared templates hold these records; they are read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/data/isn_data.h"

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

enum class LaunchEffectTarget : uint8_t { Unit = 0, Scene = 1 };
CL_ENUM_DECLARE(LaunchEffectTarget);

enum class LaunchEffectLayer : uint8_t {
  Layer_Ground = 0,
  Layer_Body = 1,
  Layer_Upper = 2,
  Layer_Top = 3
};
CL_ENUM_DECLARE(LaunchEffectLayer);

enum class LinkEffectType : uint8_t { Straight = 0, FromTo = 1 };
CL_ENUM_DECLARE(LinkEffectType);

class LaunchEffect : public ISNData, public CommonLang::ICloneable {
  CL_REFLECT(LaunchEffect)
  LaunchEffect() = default;

  // Returns a new unit effect on Layer_Body bound to `boneName`, scaled to
  // `scale`; every other field keeps its default.
  static Ref<LaunchEffect> CreateBindBodyEffect(const Str& name, const Str& boneName, float scale);

  Str Name;
  Zone::LaunchEffectTarget LaunchEffectTarget = Zone::LaunchEffectTarget::Unit;
  Zone::LaunchEffectLayer LaunchEffectLayer = Zone::LaunchEffectLayer::Layer_Ground;
  bool BindBody = false;
  Str BindPartName;
  bool IsBindTarget = true;
  float ScaleToBodySize = 0;
  Str SoundName;
  int32_t EarthQuakeMS = 0;
  float EarthQuakeXYZ = 0;
  Str Tag;
  Str CameraAnimation;
  bool isSameUnitDirection = false;
  bool isSameUnitTargetZ = false;
  bool IsSameDirectionToPos = true;
  bool BindScreen = false;
  int32_t EffectTimeMS = 0;
  bool IsLoop = false;
  float OffsetX = 0;
  float OffsetY = 0;
  float OffsetZ = 0;
  bool isLinkEffect = false;
  Zone::LinkEffectType LinkEffectType = Zone::LinkEffectType::Straight;
  float LineWidth = 0.5f;
  int32_t LinkFromUseFrameCount = 2;
  Ref<LaunchEffect> TargetEffect;
  Ref<LaunchEffect> LinkTargetEffect;
  bool IsSceneCenter = false;
  // Worked out by the client when it places the effect; neither written nor
  // cloned.
  float RealyOffsetZ = 0;

  bool IsSceneTarget() const { return LaunchEffectTarget == Zone::LaunchEffectTarget::Scene; }
  bool IsLinkEffectFromTo() const { return LinkEffectType == Zone::LinkEffectType::FromTo; }
  // Returns whether the effect is shown on a unit. Not const: asking a scene
  // effect also clears its IsBindTarget (a scene effect is never bound);
  // callers rely on that side effect. The first such call writes the
  // record, so on a shared template make it while loading or on a copy.
  bool IsUnitTarget();

  // Returns a new record with this serial number and every field but
  // RealyOffsetZ; both end effects are cloned.
  Ref<LaunchEffect> CloneLaunchEffect() const;
  Ref<CommonLang::Object> Clone() const override { return CloneLaunchEffect(); }
  // None for none; otherwise a new list of clones.
  static Ref<List<Ref<LaunchEffect>>> CloneList(const Ref<List<Ref<LaunchEffect>>>& list);

  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
