/*
 * Drives what the client shows of a spell from its launch to its end. The layer sets sender,
 * target and launch height first, since OnAdded derives the start point, arc and line flight from
 * them once. After that the displayed point mLocalPos has two possible drivers, chosen by
 * IsClientDriven: SyncPos, when the zone reports a position, or UpdateClientMotion, inside the
 * frame's Update. Height, growth, beam length and key frames are worked out in Update in both
 * cases, from mLocalPos and the elapsed mPassTimeMS.
 */
#include "zone_client/spell/zone_spell.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/launch_effect.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/space/move_helper.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {

using CommonAI::Zone::SpellTemplate;
using CommonLang::CMath;
using CommonLang::MathVector;
using CommonLang::Ref;

namespace {

// The launch offset may not turn a fly further off the spell's own facing.
constexpr float kMaxLaunchTurn = 0.5235988f;

bool IsPositionedByLaunch(const SpellTemplate& t) { return t.IsLaunchSpellEventSyncPos(); }

// Tells UpdateGrowth which extent an area spell grows: these shapes grow in length
// (mDistanceLimit), the others in body size (mSizeLimit).
bool IsDistanceShape(SpellTemplate::Shape s) {
  switch (s) {
    case SpellTemplate::Shape::Strip:
    case SpellTemplate::Shape::StripRay:
    case SpellTemplate::Shape::StripRayTouchEnd:
    case SpellTemplate::Shape::LineToTarget:
    case SpellTemplate::Shape::LineToStart:
    case SpellTemplate::Shape::RectStrip:
    case SpellTemplate::Shape::RectStripRay:
      return true;
    default:
      return false;
  }
}

// Distance covered in one interval, from a speed per second: 6 units per second over 50 ms gives
// 0.3. It serves for angles as well, with a turning speed in radians.
float Step(float speedSEC, int32_t intervalMS) { return speedSEC * static_cast<float>(intervalMS) / 1000.0f; }

}  // namespace

Ref<ZoneSpell> ZoneSpell::Create(const Ref<SpellTemplate>& info, const Ref<CommonAI::Zone::SyncSpellInfo>& syn,
                                 ZoneLayer& layer, const Ref<CommonAI::Zone::AddSpellEvent>& add) {
  // Checked before construction, because the constructor already dereferences syn in its
  // initializer list and info in its body.
  if (info == nullptr) throw CommonLang::ArgumentNullException("info");
  if (syn == nullptr) throw CommonLang::ArgumentNullException("syn");
  return Ref<ZoneSpell>(new ZoneSpell(info, syn, layer, add));
}

ZoneSpell::ZoneSpell(const Ref<SpellTemplate>& info, const Ref<CommonAI::Zone::SyncSpellInfo>& syn,
                     ZoneLayer& layer, const Ref<CommonAI::Zone::AddSpellEvent>& add)
    : ZoneObject(syn->ObjectID, layer), mInfo(info), mAddEvent(add) {
  // Reported, displayed and start position begin as one point; OnAdded may move all three, and
  // afterwards they part.
  mPos = CommonLang::TVector2(syn->x, syn->y);
  mLocalPos = mPos;
  mStartPos = mPos;
  mStartDirection = syn->direction;
  mDirection = syn->direction;  // the setter is virtual; a subclass sees it through OnAdded

  // The limits are the extents the spell may have, the display values what is shown. They start
  // equal; UpdateRayLength and UpdateLineLength later shorten only the displayed distance.
  mDistanceLimit = mDisplayDistance = info->Distance;
  mSizeLimit = mDisplaySize = info->BodySize;

  // Only the displayed height is set here. The launch height, from which HeightAt starts, stays 0
  // until LaunchHeight is called, and that call replaces this value too.
  if (add != nullptr && add->IsHeight()) mLocal_Z = add->height;

  // The mirror fills a list of its own, since UpdateKeyFrames takes frames out as they fall due
  // and the template has to keep its list whole.
  mKeyFrames = ZoneSpellKeyFramePool::Get();
  if (info->KeyFrames != nullptr) mKeyFrames->AddRange(*info->KeyFrames);
  mHitIntervalTicker = ZoneSpellTimeIntervalPool::Get(info->HitIntervalKeyFrame, info->HitIntervalMS);

  // A speed sent with the sync wins over the template's, so a spell first seen in mid-flight goes
  // on at its current speed.
  mSpeed = syn->HasSpeed() ? syn->CurSpeed : info->MSpeedSEC;
}

ZoneSpell::~ZoneSpell() {
  ZoneSpellKeyFramePool::Put(std::move(mKeyFrames));
  ZoneSpellTimeIntervalPool::Put(mHitIntervalTicker);
}

void ZoneSpell::LaunchHeight(float value) {
  mStartHeight = value;
  mLocal_Z = value;
}

// Asks the add event and not mTargetPos, which always holds some value and so cannot say that no
// point was given.
bool ZoneSpell::HasTargetPos() const noexcept { return mAddEvent != nullptr && mAddEvent->target_pos != nullptr; }

int32_t ZoneSpell::KeyFramesCount() const noexcept { return mKeyFrames ? mKeyFrames->Count() : 0; }

CommonLang::Str ZoneSpell::DisplayName() const { return mInfo->Name; }

bool ZoneSpell::IsClientDriven() const noexcept {
  return Parent().ActorSyncMode() != CommonAI::Zone::SyncMode::ForceByServer;
}

float ZoneSpell::ViewSize() const {
  const auto& data = Parent().Data();
  return data != nullptr ? data->ViewCoordinateDimensionSize : 1.0f;
}

void ZoneSpell::ForceSyncPos(float x, float y) {
  ZoneObject::ForceSyncPos(x, y);
  mLocalPos = CommonLang::TVector2(x, y);
  InvokeOnSyncPos();
}

void ZoneSpell::PreFaceTo(float x, float y) {
  // With no distance between the points atan2(0, 0) would give 0 and turn the spell to direction
  // 0, so the facing is left alone.
  if (x == X() && y == Y()) return;
  Direction(CommonLang::MathAtan2F(y - Y(), x - X()));
}

void ZoneSpell::PreTurnTo(float add) { Direction(Direction() + add); }

void ZoneSpell::PreFlyTo(float x, float y, float speedSEC, int32_t intervalMS) {
  // The helper changes mLocalPos in place; the reported position mPos is not touched.
  MathVector::moveTo(mLocalPos.x, mLocalPos.y, x, y, Step(speedSEC, intervalMS));
}

void ZoneSpell::PreFlyTo(float direction, float speedSEC, int32_t intervalMS) {
  MathVector::movePolar(mLocalPos.x, mLocalPos.y, direction, Step(speedSEC, intervalMS));
}

// ---- entering the layer ----

void ZoneSpell::OnAdded() {
  const SpellTemplate& t = *mInfo;
  const Ref<ZoneUnit> target = Target();
  // How far the launch height lies above the target's body height: launched at 2.0 at a body of
  // 1.5 gives 0.5. It is taken once, here; without a target it stays 0.
  if (target != nullptr) diffHeight = mStartHeight - target->Info()->BodyHeight;

  if (IsPositionedByLaunch(t)) {
    if (t.ParabolaHeight > 0.0f) {
      // Without a target unit the arc spans to the target point, and with
      // neither it keeps its full height.
      float factor = 1.0f;
      // The arc shrinks with the distance to be flown. With a scaled maximum of 10, a target 3
      // away gives factor 0.3, one 1 away is raised from 0.1 to 0.2, and one 15 away is held at 1.
      // A maximum of 0 skips the division and keeps the full arc.
      const float m = t.ParabolaMaxDistance * ViewSize();
      if (m != 0.0f && (target != nullptr || HasTargetPos())) {
        const float tx = target != nullptr ? target->X() : mTargetPos.x;
        const float ty = target != nullptr ? target->Y() : mTargetPos.y;
        factor = CMath::getInRange(CMath::getDistance(mStartPos.x, mStartPos.y, tx, ty) / m, 0.2f, 1.0f);
      }
      // Set in this branch only, so for a spell not positioned by its launch the amplitude stays 0
      // and HeightAt adds no arc. An arc also rules out the line flight below, just as SyncPos
      // steps only line flyers without one.
      parabolaHeight = t.ParabolaHeight * factor;
    } else if (t.IsLineFly()) {
      LaunchLineFlySpell();
    }
  } else {
    const Ref<ZoneObject> sender = Sender();
    switch (t.MType) {
      case MotionType::Binding:
      case MotionType::AOE_Binding:
      case MotionType::Chain:
        if (sender != nullptr) {
          // A bound spell starts where its carrier is now, which may differ from the synced
          // position. If the carrier is already gone, the synced position stands.
          mStartPos = CommonLang::TVector2(sender->X(), sender->Y());
          mLocal_Z = sender->Z();
        }
        break;
      case MotionType::BindingTarget:
      case MotionType::AOE_BindingTarget:
        if (target != nullptr) {
          mStartPos = CommonLang::TVector2(target->X(), target->Y());
          mLocal_Z = target->Z();
        }
        break;
      default:
        break;
    }
    // Writes the corrected start back to both positions, so that CloseIn, which heads for mPos,
    // does not pull the spell back to the old point.
    mPos = mStartPos;
    mLocalPos = mStartPos;
    Direction(mStartDirection);
  }

  // Runs after the facing is settled, because the ground effect takes Direction(). Effects go to
  // the target unit if there is one, otherwise to the target point; with neither they are not
  // shown.
  if (t.TargetEffects != nullptr) {
    if (target != nullptr) {
      DispatchEffects(t.TargetEffects, target->ObjectID());
    } else if (HasTargetPos()) {
      for (int32_t i = 0; i < t.TargetEffects->Count(); ++i)
        Parent().PreQueueEvent(CommonLang::New<CommonAI::Zone::AddEffectEvent>(
            mTargetPos.x, mTargetPos.y, Direction(), (*t.TargetEffects)[i]));
    }
  }
}

// Queues one event for each effect, shown on the object with the given id: the target's in
// OnAdded, the spell's own in UpdateKeyFrames.
void ZoneSpell::DispatchEffects(const Ref<CommonLang::List<Ref<CommonAI::Zone::LaunchEffect>>>& effects,
                                uint32_t objectID) {
  if (effects == nullptr) return;
  for (int32_t i = 0; i < effects->Count(); ++i)
    Parent().PreQueueEvent(CommonLang::New<CommonAI::Zone::UnitEffectEvent>(objectID, (*effects)[i]));
}

// ---- line flight (view coordinates) ----

void ZoneSpell::LaunchLineFlySpell() {
  const SpellTemplate& t = *mInfo;
  const float v = ViewSize();
  // Line flight keeps a point of its own, because SyncPos overwrites mLocalPos with the reported
  // position before each step.
  flyTypeX = mLocalPos.x;
  flyTypeY = mLocalPos.y;
  if (t.UseLaunchOffset) {
    // The offset goes to the side the sender faces: left when its
    // direction, normalised into [0, 2pi), lies strictly between pi/2 and
    // 3pi/2; straight up or down, or without a sender, counts as right.
    const Ref<ZoneObject> sender = Sender();
    const bool left = sender != nullptr && CMath::RadiansFaceTo(sender->Direction()) == 1;
    // With view factor 1, radius 0.5 and launch height 1.2, a spell at (10, 4) whose sender faces
    // left starts at (9.5, 5.2). Height is added to y, as this point lies in view coordinates.
    flyTypeX += (left ? -1.0f : 1.0f) * (v * RadiusSize());
    flyTypeY += v * mStartHeight;
  }
  const Ref<ZoneUnit> target = Target();
  if (target != nullptr) {
    if (t.UseLaunchOffset) {
      const float ty = target->Y() + v * target->Info()->BodyHeight;
      float d = CMath::OpitimizeRadians(CommonLang::MathAtan2F(ty - flyTypeY, target->X() - flyTypeX));
      // A turn beyond the limit of 30 degrees is dropped, not cut down to it: facing 0, an aim of
      // 0.4 rad is used, while an aim of 0.6 falls back to 0.
      if (CMath::GetMinRadians(d, Direction()) > kMaxLaunchTurn) d = Direction();
      flyTypeLaunchDirection = d;
    } else {
      flyTypeLaunchDirection = Direction();
    }
  }
  // Straight and Missile turn the spell to the aimed direction. Yoyo and Rebound do the reverse
  // and drop the aim for their own facing; the launch offset still applies to them.
  switch (t.MType) {
    case MotionType::Straight:
    case MotionType::Missile:
      Direction(flyTypeLaunchDirection);
      break;
    case MotionType::Yoyo:
    case MotionType::Rebound:
      flyTypeLaunchDirection = Direction();
      break;
    default:
      break;
  }
  mLocalPos = CommonLang::TVector2(flyTypeX, flyTypeY);
}

void ZoneSpell::DoMoveLineFly(int32_t intervalMS) {
  const SpellTemplate& t = *mInfo;
  // Counted before the Rebound exit, so the flight time runs on although a Rebound spell's point
  // is not moved here.
  flyMS += intervalMS;
  if (t.MType == MotionType::Rebound) return;
  const float v = ViewSize();
  const float step = mSpeed * v * static_cast<float>(intervalMS) / 1000.0f;
  switch (t.MType) {
    case MotionType::Straight:
      MathVector::movePolar(flyTypeX, flyTypeY, flyTypeLaunchDirection, step);
      break;
    case MotionType::Yoyo:
      flyTypeLaunchDirection = Direction();
      // With 500 ms forward, 200 ms wait and steps of 50 ms, it flies out while flyMS is 50 to
      // 450, rests from 500 to 700 inclusive, and starts back at 750. The way back adds half a
      // turn to the movement only; the facing stays.
      if (flyMS > t.TimeMSYoyoForward + t.TimeMSYoyoWait) {
        MathVector::movePolar(flyTypeX, flyTypeY, CMath::OpitimizeRadians(Direction() + CMath::kPi), step);
      } else if (flyMS < t.TimeMSYoyoForward) {
        MathVector::movePolar(flyTypeX, flyTypeY, flyTypeLaunchDirection, step);
      }
      break;
    case MotionType::Missile: {
      const Ref<ZoneUnit> target = Target();
      if (target != nullptr) {
        float ty = target->Y();
        // Aims at the same body height as LaunchLineFlySpell did, so that the path does not bend
        // down to the target's feet after the launch.
        if (t.UseLaunchOffset) ty += v * target->Info()->BodyHeight;
        MathVector::moveTo(flyTypeX, flyTypeY, target->X(), ty, flyTypeLaunchDirection, step);
      } else {
        // The target is a weak link and can vanish in mid-flight; the missile then goes straight
        // on along flyTypeLaunchDirection.
        MathVector::movePolar(flyTypeX, flyTypeY, flyTypeLaunchDirection, step);
      }
      break;
    }
    default:
      break;
  }
  mLocalPos = CommonLang::TVector2(flyTypeX, flyTypeY);
}

// ---- events and position reports ----

void ZoneSpell::DoEvent(const Ref<CommonAI::Zone::ObjectEvent>& e) {
  if (e == nullptr) return;
  if (const auto* lock = dynamic_cast<const CommonAI::Zone::SpellLockTargetEvent*>(e.get())) {
    ZoneUnit* unit = Parent().GetUnit(lock->target_obj_id);
    // An id the layer does not know clears the target, so the spell does not go on following the
    // previous one.
    Target(unit != nullptr ? CommonLang::RefOf(unit) : nullptr);
    // This motion has no case in UpdateClientMotion or UpdateHeight, so the jump to the unit is
    // made here, once per lock; later moves of the unit are not followed.
    if (unit != nullptr && mInfo->MType == MotionType::SeekerSelectTarget) {
      mLocalPos = CommonLang::TVector2(unit->X(), unit->Y());
      mLocal_Z = unit->Z();
    }
  } else if (const auto* force = dynamic_cast<const CommonAI::Zone::ObjectForceSyncPosEvent*>(e.get())) {
    ForceSyncPos(force->X, force->Y);
    Direction(force->Direction);
  } else if (const auto* pause = dynamic_cast<const CommonAI::Zone::SpellPauseEvent*>(e.get())) {
    IsPause(pause->pause);
  }
}

void ZoneSpell::SyncPos(const CommonAI::Zone::SyncPosEvent::UnitPos& pos) {
  ZoneObject::SyncPos(pos);
  // In the client-driven modes a report goes no further than the base class: Update moves the
  // displayed point, and OnSyncPos is not raised here.
  if (IsClientDriven()) return;
  mLocalPos = CommonLang::TVector2(pos.X(), pos.Y());
  // The step replaces the position just stored with the flight's own point, so for these spells
  // the report serves as a clock tick.
  if (mInfo->IsLineFly() && mInfo->ParabolaHeight == 0.0f) DoMoveLineFly(Parent().CurrentIntervalMS());
  InvokeOnSyncPos();
}

// ---- the frame's update ----

void ZoneSpell::Update() {
  // A pause also stops mPassTimeMS, so height, growth and key frames resume where they stood.
  // SyncPos does not test it, and reports can still move the displayed point.
  if (IsPause()) return;
  const SpellTemplate& t = *mInfo;
  const int32_t interval = Parent().CurrentIntervalMS();
  // The order matters from here on: the time comes first because life rate, sine growth and key
  // frames read it; motion precedes height and length, which measure from mLocalPos; growth
  // precedes the length updates, which are capped by mDistanceLimit.
  mPassTimeMS += interval;
  if (IsClientDriven()) UpdateClientMotion(interval);
  UpdateHeight();
  if (t.IsAOE()) UpdateGrowth(interval);
  switch (t.BodyShape) {
    case Shape::StripRayTouchEnd:
      UpdateRayLength();
      break;
    case Shape::LineToTarget:
    case Shape::LineToStart:
      UpdateLineLength();
      break;
    default:
      break;
  }
  // Comes after motion and growth, so this frame still uses the speed it began with and the change
  // shows in the next.
  if (t.IsMoveable()) CommonAI::Zone::Helper::MoveHelper::UpdateSpeed(interval, mSpeed, t.MSpeedAdd, t.MSpeedAcc);
  UpdateKeyFrames(interval);
}

float ZoneSpell::LifeRate() const {
  // A spell without a life time has lived it all at once.
  if (mInfo->LifeTimeMS <= 0) return 1.0f;
  return static_cast<float>(mPassTimeMS) / static_cast<float>(mInfo->LifeTimeMS);
}

float ZoneSpell::TravelRate(float px, float py) const {
  const float whole = CMath::getDistance(mStartPos.x, mStartPos.y, px, py);
  // A target on the start point would divide by zero; it counts as not yet travelled.
  if (whole == 0.0f) return 0.0f;
  // Measures the straight distance from the start, not the path flown: from (0, 0) to (10, 0), a
  // spell shown at (4, 3) is 5 away and gives 0.5. One that overshoots is held at 1.
  const float done = CMath::getDistance(mStartPos.x, mStartPos.y, mLocalPos.x, mLocalPos.y);
  return CMath::getInRange(done / whole, 0.0f, 1.0f);
}

float ZoneSpell::HeightAt(float rate, float h) const {
  float z = mStartHeight + (h - mStartHeight) * rate;
  // The arc lies on top of the straight line between both heights and vanishes at either end. From
  // 2 to 0 with amplitude 3, the middle is at 1 + 3 = 4.
  if (mInfo->ParabolaHeight != 0.0f) z += parabolaHeight * CommonLang::MathSinF(rate * CMath::kPi);
  return z;
}

void ZoneSpell::UpdateHeight() {
  const SpellTemplate& t = *mInfo;
  switch (t.MType) {
    case MotionType::Immovability:
    case MotionType::AOE:
    case MotionType::SelectTarget:
    case MotionType::SelectLauncher:
    case MotionType::Yoyo:
    case MotionType::Rebound:
      // With the launch height as end height the straight part is level, so only an arc can move
      // these spells up and down.
      mLocal_Z = HeightAt(LifeRate(), mStartHeight);
      break;
    case MotionType::Straight:
    case MotionType::MorePointLocus:
      // With a target the flight ends at half the height difference, without one at 0: launched at
      // 2 at a body of 1, it comes down to 0.5 at the end of its life time.
      mLocal_Z = HeightAt(LifeRate(), Target() != nullptr ? diffHeight * 0.5f : 0.0f);
      break;
    case MotionType::Missile:
    case MotionType::SeekerMissile:
      if (const Ref<ZoneUnit> target = Target()) {
        // Launch height minus difference is the target's body height. From 2, a body of 1 is met
        // at 1, while a body of 1.8 differs by only 0.2 and the flight stays level at 2. A target
        // taller than the launch height gives a negative difference and is level too.
        const float end = diffHeight <= 0.5f ? mStartHeight : mStartHeight - diffHeight;
        mLocal_Z = HeightAt(TravelRate(target->X(), target->Y()), end);
      }
      break;
    case MotionType::Binding:
    case MotionType::AOE_Binding:
      if (const Ref<ZoneObject> sender = Sender()) mLocal_Z = sender->Z();
      break;
    case MotionType::BindingTarget:
    case MotionType::AOE_BindingTarget:
      if (const Ref<ZoneUnit> target = Target()) mLocal_Z = target->Z();
      break;
    case MotionType::Cannon:
      // Comes down to 0 as it reaches the target point. Without such a point the height stays as
      // it was.
      if (HasTargetPos()) mLocal_Z = HeightAt(TravelRate(mTargetPos.x, mTargetPos.y), 0.0f);
      break;
    default:
      break;
  }
}

void ZoneSpell::UpdateGrowth(int32_t intervalMS) {
  const SpellTemplate& t = *mInfo;
  const bool distance = IsDistanceShape(t.BodyShape);
  // A reference, so both growth modes below write straight into the chosen limit.
  float& limit = distance ? mDistanceLimit : mSizeLimit;
  if (t.AOEMType == SpellTemplate::AoeMotionType::Sine) {
    const float full = distance ? t.Distance : t.BodySize;
    const float angle = t.LifeTimeMS > 0
                            ? static_cast<float>(mPassTimeMS) * CMath::kPi / static_cast<float>(t.LifeTimeMS)
                            : CMath::kPi;  // no life time: already over
    // Computed afresh from the template each frame, rising and falling once over the life time:
    // size 4 and 1000 ms give about 2.8 at 250 ms, 4 at 500 ms and about 0 at the end.
    limit = CommonLang::MathSinF(angle) * full;
  } else {
    // Here the speed is the growth rate: at 3 per second a frame of 100 ms adds 0.3 to the last
    // value.
    limit += Step(mSpeed, intervalMS);
  }
  (distance ? mDisplayDistance : mDisplaySize) = limit;
}

void ZoneSpell::UpdateRayLength() {
  const Ref<ZoneUnit> launcher = Launcher();
  // Who can be hit is judged from the launcher's side, so without one the displayed length stays
  // as it is.
  if (launcher == nullptr) return;
  const SpellTemplate& t = *mInfo;
  const float hw = t.RectWide * 0.5f;
  const float x1 = mLocalPos.x;
  const float y1 = mLocalPos.y;
  float x2 = x1;
  float y2 = y1;
  // The ray is tested at its full permitted length, not the displayed one, so it can grow again
  // once a blocking unit moves away.
  MathVector::movePolar(x2, y2, Direction(), mDistanceLimit);

  auto hits = CommonLang::ListObjectPool<ZoneUnit*>::AllocAutoRelease();
  const ZoneLayer& layer = Parent();
  layer.ForEachNearObjectsRect<ZoneUnit>(
      std::min(x1, x2) - hw, std::min(y1, y2) - hw, std::max(x1, x2) + hw, std::max(y1, y2) + hw,
      [&](ZoneUnit& u, bool&) {
        if (!layer.IsAttackable(*launcher, u, t.ExpectTarget)) return;
        // The box only preselects. A unit is hit when its centre lies within half the ray's width
        // plus its body radius of the middle line: width 1 and body 0.5 reach up to 1.0.
        if (CMath::intersectLineRound(x1, y1, x2, y2, u.X(), u.Y(), hw + u.BodyHitSize())) hits->Add(&u);
      });
  if (hits->Count() == 0) {
    // Restores the full length, which an earlier frame may have cut at a unit that is no longer in
    // the way.
    mDisplayDistance = mDistanceLimit;
    return;
  }
  // Nearest body first; equal ones keep the walk's order.
  std::vector<ZoneUnit*> sorted;
  sorted.reserve(static_cast<size_t>(hits->Count()));
  for (int32_t i = 0; i < hits->Count(); ++i) sorted.push_back((*hits)[i]);
  // Ranks by the near edge of the body: a centre at 6 with radius 3 counts as 3 and comes before a
  // centre at 5 with radius 1, which counts as 4.
  const auto bodyDistance = [&](const ZoneUnit* u) {
    return CMath::getDistance(x1, y1, u->X(), u->Y()) - u->BodyHitSize();
  };
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const ZoneUnit* a, const ZoneUnit* b) { return bodyDistance(a) < bodyDistance(b); });
  const ZoneUnit* nearest = sorted.front();
  // The ray ends at the centre of that body, not at its edge. A wide body can be touched with its
  // centre beyond the ray's end, hence the cap.
  mDisplayDistance = std::min(CMath::getDistance(x1, y1, nearest->X(), nearest->Y()), mDistanceLimit);
}

void ZoneSpell::UpdateLineLength() {
  if (mInfo->BodyShape == Shape::LineToStart) {
    mDisplayDistance =
        std::min(CMath::getDistance(mLocalPos.x, mLocalPos.y, mStartPos.x, mStartPos.y), mDistanceLimit);
    // Also set here, because under ForceByServer UpdateClientMotion, which turns line shapes as
    // well, does not run.
    Direction(CommonLang::MathAtan2F(mStartPos.y - mLocalPos.y, mStartPos.x - mLocalPos.x));
    return;
  }
  if (const Ref<ZoneUnit> target = Target()) {
    mDisplayDistance =
        std::min(CMath::getDistance(mLocalPos.x, mLocalPos.y, target->X(), target->Y()), mDistanceLimit);
    Direction(CommonLang::MathAtan2F(target->Y() - mLocalPos.y, target->X() - mLocalPos.x));
    return;
  }
  // With the target gone the line has no far end, so it collapses to nothing; the facing is kept.
  mDisplayDistance = 0.0f;
}

void ZoneSpell::UpdateKeyFrames(int32_t intervalMS) {
  const SpellTemplate& t = *mInfo;
  // These motions and the two line shapes below show no hit effects while they fly, and their key
  // frames are left in the list.
  switch (t.MType) {
    case MotionType::Missile:
    case MotionType::Cannon:
    case MotionType::SeekerMissile:
    case MotionType::Chain:
      return;
    default:
      break;
  }
  if (t.BodyShape == Shape::LineToTarget || t.BodyShape == Shape::LineToStart) return;
  if (mKeyFrames == nullptr || mKeyFrames->Count() == 0) return;
  mKeyFrames->PopKeyFrames(mPassTimeMS, nullptr);
  // The timer's Update has to stand first: the conditions after it would otherwise short-circuit
  // it, and its time would not advance.
  if (mHitIntervalTicker->Update(intervalMS) && t.HitIntervalMS != 0 && !t.HitOnExplosion) {
    const auto& frame = mHitIntervalTicker->Tag;
    if (frame != nullptr) DispatchEffects(frame->Effects, ObjectID());
  }
}

// ---- client-driven motion ----

void ZoneSpell::BindTo(float x, float y, float direction) {
  // The facing comes first because the orbit is laid out along it: a carrier at (5, 5), direction
  // 0 and orbit distance 2 put the spell at (7, 5). When the carrier's direction is not taken
  // over, the turn at the end of UpdateClientMotion makes the spell circle.
  if (mInfo->IsBindingDirection) Direction(direction);
  if (mInfo->IsBindingOrbit) {
    MathVector::movePolar(x, y, Direction(), mInfo->OrbitDistance);
  }
  mLocalPos = CommonLang::TVector2(x, y);
}

void ZoneSpell::CloseIn(float step) {
  // Used when the carrier is gone: halves the gap to the reported position each frame and lands
  // once it is smaller than step. A gap of 8 with step 1 shrinks to 4, 2, 1 and 0.5, then closes.
  const float d = CMath::getDistance(mLocalPos.x, mLocalPos.y, mPos.x, mPos.y);
  if (d < step) {
    mLocalPos = mPos;
  } else {
    MathVector::moveTo(mLocalPos.x, mLocalPos.y, mPos.x, mPos.y, d / 2.0f);
  }
}

void ZoneSpell::UpdateClientMotion(int32_t intervalMS) {
  const SpellTemplate& t = *mInfo;
  const float step = Step(mSpeed, intervalMS);
  const Ref<ZoneUnit> target = Target();
  switch (t.MType) {
    case MotionType::Immovability:
    case MotionType::AOE:
      // These spells do not move by themselves, so the display simply takes over the position last
      // reported.
      mLocalPos = mPos;
      break;
    case MotionType::Straight:
    case MotionType::Cannon:
    case MotionType::Yoyo:
      // Flies along the start direction, not the current facing, so a spell that spins through
      // RotateSpeedSEC keeps a straight path.
      MathVector::movePolar(mLocalPos.x, mLocalPos.y, mStartDirection, step);
      break;
    case MotionType::Missile:
      if (target == nullptr) {
        MathVector::movePolar(mLocalPos.x, mLocalPos.y, mStartDirection, step);
      } else if (t.RotateSpeedSEC == 0.0f) {
        Direction(CommonLang::MathAtan2F(target->Y() - mLocalPos.y, target->X() - mLocalPos.x));
      }
      break;
    case MotionType::Binding:
    case MotionType::AOE_Binding:
      if (const Ref<ZoneObject> sender = Sender()) {
        BindTo(sender->X(), sender->Y(), sender->Direction());
      } else {
        CloseIn(step);
      }
      break;
    case MotionType::BindingTarget:
    case MotionType::AOE_BindingTarget:
      if (target != nullptr) {
        BindTo(target->X(), target->Y(), target->Direction());
      } else {
        CloseIn(step);
      }
      break;
    case MotionType::SeekerMissile:
      if (target == nullptr) {
        MathVector::movePolar(mLocalPos.x, mLocalPos.y, mStartDirection, step);
      } else if (t.SeekingTurningAngleSEC == 0.0f) {
        // The facing is taken before the move: a step that lands on the target would leave no
        // distance to take an angle from.
        Direction(CommonLang::MathAtan2F(target->Y() - mLocalPos.y, target->X() - mLocalPos.x));
        MathVector::moveTo(mLocalPos.x, mLocalPos.y, target->X(), target->Y(), step);
      } else {
        // The helper gets a plain variable for the direction, and the result then goes through the
        // Direction setter, which is virtual, so a subclass sees the turn.
        float d = Direction();
        CommonAI::Zone::Helper::MoveHelper::MoveToTargetTunning(mLocalPos.x, mLocalPos.y, d, target->X(),
                                                               target->Y(), mSpeed, t.SeekingTurningAngleSEC,
                                                               intervalMS);
        Direction(d);
      }
      break;
    case MotionType::Chain: {
      const Ref<ZoneObject> sender = Sender();
      // A chain needs both ends. If either is missing or out of play, it stays where it was last
      // drawn.
      if (sender != nullptr && sender->IsEnable() && target != nullptr && target->IsActive()) {
        mLocalPos = CommonLang::TVector2(sender->X(), sender->Y());
        Direction(CommonLang::MathAtan2F(target->Y() - mLocalPos.y, target->X() - mLocalPos.x));
      }
      break;
    }
    default:
      break;
  }

  // Line shapes face their other end, overriding any facing set above. Other shapes may spin,
  // except a SeekerMissile, whose facing is its steering and must not be turned a second time.
  if (t.BodyShape == Shape::LineToStart) {
    Direction(CommonLang::MathAtan2F(mStartPos.y - mLocalPos.y, mStartPos.x - mLocalPos.x));
  } else if (t.BodyShape == Shape::LineToTarget) {
    if (target != nullptr) Direction(CommonLang::MathAtan2F(target->Y() - mLocalPos.y, target->X() - mLocalPos.x));
  } else if (t.RotateSpeedSEC != 0.0f && t.MType != MotionType::SeekerMissile) {
    // A turning speed of 2 radians per second over 50 ms adds 0.1.
    Direction(Direction() + Step(t.RotateSpeedSEC, intervalMS));
  }
}

}  // namespace CommonAIClient
