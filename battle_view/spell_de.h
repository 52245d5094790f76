#pragma once

// SpellDE: the display wrapper of one mirrored zone spell, made by the
// render spell that shows it. It keeps the spell's launch data (owner and
// target ids, motion type, launch height and start position, the template's
// spell properties), hands the spell's unit-effect events on through
// ActionUnitEffect and computes a shell's arc (freshCannonPos) and a
// straight spell's display direction.
//
// Init subscribes to the zone spell, Dispose and destruction unsubscribe.
//
// Threading: the thread that steps the battle.

#include <cstdint>
#include <functional>

#include "battle_view/base_de.h"
#include "zone/data/spell_template.h"

namespace CommonAI::Zone {
class ObjectEvent;
class UnitEffectEvent;
}  // namespace CommonAI::Zone

namespace CommonAIClient {
class ZoneSpell;
}

namespace HalvoCommon {
class HalvoSpellProp;
}

class UnitDE;

class SpellDE : public BaseDE {
 public:
  using Motion = CommonAI::Zone::SpellTemplate::MotionType;
  using Token = uint64_t;

  SpellDE() = default;
  ~SpellDE() override;

  // Stores the object and its spell cast, the launcher's and the target's
  // ids, subscribes, then takes the motion type, the launch height, the
  // template's HalvoSpellProp offsets and the start position.
  // REQUIRES: the wrapper is held by a Ref.
  void Init(const CommonLang::Ref<CommonAIClient::ZoneObject>& object) override;
  // Subscribes OnDoEvent and OnSyncPos to the zone spell (once).
  void AddEventListener();
  void RemoveEventListener();
  void Dispose() { RemoveEventListener(); }

  // A unit-effect event raises ActionUnitEffect; others are ignored.
  void OnDoEvent(CommonAIClient::ZoneObject& object, const CommonAI::Zone::ObjectEvent& e);

  Motion MotionType() const noexcept { return motionType; }
  float MDirection() const noexcept { return _mDirection; }
  Vector3 currentPosition() { return Position(); }
  // OwnerDE is set and in its feature show.
  bool IsInFeature() const;
  // The Euler angles Rotate with angleX as the pitch of a shell.
  Quaternion Rotation() const override;
  // For a straight spell with a target: the angle from the wrapper's own
  // (X, Y) to the target's zone position, kept; otherwise the zone spell's
  // direction.
  float Direction();
  // The shell's position on its arc; sets angleX.
  Vector3 freshCannonPos();
  void InitClientSpellDirection() {}

  const CommonLang::Ref<CommonAIClient::ZoneSpell>& zoneSpell() const noexcept { return mZoneSpell; }

  Motion motionType = Motion::Straight;
  Vector3 launchStartPosition;
  Vector3 launchEndPosition;  // for the caller to set
  float launchHeight = 0;
  CommonLang::Ref<UnitDE> OwnerDE;  // for callers to set
  CommonLang::Ref<UnitDE> unitDE;   // for callers to set
  float HeightOffset = 0;
  float WidthOffset = 0;
  CommonLang::Ref<HalvoCommon::HalvoSpellProp> prop;
  uint32_t OwnerUnitID = 0;
  uint32_t TargetUnitID = 0;
  float angleX = 0;  // pitch in degrees
  float _mDirection = 0;
  std::function<void(const CommonAI::Zone::UnitEffectEvent&)> ActionUnitEffect;

 private:
  CommonLang::Ref<CommonAIClient::ZoneSpell> mZoneSpell;
  bool mListening = false;
  Token mDoEventToken = 0;
  Token mSyncPosToken = 0;
};
