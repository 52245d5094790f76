#pragma once

// InstanceSpell: the zone object of one spell (a projectile, an area, an
// aura bound to a unit, a chain link or a lobbed shell). Each tick it moves
// by its template's motion type, tests what it touches, fires its
// template's key frames and ends when its life runs out, when it hits, or
// when what it is bound to goes away.
//
// The template may be shared with other spells (and, for spell and attack
// launches, with the catalogue), so the spell never writes it: what
// changes per spell (the skipped first interval hit, for one) lives here.
//
// The launcher and the sender are back links into the same zone.
// Threading: the spell belongs to the thread that steps its zone; the
// pools below are shared by all zones and lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"
#include "zone/data/spell_template.h"
#include "zone/instance/instance_zone_object.h"

namespace CommonLang::Vector {
class Vector2;
}
namespace CommonAI::Zone {
class LaunchSpell;
class SyncSpellInfo;
class AttackProp;
namespace Formula {
class AttackSource;
}
namespace Helper {
class AttackRangeHelper;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

// SpellChainLevelInfo: one chain of spells (a spell jumping from target to
// target): the current link's spell id, the jumps left, and every unit the
// chain has hit, by object id.
class SpellChainLevelInfo : public CommonLang::Object {
 public:
  SpellChainLevelInfo(int32_t spellID, int32_t chainLevel);

  // The jumps left; may be below 0.
  int32_t Level() const noexcept { return mChainLevel; }
  // The unit hit last; null before the first hit.
  const CommonLang::Ref<InstanceUnit>& LastTarget() const noexcept { return mLastTarget; }

  // Records a hit on `unit` under its object id (replacing an entry of the
  // same id) and makes it the last target.
  // REQUIRES: `unit` is held by a Ref.
  void AddTarget(InstanceUnit& unit);
  // Whether the chain has hit a unit of `unit`'s object id.
  bool ContainsTarget(const InstanceUnit& unit) const;
  // Asks whether the chain may launch spell `spellID`: the same spell as
  // the current link answers whether jumps were left and uses one up (the
  // count may go below 0); another spell becomes the current link and is
  // allowed.
  bool TryLaunch(int32_t spellID);

 private:
  int32_t mSpellID;
  int32_t mChainLevel;
  CommonLang::Ref<CommonLang::HashMap<uint32_t, CommonLang::Ref<InstanceUnit>>> mChainList;
  CommonLang::Ref<InstanceUnit> mLastTarget;
};

// The key frames still to fire, latest first, so the due ones pop off the
// end in ascending time (frames of equal time in the order given).
template <class T>
class PopupKeyFrames {
 public:
  void AddRange(const CommonLang::List<CommonLang::Ref<T>>& frames);
  int32_t Count() const noexcept { return static_cast<int32_t>(mFrames.size()); }
  void Reset() noexcept { mFrames.clear(); }
  // Pops every frame due at `passTimeMS` onto `ret` (when given); returns
  // how many were popped.
  int32_t PopKeyFrames(int32_t passTimeMS, std::vector<CommonLang::Ref<T>>* ret);

 private:
  std::vector<CommonLang::Ref<T>> mFrames;
};

// A pool of key-frame lists; the users keep one per thread (PerThread).
template <class T>
class PopupKeyFramsPool {
 public:
  std::unique_ptr<PopupKeyFrames<T>> Get();
  // Empties the list and keeps it; null is ignored.
  void Put(std::unique_ptr<PopupKeyFrames<T>> frames);
  // Drops the idle lists (a per-thread pool's thread ends; see PerThread).
  void ThreadEnded();

 private:
  std::mutex mLock;
  std::vector<std::unique_ptr<PopupKeyFrames<T>>> mFree;
};

// A unit's hit cool-down inside a sweeping spell.
struct HitTarget {
  uint32_t unitID = 0;
  int32_t hitCD = 0;
  void Reset() noexcept {
    unitID = 0;
    hitCD = 0;
  }
  // From the calling thread's pool, or new.
  static std::unique_ptr<HitTarget> Get();
  // Clears it and pools it; null is ignored.
  static void Put(std::unique_ptr<HitTarget> hit);
};

class InstanceSpell : public InstanceZoneObject {
 public:
  using KeyFrame = SpellTemplate::KeyFrame;
  using Vector2 = CommonLang::Vector::Vector2;

  InstanceSpell(InstanceZone& zone, CommonLang::Ref<SpellTemplate> data,
                CommonLang::Ref<LaunchSpell> launch, InstanceUnit* launcher,
                InstanceZoneObject* sender);
  ~InstanceSpell() override;

  static PopupKeyFramsPool<KeyFrame>& SpellKeyFramesPool();

  static void PrefetchStep(const InstanceSpell* s) noexcept {
    InstanceZoneObject::PrefetchStep(s);
    __builtin_prefetch(&s->mInfo);
    __builtin_prefetch(&s->mTarget);
    __builtin_prefetch(&s->mPrvePos);
    __builtin_prefetch(&s->mKeyFrames);
  }
  void PrefetchLinks() const noexcept;

  const CommonLang::Ref<SpellTemplate>& Info() const noexcept { return mInfo; }
  const CommonLang::Ref<LaunchSpell>& LaunchData() const noexcept { return mLaunchData; }
  InstanceUnit* Launcher() const noexcept { return mLauncherUnit; }
  uint32_t LauncherID() const;
  InstanceZoneObject* Sender() const noexcept { return mSender; }
  uint32_t SenderID() const;
  InstanceUnit* Target() const noexcept { return mTarget.get(); }
  uint32_t TargetID() const;
  // Shared with the other spells of the launch that made it.
  const CommonLang::Ref<Vector2>& TargetPos() const noexcept { return mTargetPos; }
  // The chain this spell belongs to; null outside a chain.
  const CommonLang::Ref<SpellChainLevelInfo>& ChainInfo() const noexcept { return mChainInfo; }
  int32_t ChainLevel() const;
  bool IsFinish() const noexcept { return Finish; }
  float CurrentSpeed() const noexcept { return mSpeed; }
  float LaunchDirection() const noexcept { return mLaunchDirection; }
  const CommonLang::TVector2& StartPos() const noexcept { return mStartPos; }
  int32_t LifeMS() const noexcept { return mLifeMS; }

  void setTarget(InstanceUnit* unit);
  void setTargetPos(CommonLang::Ref<Vector2> point) { mTargetPos = std::move(point); }
  void setChainInfo(CommonLang::Ref<SpellChainLevelInfo> chain) { mChainInfo = std::move(chain); }
  // Negative values shorten the life.
  void AddLifeMS(int32_t timeMS) { mLifeMS += timeMS; }

  virtual float SeekingRange() const;
  virtual float LaunchHeightZ() const;
  virtual InstanceUnit* GetTarget();
  virtual void MorePointLocusMoveToTargetPos();
  virtual void UpdateSpeed();
  // Answers whether the flight was blocked; the base flies freely.
  virtual bool flyToStraight(float direction, float speedSEC, int32_t intervalMS);
  virtual void updateMotion();
  // The attackable units inside the body shape, onto `ret`.
  virtual void getShapeAttackable(std::vector<InstanceUnit*>& ret);
  InstanceUnit* seekAttackable(float range);

  // Final: a missile's step faces and flies in one (faceAndFlyToTarget).
  void faceTo(float x, float y) final { InstanceZoneObject::faceTo(x, y); }
  void faceTo(float direction) final { InstanceZoneObject::faceTo(direction); }
  bool flyToTarget(float x, float y, float speedSEC, int32_t intervalMS) final {
    return InstanceZoneObject::flyToTarget(x, y, speedSEC, intervalMS);
  }

  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return true; }
  float BodyBlockSize() const override { return mBaseSize; }
  float BodyHitSize() const override { return mBaseSize; }
  float BodyHeight() const override { return mInfo != nullptr ? mInfo->BodySize : 0.0f; }
  bool ClientVisible() const override { return mClientVisible; }
  float Weight() const override { return 0.0f; }
  bool SyncPos() const override { return mSyncPos; }
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool net) override;
  CommonLang::Ref<SyncSpellInfo> GenSyncSpellInfo(bool net);
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;

 protected:
  void onUpdate() override;
  void onAdded() override;
  void onRemoved() override;
  // The start position by motion type, `r` from where the spell was made
  // (an immovable spell stays there when `immovableStays`); the target is
  // taken or sought as the motion type asks. The caller sets the height.
  void PlaceStart(float r, bool immovableStays);

 private:
  void updateKeyFrames();
  void updateSweepingHits();
  void updateMissileHit();
  void updateSingleTargetKeyFrames(InstanceUnit* enemy, bool affect);
  void updateRangedKeyFrames();
  void updateGrow();
  bool updateBinding(InstanceZoneObject& o);
  void affectToSingle(InstanceUnit* unit, const CommonLang::Ref<KeyFrame>& kf);
  void affectToMulti(const std::vector<InstanceUnit*>& units, const CommonLang::Ref<KeyFrame>& kf,
                     bool effects);
  // The interval hit's first trigger is skipped once per spell.
  bool takeFirstHit();
  void announceTarget();
  bool targetWithin(float range) const;
  // Removes this spell from the zone (at most once).
  void removeSelf();
  bool isAttackable(InstanceUnit& unit) const;
  CommonLang::Ref<Formula::AttackSource> attackOf(const CommonLang::Ref<AttackProp>& attack);
  // The attack hits `unit` through the zone (nothing without either).
  void attackSingle(InstanceUnit* unit, const CommonLang::Ref<AttackProp>& attack);

  // The fields lie by use: what a step of a flying spell reads first, in
  // the lines right after the object's own; what hits, chains and the
  // battle kinds' scaling read after them.
 protected:
  CommonLang::Ref<SpellTemplate> mInfo;
  CommonLang::Ref<LaunchSpell> mLaunchData;
  InstanceUnit* mLauncherUnit;
  InstanceZoneObject* mSender;
  CommonLang::Ref<InstanceUnit> mTarget;
  float mLaunchDirection = 0.0f;
  // Sizes, reach and speed; the battle kinds scale them.
  float mSpeed = 0.0f;
  float mBaseSize = 0.0f;
  float mDistance = 0.0f;

 private:
  int32_t passTimeMS = 0;
  int32_t mLifeMS = 0;
  // Null when the template has no key frames.
  std::unique_ptr<PopupKeyFrames<KeyFrame>> mKeyFrames;
  CommonLang::TVector2 mPrvePos;
  bool Finish = false;
  bool blockFlyTo = false;
  // Per spell, never on the shared template.
  bool mFirstHitEnabled = true;
  // Motion type is Straight, Yoyo or Rebound; worked out here so the
  // template's self-writing getter is never called from a battle.
  bool mIsStraight = false;
  bool mRemoved = false;
  // The launch's LifeBySender, read as the spell is made: the launch
  // record is cold by the time the spell steps.
  bool mLifeBySender = false;
  bool mClientVisible = true;
  bool mSyncPos = true;
  int32_t yoyoFlyTime = 0;
  CommonLang::TimeInterval<CommonLang::Ref<KeyFrame>> mHitIntervalTicker;
  // The units hit, kept while hits do not repeat (HitIntervalMS 0).
  std::vector<uint32_t> mHittedUnitsId;
  // The shape tester, bound to the launcher when first needed.
  std::unique_ptr<Helper::AttackRangeHelper> AttackRange;
  // Held while the hits of one tick run (a hit may remove a unit).
  std::vector<CommonLang::Ref<InstanceUnit>> allUnits;
  // Made on first use.
  std::unique_ptr<std::vector<std::unique_ptr<HitTarget>>> attackedList;

 protected:
  CommonLang::Ref<SpellChainLevelInfo> mChainInfo;
  // Placement and target state; the battle kinds place their own.
  CommonLang::Ref<SyncSpellInfo> mSyncInfo;
  CommonLang::Ref<Vector2> mTargetPos;
  std::unique_ptr<CommonLang::TimeExpire<int32_t>> mSeekingCooldownTime;
  CommonLang::TVector2 mStartPos;
  float mConfigBaseSize = 0.0f;
  float mConfigDistance = 0.0f;
  float mConfigSpeed = 0.0f;
};

inline InstanceSpell* InstanceZoneObject::AsSpell() noexcept {
  return mKind == ZoneObjectKind::Spell ? static_cast<InstanceSpell*>(this) : nullptr;
}
inline const InstanceSpell* InstanceZoneObject::AsSpell() const noexcept {
  return mKind == ZoneObjectKind::Spell ? static_cast<const InstanceSpell*>(this) : nullptr;
}

}  // namespace CommonAI::Zone::Instance
