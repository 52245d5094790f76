#pragma once

// ViewTrigger: the sensor that tells its owner which zone objects are in a
// shape around a point. The owner calls onLookUpdate once per zone update
// with its position. Leaving is tested on every update; entering only when
// the check interval (AI_VIEW_TRIGGER_CHECK_TIME_MS) comes due, so the
// near-object search runs a few times a second. The listener selects which
// objects may be seen at all and hears every enter and leave.
//
// The viewed list keeps the order of entering. It holds its objects, so a
// viewed object that leaves the zone stays valid until the next update
// reports it as leaving.
//
// Determinism: enters of one check follow the zone's near-object order;
// leaves and disable reports go from the last entered to the first.
// Threading: none; owned by its owner on the zone's thread.

#include <cstdint>
#include <functional>

#include "base/lang/list.h"
#include "base/math/random.h"
#include "base/time/time_interval.h"
#include "zone/instance/ability.h"

namespace CommonAI::Zone::Instance {

class ViewTrigger : public Ability {
 public:
  class ViewTriggerListener {
   public:
    virtual ~ViewTriggerListener() = default;
    virtual void onObjectEnterView(ViewTrigger& src, InstanceZoneObject& obj) = 0;
    virtual void onObjectLeaveView(ViewTrigger& src, InstanceZoneObject& obj) = 0;
    // Whether `src` may see `obj` at all.
    virtual bool select(ViewTrigger& src, InstanceZoneObject& obj) = 0;
  };
  using ObjectList = CommonLang::List<CommonLang::Ref<InstanceZoneObject>>;
  using NearAction = std::function<void(InstanceZoneObject& o)>;

  ~ViewTrigger() override;

  bool Enable() const noexcept { return mEnable; }
  // Only stores the flag; the next onLookUpdate acts on it.
  void Enable(bool value) noexcept { mEnable = value; }
  const ObjectList& InViewed() const noexcept { return mViewd; }

  // Not owned; the listener outlives the trigger or clears it. Without
  // one the trigger selects nothing.
  void setListener(ViewTriggerListener* listener) noexcept { mViewListener = listener; }

  // The owner's per-update call with its position.
  virtual void onLookUpdate(float x, float y);
  // Marks `obj` as viewed without a test and without an enter report.
  void addViewed(InstanceZoneObject& obj);
  // One viewed object drawn by `random` (one draw), or null without a
  // draw when none is viewed.
  InstanceZoneObject* getRandomViewed(CommonLang::Random& random) const;
  // A shuffled copy of the viewed list.
  CommonLang::Ref<ObjectList> getRandomViewedList(CommonLang::Random& random) const;
  // Appends the viewed objects to `ret` and shuffles all of `ret`.
  void getRandomViewedList(CommonLang::Random& random, ObjectList& ret) const;

  // Disables the trigger and empties the list without leave reports.
  void Dispose() override;

  virtual bool IsNearChanged(float x, float y) = 0;
  virtual bool TestInView(const InstanceZoneObject& o, float x, float y) = 0;
  virtual void ForEachNearObjects(float x, float y, const NearAction& action) = 0;

 protected:
  explicit ViewTrigger(InstanceZone& zone);

  // The leave pass on every update; the enter pass when `check` is set.
  virtual void check(float x, float y, bool check);
  void onObjectEnterView(InstanceZoneObject& o);
  void onObjectLeaveView(InstanceZoneObject& o);

 private:
  bool selects(InstanceZoneObject& o);

  bool mEnable = true;
  ViewTriggerListener* mViewListener = nullptr;
  ObjectList mViewd;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> mCheckRate;
};

// Sees nothing and never reports.
class ViewTriggerBlind : public ViewTrigger {
 public:
  explicit ViewTriggerBlind(InstanceZone& zone) : ViewTrigger(zone) {}
  void onLookUpdate(float, float) override {}
  bool IsNearChanged(float, float) override { return false; }
  bool TestInView(const InstanceZoneObject&, float, float) override { return false; }
  void ForEachNearObjects(float, float, const NearAction&) override {}
};

// Objects whose position lies within the look range of the point.
class ViewTriggerRoundCenter : public ViewTrigger {
 public:
  ViewTriggerRoundCenter(InstanceZone& zone, float r) : ViewTrigger(zone), mLookRange(r) {}
  float LookRange() const noexcept { return mLookRange; }
  bool IsNearChanged(float x, float y) override;
  bool TestInView(const InstanceZoneObject& o, float x, float y) override;
  void ForEachNearObjects(float x, float y, const NearAction& action) override;

 protected:
  float mLookRange;
};

// Objects whose block body touches the circle.
class ViewTriggerRoundBody : public ViewTrigger {
 public:
  ViewTriggerRoundBody(InstanceZone& zone, float r) : ViewTrigger(zone), mLookRange(r) {}
  float LookRange() const noexcept { return mLookRange; }
  void SetLookRange(float r) noexcept { mLookRange = r; }
  bool IsNearChanged(float x, float y) override;
  bool TestInView(const InstanceZoneObject& o, float x, float y) override;
  void ForEachNearObjects(float x, float y, const NearAction& action) override;

 protected:
  float mLookRange;
};

// Objects whose position lies in the w by h rectangle centred on the
// point of the last check.
class ViewTriggerRectCenter : public ViewTrigger {
 public:
  ViewTriggerRectCenter(InstanceZone& zone, float w, float h)
      : ViewTrigger(zone), mSizeW(w), mSizeH(h) {}
  bool IsNearChanged(float x, float y) override;
  bool TestInView(const InstanceZoneObject& o, float x, float y) override;
  void ForEachNearObjects(float x, float y, const NearAction& action) override;

 protected:
  void check(float x, float y, bool check) override;

  float mSizeW, mSizeH;
  float sx = 0, sy = 0, dx = 0, dy = 0;
};

// Objects whose position lies in the fan around Direction; `angle` is the
// half-opening.
class ViewTriggerFanCenter : public ViewTrigger {
 public:
  ViewTriggerFanCenter(InstanceZone& zone, float range, float angle)
      : ViewTrigger(zone), mLookRange(range), mAngleRange(angle) {}
  float Direction() const noexcept { return mDirection; }
  void Direction(float value) noexcept { mDirection = value; }
  void SetLookRange(float r) noexcept { mLookRange = r; }
  float StartAngle() const noexcept { return startAngle; }
  float EndAngle() const noexcept { return endAngle; }
  bool IsNearChanged(float x, float y) override;
  bool TestInView(const InstanceZoneObject& o, float x, float y) override;
  void ForEachNearObjects(float x, float y, const NearAction& action) override;

 protected:
  void check(float x, float y, bool check) override;

  float mLookRange, mAngleRange;
  float mDirection = 0;
  float startAngle = 0, endAngle = 0;
};

// Objects whose block body touches the fan around Direction; `angle` is
// the whole opening.
class ViewTriggerFanBody : public ViewTriggerFanCenter {
 public:
  ViewTriggerFanBody(InstanceZone& zone, float range, float angle)
      : ViewTriggerFanCenter(zone, range, angle) {}
  bool TestInView(const InstanceZoneObject& o, float x, float y) override;

 protected:
  void check(float x, float y, bool check) override;
};

}  // namespace CommonAI::Zone::Instance
