#pragma once

// ZoneArea: a stretch of connected terrain cells of one value that reports
// units moving in and out. BindMapBlock ties the cells to the area; the
// zone then knows each object's area from the cell under it and sends the
// leave and enter notices (InstanceZone::swapArea) to enabled areas.
//
// Threading: none; an area belongs to the thread that steps its zone.

#include <functional>

#include "base/containers/once_invoke_list.h"
#include "zone/editor/area_data.h"
#include "zone/instance/instance_flag.h"

namespace CommonAI::Zone::Instance {

class ZoneArea : public InstanceFlag {
 public:
  using UnitHandler = std::function<void(ZoneArea& area, InstanceUnit& unit)>;
  using UnitToken = HandlerList<UnitHandler>::Token;

  // One handler for one unit's next enter (or leave).
  struct OnceEvent {
    CommonLang::WeakRef<InstanceUnit> unit;
    UnitHandler enter_handler;
    UnitHandler leave_handler;
    bool done = false;
    // Done, or its unit is gone or no longer in the zone.
    bool IsDone() const;
  };
  using OnceInvokeList = CommonLang::OnceInvokeList<OnceEvent>;

  ZoneArea(InstanceZone& zone, const ZoneEditor::AreaData& data);
  ~ZoneArea() override = default;

  float Width() const noexcept { return W; }
  float Height() const noexcept { return H; }
  float RadiusSize() const override { return W / 2; }
  float Direction() const override { return 0.0f; }
  // The terrain value of the cell under the area's position.
  int32_t CurrentMapNodeValue() const noexcept { return mCurrentMapNodeValue; }
  void CurrentMapNodeValue(int32_t value) noexcept { mCurrentMapNodeValue = value; }

  // Binds to this area every cell of the terrain value under its position
  // that is connected to it inside the W by H box around it. Nothing
  // without a path finder or off the map.
  // REQUIRES: the area is held by a Ref.
  void BindMapBlock();

  // A unit entered (left) the area: raises the event, then runs the
  // one-shot list. Objects that are not units are ignored.
  virtual void do_onUnitEnter(InstanceZoneObject& obj);
  virtual void do_onUnitLeave(InstanceZoneObject& obj);

  // The area's position.
  CommonLang::TVector2 getRandomPos(CommonLang::Random& random) override;
  void clearEvents() override;

  UnitToken AddOnUnitEnter(UnitHandler h) { return mOnUnitEnter.Add(std::move(h)); }
  void RemoveOnUnitEnter(UnitToken t) { mOnUnitEnter.Remove(t); }
  UnitToken AddOnUnitLeave(UnitHandler h) { return mOnUnitLeave.Add(std::move(h)); }
  void RemoveOnUnitLeave(UnitToken t) { mOnUnitLeave.Remove(t); }
  // REQUIRES: `unit` is held by a Ref.
  void ListenUnitEnterOnce(InstanceUnit& unit, UnitHandler handler);
  void ListenUnitLeaveOnce(InstanceUnit& unit, UnitHandler handler);

 private:
  static void runOnce(OnceInvokeList& list, ZoneArea& area, InstanceUnit& unit);

  float W, H;
  int32_t mCurrentMapNodeValue = 0;
  HandlerList<UnitHandler> mOnUnitEnter;
  HandlerList<UnitHandler> mOnUnitLeave;
  OnceInvokeList mEnterOnceList;
  OnceInvokeList mLeaveOnceList;
};

}  // namespace CommonAI::Zone::Instance
