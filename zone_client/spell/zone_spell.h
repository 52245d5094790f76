#pragma once

// ZoneSpell: the client mirror of one zone spell (projectile, beam, area).
// It keeps the position the zone reported and a displayed position, and
// advances height, size, length and key frames locally.
//
// With the layer's sync mode ForceByServer the displayed position follows
// the zone's position reports, except for line-flying spells without an
// arc, which fly their displayed point one step per report; in the
// client-driven modes the mirror moves the displayed position itself.
//
// Threading: the thread that steps the layer.

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "zone/data/spell_template.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_object.h"
#include "zone_client/spell/zone_spell_pools.h"

namespace CommonAIClient {

class ZoneSpell : public ZoneObject {
 public:
  using MotionType = CommonAI::Zone::SpellTemplate::MotionType;
  using Shape = CommonAI::Zone::SpellTemplate::Shape;

  // The mirror of `syn` built on a clone of its template; `add` may be null.
  // Throws ArgumentNullException when `info` or `syn` is null.
  static CommonLang::Ref<ZoneSpell> Create(const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& info,
                                           const CommonLang::Ref<CommonAI::Zone::SyncSpellInfo>& syn,
                                           ZoneLayer& layer,
                                           const CommonLang::Ref<CommonAI::Zone::AddSpellEvent>& add);
  // Hands the key-frame list and the hit timer back to their pools.
  ~ZoneSpell() override;

  const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& Info() const noexcept { return mInfo; }
  // Set by the layer before the mirror is added; any may be none.
  CommonLang::Ref<ZoneObject> Sender() const noexcept { return mSender.lock(); }
  void Sender(const CommonLang::Ref<ZoneObject>& value) noexcept { mSender = value; }
  CommonLang::Ref<ZoneUnit> Launcher() const noexcept { return mLauncher.lock(); }
  void Launcher(const CommonLang::Ref<ZoneUnit>& value) noexcept { mLauncher = value; }
  CommonLang::Ref<ZoneUnit> Target() const noexcept { return mTarget.lock(); }
  void Target(const CommonLang::Ref<ZoneUnit>& value) noexcept { mTarget = value; }
  const CommonLang::TVector2& TargetPos() const noexcept { return mTargetPos; }
  void TargetPos(const CommonLang::TVector2& value) noexcept { mTargetPos = value; }
  float LaunchHeight() const noexcept { return mStartHeight; }
  // Sets the launch height and the displayed height.
  void LaunchHeight(float value);

  // The add event, or none for a mirror made by an object sync.
  const CommonLang::Ref<CommonAI::Zone::AddSpellEvent>& AddEvent() const noexcept { return mAddEvent; }
  // True iff the add event carried a target position.
  bool HasTargetPos() const noexcept;

  // Displayed position and height.
  float X() const override { return mLocalPos.x; }
  float Y() const override { return mLocalPos.y; }
  using ZoneObject::Z;
  float Z() const override { return mLocal_Z; }
  // The position the zone reported last.
  const CommonLang::TVector2& ServerPos() const noexcept { return mPos; }
  const CommonLang::TVector2& StartPos() const noexcept { return mStartPos; }
  float RadiusSize() const override { return mDisplaySize; }
  float BodySize() const noexcept { return mDisplaySize; }
  float Distance() const noexcept { return mDisplayDistance; }
  int32_t PassTimeMS() const noexcept { return mPassTimeMS; }
  float FlyTypeLaunchDirection() const noexcept { return flyTypeLaunchDirection; }
  // Key frames still to come.
  int32_t KeyFramesCount() const noexcept;

  CommonLang::Str Name() const override { return CommonLang::Str(); }
  CommonLang::Str DisplayName() const override;

  // Sets the reported and the displayed position and raises OnSyncPos.
  void ForceSyncPos(float x, float y) override;
  // Faces (x, y) unless it is the displayed position.
  void PreFaceTo(float x, float y);
  void PreTurnTo(float add);
  // Moves the displayed position toward (x, y), landing on it when closer
  // than the step.
  void PreFlyTo(float x, float y, float speedSEC, int32_t intervalMS);
  void PreFlyTo(float direction, float speedSEC, int32_t intervalMS);

  void OnAdded() override;
  void DoEvent(const CommonLang::Ref<CommonAI::Zone::ObjectEvent>& e) override;
  void UpdateAI() override {}
  void Update() override;
  using ZoneObject::SyncPos;
  void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitPos& pos) override;

 protected:
  ZoneSpell(const CommonLang::Ref<CommonAI::Zone::SpellTemplate>& info,
            const CommonLang::Ref<CommonAI::Zone::SyncSpellInfo>& syn, ZoneLayer& layer,
            const CommonLang::Ref<CommonAI::Zone::AddSpellEvent>& add);

  // True iff the layer moves mirrors itself (not ForceByServer).
  bool IsClientDriven() const noexcept;
  // The scene's view-coordinate factor, 1 without a scene.
  float ViewSize() const;

  void LaunchLineFlySpell();
  void DoMoveLineFly(int32_t intervalMS);
  void UpdateClientMotion(int32_t intervalMS);
  void UpdateHeight();
  void UpdateGrowth(int32_t intervalMS);
  void UpdateRayLength();
  void UpdateLineLength();
  void UpdateKeyFrames(int32_t intervalMS);
  void BindTo(float x, float y, float direction);
  void CloseIn(float step);
  // The height after `rate` of the way from the launch height to `h`.
  float HeightAt(float rate, float h) const;
  // Life time elapsed as a rate, not clamped.
  float LifeRate() const;
  // Travelled share of the way from the start position to `p`, in [0, 1].
  float TravelRate(float px, float py) const;
  void DispatchEffects(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<CommonAI::Zone::LaunchEffect>>>& effects,
                       uint32_t objectID);

  CommonLang::Ref<CommonAI::Zone::SpellTemplate> mInfo;
  // Back links into the layer's store: an object the zone removed reads as
  // none.
  std::weak_ptr<ZoneObject> mSender;
  std::weak_ptr<ZoneUnit> mLauncher;
  std::weak_ptr<ZoneUnit> mTarget;
  CommonLang::TVector2 mTargetPos;
  float mStartHeight = 0.0f;

  CommonLang::TVector2 mLocalPos;
  float mLocal_Z = 0.0f;
  CommonLang::TVector2 mStartPos;
  float mStartDirection = 0.0f;
  float mSizeLimit = 0.0f;
  float mDisplaySize = 0.0f;
  float mDistanceLimit = 0.0f;
  float mDisplayDistance = 0.0f;
  int32_t mPassTimeMS = 0;
  float mSpeed = 0.0f;
  float parabolaHeight = 0.0f;
  float diffHeight = 0.0f;
  std::unique_ptr<ZoneSpellKeyFramePool::KeyFrames> mKeyFrames;
  CommonLang::Ref<ZoneSpellTimeIntervalPool::HitInterval> mHitIntervalTicker;
  CommonLang::Ref<CommonAI::Zone::AddSpellEvent> mAddEvent;
  float flyTypeX = 0.0f;
  float flyTypeY = 0.0f;
  float flyTypeLaunchDirection = 0.0f;
  int32_t flyMS = 0;
};

}  // namespace CommonAIClient
