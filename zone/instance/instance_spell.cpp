/*
 * Steps a spell through its life in a zone. Construction copies the template's tunable values into
 * the spell, and onAdded finds a target, fixes the flight direction and places the start point.
 * After that onUpdate moves the spell, applies hits and key frames, and then checks its life.
 * Motion leaves the previous position, the Finish mark and the target behind for the hit code, so
 * it has to run first. Hits go out to the parent zone as attacks, events, launched spells and
 * summons. Key frame lists and hit records are borrowed from pools of the calling thread and
 * handed back.
 */
#include "zone/instance/instance_spell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/pools/per_thread.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/vector2.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/data/attack_prop.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_action_data.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/attack_range_helper.h"
#include "base/pools/list_object_pool.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/space/collider.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::MathVector;
using CommonLang::New;
using CommonLang::Ref;
using Helper::MoveHelper;
using MT = SpellTemplate::MotionType;
using Shape = SpellTemplate::Shape;

// ---- SpellChainLevelInfo ----

SpellChainLevelInfo::SpellChainLevelInfo(int32_t spellID, int32_t chainLevel)
    : mSpellID(spellID),
      mChainLevel(chainLevel),
      mChainList(CommonLang::New<CommonLang::HashMap<uint32_t, CommonLang::Ref<InstanceUnit>>>()) {}

// The map holds a reference, so a unit stays alive as long as the chain remembers it, even after
// leaving the zone. Adding a unit twice leaves one entry, but still makes it the last target.
void SpellChainLevelInfo::AddTarget(InstanceUnit& unit) {
  CommonLang::Ref<InstanceUnit> held = CommonLang::RefOf(&unit);
  mChainList->Put(unit.ID(), held);
  mLastTarget = std::move(held);
}

bool SpellChainLevelInfo::ContainsTarget(const InstanceUnit& unit) const {
  return mChainList->Find(unit.ID()) != nullptr;
}

// Charges a chain level only when the same spell launches again; a different spell id passes free
// and becomes the one compared next. With level 2 and the same id, calls give true, true, false
// and leave the level at 1, 0, -1.
bool SpellChainLevelInfo::TryLaunch(int32_t spellID) {
  if (spellID != mSpellID) {
    mSpellID = spellID;
    return true;
  }
  const bool left = mChainLevel > 0;
  if (mChainLevel > std::numeric_limits<int32_t>::min())
    --mChainLevel;  // may go below 0, never wraps
  return left;
}

// ---- Key frames and hit cool-downs ----

template <class T>
void PopupKeyFrames<T>::AddRange(const CommonLang::List<Ref<T>>& frames) {
  // Null frames are dropped here, so the sort and the popping can read FrameMS without a check.
  // Given A at 100, B at 100 and C at 50, the reversed list is C, B, A, sorting makes it B, A, C,
  // and popping from the end yields C, A, B.
  for (int32_t i = frames.Count(); i-- > 0;)
    if (frames[i] != nullptr) mFrames.push_back(frames[i]);
  // Latest first; reversed input keeps equal times in the given order
  // when they pop off the end. A few frames (a skill's or a buff's) are
  // sorted in place, as stable_sort would but without its buffer.
  if (mFrames.size() > 32) {
    std::stable_sort(mFrames.begin(), mFrames.end(),
                     [](const Ref<T>& x, const Ref<T>& y) { return y->FrameMS < x->FrameMS; });
    return;
  }
  // Insertion sort: the strict comparison stops at an equal time, so equal frames never pass each
  // other. Using <= here would reverse the order in which frames of one time fire.
  for (size_t i = 1; i < mFrames.size(); ++i) {
    Ref<T> frame = std::move(mFrames[i]);
    size_t j = i;
    for (; j > 0 && mFrames[j - 1]->FrameMS < frame->FrameMS; --j) mFrames[j] = std::move(mFrames[j - 1]);
    mFrames[j] = std::move(frame);
  }
}

// Takes off each frame whose time has come and returns how many, so a frame fires once at most.
// With frames at 0, 200 and 300 and a passed time of 200, the first two come out, earliest first.
// A null `ret` still discards and counts them. It relies on the order AddRange leaves, with the
// earliest frame at the back.
template <class T>
int32_t PopupKeyFrames<T>::PopKeyFrames(int32_t passTimeMS, std::vector<Ref<T>>* ret) {
  int32_t n = 0;
  while (!mFrames.empty() && mFrames.back()->FrameMS <= passTimeMS) {
    if (ret != nullptr) ret->push_back(std::move(mFrames.back()));
    mFrames.pop_back();
    ++n;
  }
  return n;
}

template <class T>
std::unique_ptr<PopupKeyFrames<T>> PopupKeyFramsPool<T>::Get() {
  std::lock_guard<std::mutex> lock(mLock);
  if (mFree.empty()) return std::make_unique<PopupKeyFrames<T>>();
  auto f = std::move(mFree.back());
  mFree.pop_back();
  return f;
}

// Accepts null, so a spell that never took a list can hand back its empty pointer. The list is
// reset on the way in, which is why Get can give it out as it is.
template <class T>
void PopupKeyFramsPool<T>::Put(std::unique_ptr<PopupKeyFrames<T>> frames) {
  if (frames == nullptr) return;
  frames->Reset();
  std::lock_guard<std::mutex> lock(mLock);
  mFree.push_back(std::move(frames));
}

template <class T>
void PopupKeyFramsPool<T>::ThreadEnded() {
  // Declared before the lock, so it is destroyed after the lock is released; the frames are then
  // freed without holding up other callers.
  std::vector<std::unique_ptr<PopupKeyFrames<T>>> dropped;
  std::lock_guard<std::mutex> lock(mLock);
  dropped.swap(mFree);
}

// The member functions are defined in this source file, so other sources can link only against the
// types instantiated here. A new kind of key frame needs its own pair of lines.
template class PopupKeyFrames<SpellTemplate::KeyFrame>;
template class PopupKeyFramsPool<SpellTemplate::KeyFrame>;
template class PopupKeyFrames<BuffTemplate::KeyFrame>;
template class PopupKeyFramsPool<BuffTemplate::KeyFrame>;
template class PopupKeyFrames<UnitActionData::KeyFrame>;
template class PopupKeyFramsPool<UnitActionData::KeyFrame>;

namespace {
// Get and Put use the calling thread's pool, so it needs no lock.
struct HitPool {
  std::vector<std::unique_ptr<HitTarget>> free;
  void ThreadEnded() { free.clear(); }  // see PerThread
};
HitPool& Hits() { return CommonLang::PerThread<HitPool>::Mine(); }
}  // namespace

// Reuses the record returned last, or makes one when the pool is empty. The fields hold nothing
// useful yet: the caller sets unitID and hitCD.
std::unique_ptr<HitTarget> HitTarget::Get() {
  HitPool& pool = Hits();
  if (pool.free.empty()) return std::make_unique<HitTarget>();
  auto h = std::move(pool.free.back());
  pool.free.pop_back();
  return h;
}

// The record joins the pool of the thread that returns it, which need not be the one that took it.
// Null is ignored.
void HitTarget::Put(std::unique_ptr<HitTarget> hit) {
  if (hit == nullptr) return;
  hit->Reset();
  HitPool& pool = Hits();
  pool.free.push_back(std::move(hit));
}

// The pool belongs to the calling thread: a spell destroyed on another thread than the one that
// made it leaves its list there.
PopupKeyFramsPool<SpellTemplate::KeyFrame>& InstanceSpell::SpellKeyFramesPool() {
  return CommonLang::PerThread<PopupKeyFramsPool<KeyFrame>>::Mine();
}

// ---- Construction ----

namespace {
// What a spell made without a template reads; such a spell never enters
// a zone through the adding operation, which refuses it.
const SpellTemplate& NoTemplate() {
  // Built once on first use and shared by all spells without a template, so it must stay
  // read-only.
  static const Ref<SpellTemplate> t = New<SpellTemplate>();
  return *t;
}
const SpellTemplate& TemplateOf(const Ref<SpellTemplate>& t) {
  return t != nullptr ? *t : NoTemplate();
}
}  // namespace

// `data` has been moved from once mInfo is set, so everything after reads mInfo. Members are
// initialised in the order of their declaration, so mInfo has to stay declared ahead of
// mHitIntervalTicker.
InstanceSpell::InstanceSpell(InstanceZone& zone, Ref<SpellTemplate> data, Ref<LaunchSpell> launch,
                             InstanceUnit* launcher, InstanceZoneObject* sender)
    : InstanceZoneObject(zone, false, ZoneObjectKind::Spell),
      mInfo(std::move(data)),
      mLaunchData(std::move(launch)),
      mLauncherUnit(launcher),
      mSender(sender),
      mHitIntervalTicker(TemplateOf(mInfo).HitIntervalKeyFrame, TemplateOf(mInfo).HitIntervalMS) {
  const SpellTemplate& t = TemplateOf(mInfo);
  // A spell of no key frames has no list: one cold line less to make,
  // and to let go of, per spell.
  if (t.KeyFrames != nullptr && t.KeyFrames->Count() > 0) {
    mKeyFrames = SpellKeyFramesPool().Get();
    mKeyFrames->AddRange(*t.KeyFrames);
  }
  // mBaseSize and mDistance are the live values, which updateGrow changes every tick. The mConfig
  // copies set below keep the starting values that the sine growth scales and the sync record
  // compares against.
  mBaseSize = t.BodySize;
  mDistance = t.Distance;
  // This facing becomes the flight direction when onAdded reads it, so a caller that wants another
  // direction has to turn the spell before it is added.
  if (launcher != nullptr) faceTo(launcher->Direction());
  IsAffectNearChange = false;
  mSyncInfo = New<SyncSpellInfo>(zone.IsHalfSync());
  mSyncInfo->TemplateID = t.ID;
  mSyncInfo->Force = launcher != nullptr ? launcher->Force() : 0;
  mClientVisible = t.ClientVisible;
  mSyncPos = zone.SyncPos();
  mSpeed = mConfigSpeed = t.MSpeedSEC;
  mConfigBaseSize = t.BodySize;
  mConfigDistance = t.Distance;
  mLifeMS = t.LifeTimeMS;
  mFirstHitEnabled = t.FirstHitEnabled;
  mIsStraight = t.MType == MT::Straight || t.MType == MT::Yoyo || t.MType == MT::Rebound;
  // True only with launch data present, which lets onUpdate dereference mLaunchData on this flag
  // alone.
  mLifeBySender = mLaunchData != nullptr && mLaunchData->LifeBySender;
}

InstanceSpell::~InstanceSpell() {
  // The list is null for a spell without key frames; Put ignores that.
  SpellKeyFramesPool().Put(std::move(mKeyFrames));
  if (attackedList != nullptr)
    for (auto& h : *attackedList) HitTarget::Put(std::move(h));
}

uint32_t InstanceSpell::LauncherID() const {
  return mLauncherUnit != nullptr ? mLauncherUnit->ID() : 0;
}
uint32_t InstanceSpell::SenderID() const { return mSender != nullptr ? mSender->ID() : 0; }
uint32_t InstanceSpell::TargetID() const { return mTarget != nullptr ? mTarget->ID() : 0; }
int32_t InstanceSpell::ChainLevel() const {
  return mChainInfo != nullptr ? mChainInfo->Level() : 0;
}

void InstanceSpell::setTarget(InstanceUnit* unit) {
  mTarget = unit != nullptr ? CommonLang::RefOf(unit) : nullptr;
}

float InstanceSpell::SeekingRange() const { return TemplateOf(mInfo).SeekingRange; }

// When launched from the unit's body the height is the launcher's own, and 0 if there is no
// launcher or it has no info. Otherwise the launch data decides, with 0 when there is none.
float InstanceSpell::LaunchHeightZ() const {
  if (mLaunchData != nullptr && mLaunchData->FromUnitBody) {
    if (mLauncherUnit != nullptr && mLauncherUnit->Info() != nullptr)
      return mLauncherUnit->Info()->LaunchSpellHeight;
    return 0.0f;
  }
  return mLaunchData != nullptr ? mLaunchData->LaunchSpellHeight : 0.0f;
}

// Without a launcher nothing can be attacked. mInfo is read unchecked, so callers must have ruled
// out a spell without a template.
bool InstanceSpell::isAttackable(InstanceUnit& unit) const {
  return mLauncherUnit != nullptr &&
         Parent().IsAttackable(*mLauncherUnit, &unit, mInfo->ExpectTarget,
                               Helper::AttackReason::Attack, nullptr);
}

InstanceUnit* InstanceSpell::seekAttackable(float range) {
  return Parent().SeekSpellAttackable(*this, X(), Y(), range, mInfo->ExpectTarget,
                                      mInfo->SeekingExpectTarget, mChainInfo.get());
}

// Chooses by the first rule that applies: the formula's custom selection, which needs a launcher;
// then the template's range and expectation when there is no launch data; otherwise the launch
// data's own range and expectation. Both searches pass on the chain info, which is null for a
// spell outside a chain.
InstanceUnit* InstanceSpell::GetTarget() {
  if (mInfo == nullptr) return nullptr;
  if (mInfo->IsCustomTargetSelect()) {
    if (mLauncherUnit == nullptr) return nullptr;
    return TemplateManager::Formula().TryGetTargetForTargetProperties(
        *mLauncherUnit, mInfo->TargetProperties.get(), ModeSelectTargetEnum::ModeSpell);
  }
  if (mLaunchData == nullptr) return seekAttackable(mInfo->SeekingRange);
  return Parent().SeekSpellAttackable(*this, X(), Y(), mLaunchData->SeekingTargetRange,
                                      mInfo->ExpectTarget, mLaunchData->SeekingTargetExpect,
                                      mChainInfo.get());
}

Ref<SyncObjectInfo> InstanceSpell::GenSyncInfo(bool) { return GenSyncSpellInfo(false); }

// Refreshes and returns the one record the spell keeps, so a holder sees its values change at the
// next call. The flag is ignored.
Ref<SyncSpellInfo> InstanceSpell::GenSyncSpellInfo(bool) {
  mSyncInfo->x = X();
  mSyncInfo->y = Y();
  mSyncInfo->direction = Direction();
  // The speed is flagged only when it differs from the template's, so a moveable spell at constant
  // speed is not marked; CurSpeed is written either way.
  mSyncInfo->HasSpeed(TemplateOf(mInfo).IsMoveable() && mSpeed != mConfigSpeed);
  mSyncInfo->CurSpeed = mSpeed;
  return mSyncInfo;
}

// ---- Adding ----

void InstanceSpell::onAdded() {
  if (mInfo == nullptr) return;
  // A target set before adding is kept. This has to come before PlaceStart, which aims the start
  // point at the target for several motion kinds.
  if (mTarget == nullptr) setTarget(GetTarget());
  mSyncInfo->ObjectID = ID();
  // Frozen here because the facing may later spin or turn to a target while the flight keeps this
  // direction. PlaceStart already needs it.
  mLaunchDirection = Direction();
  float r = mLaunchData != nullptr ? mLaunchData->LaunchSpellRadius : 0.0f;
  if (mLaunchData != nullptr && mLaunchData->FromUnitBody) {
    // The body radius comes from the sender, while LaunchHeightZ asks the launcher. A sender that
    // is not a unit, or has no info, leaves the launch data's radius in force.
    InstanceUnit* su = mSender != nullptr ? mSender->AsUnit() : nullptr;
    if (su != nullptr && su->Info() != nullptr) r = su->Info()->LaunchSpellRadius;
  }
  PlaceStart(r, false);
  setPos(mStartPos.x, mStartPos.y, LaunchHeightZ());
}

// Works out mStartPos from the current position without moving the spell; onAdded applies the
// result. `r` is how far from that position the start lies, and `immovableStays` keeps an
// immovable spell where it is. Kinds not listed also start at the current position.
void InstanceSpell::PlaceStart(float r, bool immovableStays) {
  const SpellTemplate& t = *mInfo;
  mStartPos = {X(), Y()};
  auto along = [&] { MathVector::movePolar(mStartPos, mLaunchDirection, r); };
  switch (t.MType) {
    case MT::Immovability:
      if (!immovableStays) along();
      break;
    case MT::Straight:
    case MT::AOE:
    case MT::Yoyo:
    case MT::MorePointLocus:
    case MT::Rebound:
      along();
      break;
    case MT::Missile:
      // Stepping toward the target, not along the facing, puts the start on the line the missile
      // will fly.
      if (mTarget != nullptr)
        MathVector::moveTo(mStartPos, mTarget->X(), mTarget->Y(), r);
      else
        along();
      break;
    case MT::Cannon:
      // The target's place is copied once, so a cannon shot lands there even if the unit walks
      // away. A position set beforehand wins over the target. With neither, updateMotion has
      // nowhere to fly it.
      if (mTargetPos == nullptr && mTarget != nullptr)
        mTargetPos = New<Vector2>(mTarget->X(), mTarget->Y());
      if (mTargetPos != nullptr) MathVector::moveTo(mStartPos, mTargetPos->x, mTargetPos->y, r);
      break;
    case MT::SeekerMissile:
      if (mTarget != nullptr) {
        MathVector::moveTo(mStartPos, mTarget->X(), mTarget->Y(), r);
      } else {
        along();
        // With a cool-down the first search waits for the timer in updateMotion. Without one the
        // search runs now, and the timer stays null, which updateMotion takes as leave to search
        // on every tick until a target is found.
        if (t.SeekingCooldownMS != 0)
          mSeekingCooldownTime = std::make_unique<CommonLang::TimeExpire<int32_t>>(
              t.SeekingCooldownMS);
        else
          setTarget(seekAttackable(SeekingRange()));
      }
      break;
    case MT::SeekerSelectTarget:
      if (mTarget == nullptr) {
        if (t.SeekingCooldownMS != 0) {
          mSeekingCooldownTime = std::make_unique<CommonLang::TimeExpire<int32_t>>(
              t.SeekingCooldownMS);
        } else {
          setTarget(seekAttackable(SeekingRange()));
          if (mTarget != nullptr) mStartPos = {mTarget->X(), mTarget->Y()};
        }
      }
      break;
    case MT::Chain:
      if (mSender != nullptr) mStartPos = {mSender->X(), mSender->Y()};
      break;
    case MT::SelectLauncher:
      if (mLauncherUnit != nullptr) mStartPos = {mLauncherUnit->X(), mLauncherUnit->Y()};
      along();
      break;
    default:
      break;
  }
}

// ---- One tick ----

void InstanceSpell::PrefetchLinks() const noexcept {
  // Only warms the cache with what the coming tick reads, and changes nothing. Launch data is
  // fetched just for spells whose life depends on it, as the others do not read it in onUpdate.
  if (const SpellTemplate* t = mInfo.get()) {
    __builtin_prefetch(&t->MType);
    __builtin_prefetch(&t->RotateSpeedSEC);
  }
  if (mLifeBySender) __builtin_prefetch(mLaunchData.get());
  if (const InstanceUnit* u = mTarget.get()) InstanceZoneObject::PrefetchStep(u);
  if (mKeyFrames != nullptr) __builtin_prefetch(mKeyFrames.get());
}

// Motion comes first so that hits test the new position. Speed changes after the move, so a tick
// flies at the speed the previous one left. Life is checked last: with a life of 1000 ms, a key
// frame at 1000 still fires in the tick that ends the spell.
void InstanceSpell::onUpdate() {
  if (IsPaused() || mInfo == nullptr) return;
  // Read up front for the lookup at the end, which compares the object found under this id with
  // this spell.
  const uint32_t id = ID();
  updateMotion();
  bool ended = false;
  if (!blockFlyTo) {
    if (mInfo->IsMoveable()) UpdateSpeed();
    updateKeyFrames();
    if (mLifeBySender) {
      ended = mLauncherUnit != nullptr && Parent().CheckSpellLife(*mLauncherUnit, *mLaunchData);
    } else {
      ended = PassTimeMS() >= mLifeMS;
    }
  }
  if (blockFlyTo || ended) {
    // A spell removed earlier in this tick is not found again.
    if (Parent().GetObject(id) == this) removeSelf();
  }
}

void InstanceSpell::UpdateSpeed() {
  const SpellTemplate& t = *mInfo;
  MoveHelper::UpdateSpeed(Parent().UpdateIntervalMS(), mSpeed, t.MSpeedAdd, t.MSpeedAcc,
                          t.MSpeed_MIN, t.MSpeed_MAX);
}

// Reports that the flight was not blocked; a true result would make onUpdate skip the hits and
// remove the spell.
bool InstanceSpell::flyToStraight(float direction, float speedSEC, int32_t intervalMS) {
  flyTo(direction, speedSEC, intervalMS);
  return false;
}

// Called after a search, which may have found nothing; then no event is sent.
void InstanceSpell::announceTarget() {
  if (mTarget == nullptr) return;
  Parent().queueObjectEvent(*this, New<SpellLockTargetEvent>(ID(), mTarget->ID(), X(), Y()));
}

// Grows the length of strip and line shapes, and the body size of others. The sine kind swells and
// shrinks over the life: with base 4 and life 1000 it is 0 at 0 ms, about 2.8 at 250, 4 at 500 and
// back near 0 at 1000. Other kinds add the distance covered at the current speed each tick.
void InstanceSpell::updateGrow() {
  const SpellTemplate& t = *mInfo;
  const bool byLength = t.BodyShape == Shape::Strip || t.BodyShape == Shape::StripRay ||
                        t.BodyShape == Shape::StripRayTouchEnd ||
                        t.BodyShape == Shape::LineToTarget || t.BodyShape == Shape::LineToStart ||
                        t.BodyShape == Shape::RectStrip || t.BodyShape == Shape::RectStripRay;
  float& value = byLength ? mDistance : mBaseSize;
  const float base = byLength ? mConfigDistance : mConfigBaseSize;
  if (t.AOEMType == SpellTemplate::AoeMotionType::Sine) {
    // A life of 0 would divide by zero, so the size is then simply 0.
    value = mLifeMS != 0 ? std::sin(static_cast<float>(PassTimeMS()) * static_cast<float>(M_PI) /
                                    static_cast<float>(mLifeMS)) *
                               base
                         : 0.0f;
  } else {
    value += MoveHelper::GetDistance(Parent().UpdateIntervalMS(), mSpeed);
  }
}

bool InstanceSpell::updateBinding(InstanceZoneObject& o) {
  const SpellTemplate& t = *mInfo;
  // The unit's control and skill states are not modelled yet, so the
  // removal rules on losing control or skill do not apply.
  if (t.IsBindingDirection) faceTo(o.Direction());
  // The orbit offset follows the spell's own direction, which is why the facing is copied first:
  // with IsBindingDirection the spell swings round as the object turns.
  if (t.IsBindingOrbit) {
    float x = o.X();
    float y = o.Y();
    MathVector::movePolar(x, y, Direction(), t.OrbitDistance);
    setPos(x, y);
  } else {
    setPos(o.X(), o.Y());
  }
  return true;
}

void InstanceSpell::updateMotion() {
  const SpellTemplate& t = *mInfo;
  // Kept before any movement: the hit tests sweep the segment from here to the new position.
  mPrvePos = {X(), Y()};
  const int32_t I = Parent().UpdateIntervalMS();
  auto senderAlive = [&] { return mSender != nullptr && mSender->Enable(); };
  auto targetAlive = [&] { return mTarget != nullptr && mTarget->IsActive(); };
  switch (t.MType) {
    case MT::Straight:
      blockFlyTo = flyToStraight(mLaunchDirection, mSpeed, I);
      break;
    case MT::Missile:
      if (mTarget != nullptr) {
        // A spinning missile flies without being turned to its target, since the rotation at the
        // end of this method drives its facing.
        if (t.RotateSpeedSEC == 0)
          faceAndFlyToTarget(mTarget->X(), mTarget->Y(), mSpeed, I);
        else
          flyToTarget(mTarget->X(), mTarget->Y(), mSpeed, I);
      } else {
        flyTo(mLaunchDirection, mSpeed, I);
      }
      break;
    case MT::AOE:
      updateGrow();
      break;
    case MT::Cannon:
      // Arrival only sets the mark; updateKeyFrames sees it in the same tick, hits the area and
      // removes the spell.
      if (mTargetPos != nullptr && flyToTarget(mTargetPos->x, mTargetPos->y, mSpeed, I))
        Finish = true;
      break;
    case MT::SeekerMissile:
      if (mTarget != nullptr) {
        if (t.SeekingTurningAngleSEC == 0) {
          faceAndFlyToTarget(mTarget->X(), mTarget->Y(), mSpeed, I);
        } else {
          flyToTargetTunning(mTarget->X(), mTarget->Y(), mSpeed, t.SeekingTurningAngleSEC, I);
        }
      } else {
        flyTo(mLaunchDirection, mSpeed, I);
        // The timer advances only while there is no target. Once one is set the missile stays with
        // it and searches no more.
        if (mSeekingCooldownTime == nullptr || mSeekingCooldownTime->Update(I)) {
          setTarget(seekAttackable(SeekingRange()));
          announceTarget();
        }
      }
      break;
    case MT::AOE_Binding:
      updateGrow();
      [[fallthrough]];
    case MT::Binding:
      if (senderAlive())
        updateBinding(*mSender);
      else
        removeSelf();
      break;
    case MT::AOE_BindingTarget:
      updateGrow();
      [[fallthrough]];
    case MT::BindingTarget:
      if (targetAlive())
        updateBinding(*mTarget);
      else
        removeSelf();
      break;
    case MT::SeekerSelectTarget:
      if (mTarget == nullptr &&
          (mSeekingCooldownTime == nullptr || mSeekingCooldownTime->Update(I))) {
        setTarget(seekAttackable(SeekingRange()));
        if (mTarget != nullptr) {
          setPos(mTarget->X(), mTarget->Y());
          announceTarget();
        }
      }
      break;
    case MT::Chain:
      if (senderAlive() && targetAlive()) {
        setPos(mSender->X(), mSender->Y());
        faceTo(mTarget->X(), mTarget->Y());
      } else {
        removeSelf();
      }
      break;
    case MT::Yoyo:
      // With 500 ms forward, 200 ms wait and 100 ms ticks, it flies out while the counter reads
      // 100 to 400, stands still from 500 to 700 and flies back from 800 on. Nothing here stops it
      // at the start point; its life or a hit ends it.
      yoyoFlyTime += I;
      if (yoyoFlyTime < t.TimeMSYoyoForward)
        blockFlyTo = flyToStraight(mLaunchDirection, mSpeed, I);
      else if (yoyoFlyTime > t.TimeMSYoyoForward + t.TimeMSYoyoWait)
        blockFlyTo = flyToStraight(mLaunchDirection, -mSpeed, I);
      break;
    case MT::MorePointLocus:
      flyTo(mLaunchDirection, mSpeed, I);
      passTimeMS += I;
      // The excess is dropped at the reset, so turns fall on whole ticks: with 250 ms and ticks of
      // 100 the direction changes every 300.
      if (passTimeMS >= t.MorePointLocusTimeMS) {
        MorePointLocusMoveToTargetPos();
        passTimeMS = 0;
      }
      break;
    case MT::Rebound:
      // The returned direction is stored so that the next tick goes on from the bounce.
      mLaunchDirection = ReboundFlyTo(mLaunchDirection, mSpeed, I);
      faceTo(mLaunchDirection);
      break;
    default:
      break;
  }
  // Facing only; the flight direction stays.
  if (t.BodyShape == Shape::LineToStart) {
    faceTo(mStartPos.x, mStartPos.y);
  } else if (t.BodyShape == Shape::LineToTarget) {
    // A seeker missile is left out of the rotation because its facing is steered by the flight
    // itself.
    if (mTarget != nullptr) faceTo(mTarget->X(), mTarget->Y());
  } else if (t.RotateSpeedSEC != 0 && t.MType != MT::SeekerMissile) {
    turn(MoveHelper::GetDistance(I, t.RotateSpeedSEC));
  }
}

// The random point serves only to choose the next direction; the spell is not moved to it.
// mStartPos moves on by the radius, which also shifts the point a LineToStart shape faces.
void InstanceSpell::MorePointLocusMoveToTargetPos() {
  const float r = mInfo->MorePointLocusRadius;
  float px = 0.0f;
  float py = 0.0f;
  CommonLang::CMath::RandomPosInCycle(*Parent().RandomN(), X(), Y(), r, px, py);
  mLaunchDirection = MathVector::getDegree(X(), Y(), px, py);
  MathVector::movePolar(mStartPos, mLaunchDirection, r);
}

// ---- Hits and key frames ----

namespace {
// Holds a reference to each unit for as long as the returned handle lives. The caller must keep
// the handle in a local through its whole run of hits.
CommonLang::ListObjectPool<Ref<InstanceUnit>>::Handle HoldUnits(
    const std::vector<InstanceUnit*>& units) {
  auto hold = CommonLang::ListObjectPool<Ref<InstanceUnit>>::AllocAutoRelease();
  for (InstanceUnit* u : units) hold->Add(CommonLang::RefOf(u));
  return hold;
}
}  // namespace

bool InstanceSpell::targetWithin(float range) const {
  return mTarget != nullptr && Helper::Collider::Object_Pos_IncludeInRound(*mTarget, X(), Y(), range);
}

void InstanceSpell::updateKeyFrames() {
  const SpellTemplate& t = *mInfo;
  switch (t.MType) {
    case MT::Straight:
    // Sweeping, missile and cannon kinds never pop the timed key frames; they use only the
    // interval and explosion frames.
    case MT::Yoyo:
    case MT::Rebound:
      updateSweepingHits();
      break;
    case MT::Missile:
    case MT::SeekerMissile:
      updateMissileHit();
      break;
    case MT::BindingTarget:
    case MT::SelectTarget:
      // The cheap path for a spell that may affect one unit: no area search while its target is in
      // reach. Out of reach it searches the shape for others.
      if (mTarget != nullptr && t.MaxAffectUnit == 1 && targetWithin(mDistance))
        updateSingleTargetKeyFrames(mTarget.get(), true);
      else
        updateRangedKeyFrames();
      break;
    case MT::Cannon:
      // Nothing is hit on the way. After arrival the spell goes away even when it has no explosion
      // frame.
      if (!Finish) break;
      if (t.HitOnExplosionKeyFrame != nullptr) {
        std::vector<InstanceUnit*> units;
        getShapeAttackable(units);
        auto hold = HoldUnits(units);
        affectToMulti(units, t.HitOnExplosionKeyFrame, true);
      }
      removeSelf();
      break;
    case MT::Chain:
      if (mTarget == nullptr) break;
      if (targetWithin(mDistance))
        updateSingleTargetKeyFrames(mTarget.get(), true);
      else
        removeSelf();
      break;
    default:
      // Called even with the target missing or out of reach, because the key frames and the
      // interval ticker must move on; `affect` then holds back the hits.
      if (t.BodyShape == Shape::LineToTarget || t.BodyShape == Shape::LineToStart)
        updateSingleTargetKeyFrames(mTarget.get(), targetWithin(mDistance));
      else
        updateRangedKeyFrames();
      break;
  }
}

void InstanceSpell::updateSweepingHits() {
  const SpellTemplate& t = *mInfo;
  const int32_t I = Parent().UpdateIntervalMS();
  allUnits.clear();
  // A copy, since a hit may change the zone's own list during the loop. The references also keep
  // units alive that a hit removes.
  for (const Ref<InstanceUnit>& held : Parent().AllUnits()) allUnits.push_back(held);
  if (t.HitIntervalMS >= 1 && attackedList != nullptr) {
    // Runs backwards so that an erase does not shift entries still to be visited. With an interval
    // of 300 and ticks of 100, a hit unit's count goes 200, 100, 0 and it can be hit again in the
    // third tick after.
    for (size_t i = attackedList->size(); i-- > 0;) {
      auto& h = (*attackedList)[i];
      h->hitCD -= I;
      if (h->hitCD <= 0) {
        HitTarget::Put(std::move(h));
        attackedList->erase(attackedList->begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  auto inCooldown = [&](uint32_t id) {
    if (attackedList == nullptr) return false;
    for (const auto& h : *attackedList)
      if (h->unitID == id) return true;
    return false;
  };
  int32_t touched = 0;
  for (const Ref<InstanceUnit>& held : allUnits) {
    InstanceUnit* u = held.get();
    const uint32_t uid = u->ID();
    // An interval of 0 means each unit is hit once in the spell's life, remembered by id.
    if (t.HitIntervalMS == 0 &&
        std::find(mHittedUnitsId.begin(), mHittedUnitsId.end(), uid) != mHittedUnitsId.end())
      continue;
    if (!u->IsActive()) continue;
    if (inCooldown(uid)) continue;
    if (!isAttackable(*u)) continue;
    // The second test catches units a fast spell would jump over. With size 1 and a move from x 0
    // to x 5, a unit at 2.5 is outside the circle at the new position but lies on the path.
    const bool touch =
        RangeSensing().IncludeRange(X(), Y(), mBaseSize, u->X(), u->Y()) ||
        CommonLang::CMath::intersectLineRound(mPrvePos.x, mPrvePos.y, X(), Y(), u->X(), u->Y(),
                                              mBaseSize);
    if (!touch) continue;
    ++touched;
    if (t.HitIntervalMS == 0) mHittedUnitsId.push_back(uid);
    affectToSingle(u, t.HitIntervalKeyFrame);
    if (t.HitIntervalMS >= 1) {
      if (attackedList == nullptr)
        attackedList = std::make_unique<std::vector<std::unique_ptr<HitTarget>>>();
      auto h = HitTarget::Get();
      h->unitID = uid;
      h->hitCD = t.HitIntervalMS;
      attackedList->push_back(std::move(h));
    }
  }
  // Only straight kinds penetrate; the flag means nothing for the others.
  const bool penetrate = mIsStraight && t.StraightPenetrate;
  // Decided after the loop, so a spell that does not penetrate still hits every unit it touched in
  // this tick: two units touched means two hits, then removal.
  if (touched > 0 && !penetrate) removeSelf();
}

// Only the target is tested; the missile passes other units by. On touch it is spent even when the
// target cannot be attacked, and in that case no frame is applied.
void InstanceSpell::updateMissileHit() {
  if (mTarget == nullptr) return;
  const SpellTemplate& t = *mInfo;
  InstanceUnit& target = *mTarget;
  const bool touch =
      RangeSensing().IncludeRange(target.X(), target.Y(), mBaseSize, X(), Y()) ||
      CommonLang::CMath::intersectLineRound(mPrvePos.x, mPrvePos.y, X(), Y(), target.X(),
                                            target.Y(), mBaseSize);
  if (!touch) return;
  if (isAttackable(target))
    affectToSingle(&target, t.HitIntervalKeyFrame != nullptr ? t.HitIntervalKeyFrame
                                                              : t.HitOnExplosionKeyFrame);
  removeSelf();
}

// Swallows exactly one hit when the template disables the first: three interval ticks then give
// two hits, not three. The flag turns true on that refusal and stays so.
bool InstanceSpell::takeFirstHit() {
  if (mFirstHitEnabled) return true;
  mFirstHitEnabled = true;
  return false;
}

void InstanceSpell::updateSingleTargetKeyFrames(InstanceUnit* e, bool affect) {
  const SpellTemplate& t = *mInfo;
  const int32_t I = Parent().UpdateIntervalMS();
  if (mKeyFrames != nullptr && mKeyFrames->Count() > 0) {
    std::vector<Ref<KeyFrame>> due;
    // Due frames are popped even when `affect` is false, so a frame that falls due while the
    // target is out of reach is lost, not delayed.
    if (mKeyFrames->PopKeyFrames(PassTimeMS(), &due) > 0 && affect)
      for (const auto& kf : due) affectToSingle(e, kf);
  }
  // Updated ahead of the early return so that the interval keeps its rhythm while the target is
  // out of reach.
  const bool tick = mHitIntervalTicker.Update(I);
  if (!affect || !(tick || t.HitIntervalMS == 0)) return;
  // Exploding takes precedence over the interval frame and does not ask takeFirstHit, so the first
  // tick that may affect the target ends the spell.
  if (t.HitOnExplosion) {
    affectToSingle(e, t.HitOnExplosionKeyFrame);
    removeSelf();
    return;
  }
  if (t.HitIntervalKeyFrame == nullptr) return;
  if (t.HitIntervalMS != 0) {
    if (!tick) return;
    if (takeFirstHit()) affectToSingle(e, t.HitIntervalKeyFrame);
    return;
  }
  if (e == nullptr) return;
  if (std::find(mHittedUnitsId.begin(), mHittedUnitsId.end(), e->ID()) != mHittedUnitsId.end())
    return;
  affectToSingle(e, t.HitIntervalKeyFrame);
  mHittedUnitsId.push_back(e->ID());
  if (t.HitOnTargetExplosion && e == mTarget.get()) removeSelf();
}

void InstanceSpell::updateRangedKeyFrames() {
  const SpellTemplate& t = *mInfo;
  const int32_t I = Parent().UpdateIntervalMS();
  std::vector<Ref<KeyFrame>> due;
  const int32_t n = mKeyFrames != nullptr ? mKeyFrames->PopKeyFrames(PassTimeMS(), &due) : 0;
  const bool tick = mHitIntervalTicker.Update(I);
  // Spares the area search on ticks with nothing to apply. An interval of 0 has to search every
  // time, since a new unit may have come into reach.
  if (!(n > 0 || tick || t.HitIntervalMS == 0)) return;
  std::vector<InstanceUnit*> units;
  getShapeAttackable(units);
  // A hit may take a unit out of the zone; the later frames still read it.
  auto hold = HoldUnits(units);
  // Due key frames take the place of the interval hit on that tick, though the ticker has already
  // moved on.
  if (n >= 1) {
    for (const auto& kf : due) affectToMulti(units, kf, true);
    return;
  }
  const Ref<KeyFrame>& frame =
      t.HitIntervalKeyFrame != nullptr ? t.HitIntervalKeyFrame : t.HitOnExplosionKeyFrame;
  auto hitAndMaybeEnd = [&] {
    // On an interval tick this runs even with no unit found: effects, launched spells and summons
    // still go out, and with HitOnExplosion the spell ends.
    affectToMulti(units, frame, true);
    if (t.HitOnExplosion) {
      removeSelf();
    } else if (t.HitOnTargetExplosion && mTarget != nullptr &&
               std::find(units.begin(), units.end(), mTarget.get()) != units.end()) {
      removeSelf();
    }
  };
  if (t.HitIntervalMS == 0) {
    if (units.empty()) return;
    for (size_t i = units.size(); i-- > 0;) {
      const uint32_t id = units[i]->ID();
      if (std::find(mHittedUnitsId.begin(), mHittedUnitsId.end(), id) != mHittedUnitsId.end())
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Ids are recorded before the hits; `units` now contains only those not hit before.
    for (size_t i = units.size(); i-- > 0;) mHittedUnitsId.push_back(units[i]->ID());
    hitAndMaybeEnd();
    return;
  }
  if (tick) {
    if (!takeFirstHit()) return;
    hitAndMaybeEnd();
  }
}

// Appends to `ret` without clearing it. The helper is made on first use and kept, but every
// setting is written again, because size, direction and distance can change between ticks.
void InstanceSpell::getShapeAttackable(std::vector<InstanceUnit*>& ret) {
  if (mLauncherUnit == nullptr) return;
  const SpellTemplate& t = *mInfo;
  if (AttackRange == nullptr) AttackRange = std::make_unique<Helper::AttackRangeHelper>(*mLauncherUnit);
  Helper::AttackRangeHelper& r = *AttackRange;
  // The cast carries the number across, so the two enums must keep matching values; a shape added
  // to one has to be added to the other at the same value.
  r.Shape = static_cast<Helper::AttackShape>(t.BodyShape);
  r.BodySize = mBaseSize;
  r.Direction = Direction();
  r.Distance = mDistance;
  r.ExpectTarget = t.ExpectTarget;
  r.FanAngle = t.FanAngle;
  r.StripWide = t.RectWide;
  const bool swept = t.MType == MT::Straight || t.MType == MT::Rebound;
  auto list = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  r.GetShapeAttackable(*list, Helper::AttackReason::Attack, mInfo.get(), X(), Y(),
                       swept ? mPrvePos.x : X(), swept ? mPrvePos.y : Y(), t.MaxAffectUnit);
  for (int32_t i = 0; i < list->Count(); ++i) ret.push_back((*list)[i]);
}

// The skill stays null when there is no launch data or the zone has no templates; the source is
// then made without one.
Ref<Formula::AttackSource> InstanceSpell::attackOf(const Ref<AttackProp>& attack) {
  Ref<SkillTemplate> skill;
  if (mLaunchData != nullptr && Parent().Templates() != nullptr)
    skill = Parent().Templates()->getSkill(mLaunchData->FromSkillID);
  return Formula::AttackSource::Get(*this, skill, attack);
}

// Accepts a null attack or unit as nothing to do, so callers pass on a frame's attack or a lost
// target unchecked. An accepted source must not be put back here.
void InstanceSpell::attackSingle(InstanceUnit* unit, const Ref<AttackProp>& attack) {
  if (attack == nullptr || unit == nullptr || mLauncherUnit == nullptr) return;
  Ref<Formula::AttackSource> source = attackOf(attack);
  // A refused hit leaves the source with us.
  if (!Parent().unitAttackSingle(*mLauncherUnit, source, unit, mInfo->ExpectTarget))
    Formula::AttackSource::Put(source);
}

// Only the attack needs a unit; with null the effects, launched spell and summon still happen. The
// unit's id is read again after the attack, so the caller must hold it through the call.
void InstanceSpell::affectToSingle(InstanceUnit* unit, const Ref<KeyFrame>& kf) {
  if (kf == nullptr) return;
  if (kf->Effects != nullptr) {
    for (int32_t i = 0; i < kf->Effects->Count(); ++i) {
      auto evt = New<UnitEffectEvent>(ID(), (*kf->Effects)[i]);
      // This names the spell's own target, which need not be the unit being hit, and is 0 when the
      // spell has none.
      evt->targetId = TargetID();
      Parent().queueObjectEvent(*this, evt);
    }
  }
  attackSingle(unit, kf->Attack);
  if (kf->Spell != nullptr)
    Parent().spellLaunchSpell(*this, kf->Spell, X(), Y(), unit != nullptr ? unit->ID() : 0,
                              nullptr);
  if (kf->Summon != nullptr) Parent().spellSummonUnit(*this, *kf->Summon);
}

void InstanceSpell::affectToMulti(const std::vector<InstanceUnit*>& units,
                                  const Ref<KeyFrame>& kf, bool effects) {
  if (kf == nullptr) return;
  if (effects && kf->Effects != nullptr) {
    for (int32_t i = 0; i < kf->Effects->Count(); ++i) {
      auto evt = New<UnitEffectEvent>(ID(), (*kf->Effects)[i]);
      evt->targetId = TargetID();
      Parent().queueObjectEvent(*this, evt);
    }
  }
  // All units are hit in one call sharing one attack source. With no units the attack is skipped,
  // and the rest of the frame still applies.
  if (kf->Attack != nullptr && !units.empty() && mLauncherUnit != nullptr) {
    auto list = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
    for (InstanceUnit* u : units) list->Add(u);
    Parent().unitAttackDirect(*mLauncherUnit, attackOf(kf->Attack), *list);
  }
  // Target id 0: a spell launched from a group hit is not aimed at any one of the units.
  if (kf->Spell != nullptr) Parent().spellLaunchSpell(*this, kf->Spell, X(), Y(), 0, nullptr);
  if (kf->Summon != nullptr) Parent().spellSummonUnit(*this, *kf->Summon);
}

// ---- Removal ----

void InstanceSpell::removeSelf() {
  // Several paths may ask for removal within one tick; only the first reaches the zone. A removal
  // that does not come through here leaves the flag unset, so onUpdate also asks the zone whether
  // the spell is still there.
  if (mRemoved) return;
  mRemoved = true;
  // Alive to the end of this call, whatever the zone lets go of.
  Ref<InstanceZoneObject> keep = CommonLang::RefOf(static_cast<InstanceZoneObject*>(this));
  Parent().RemoveObject(*this);
}

// Applies the end frame at the spell's last position. Its attack goes to the current target with
// no distance test here, and is skipped when there is no target; the launched spell and summon do
// not depend on one.
void InstanceSpell::onRemoved() {
  if (mInfo == nullptr) return;
  const Ref<KeyFrame>& end = mInfo->EndIntervalKeyFrame;
  if (end == nullptr) return;
  // The end frame's effects are not sent.
  attackSingle(mTarget.get(), end->Attack);
  if (end->Spell != nullptr)
    Parent().spellLaunchSpell(*this, end->Spell, X(), Y(), TargetID(), nullptr);
  if (end->Summon != nullptr) Parent().spellSummonUnit(*this, *end->Summon);
}

}  // namespace CommonAI::Zone::Instance
