#pragma once

// TeamFormationGroup: the slots of one spawn wave laid out in a formation
// around its region, each kept inside the region.
//
// Threading: none; used by its spawn trigger on the zone's thread.

#include "base/lang/list.h"
#include "base/math/i_vector2.h"
#include "zone/data/team_formation.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class ZoneRegion;

class TeamFormationGroup : public CommonLang::Object {
 public:
  // One slot: where a spawned object is expected to stand and face.
  class TeamMember : public CommonLang::Object,
                     public CommonLang::IVector2,
                     public CommonLang::IPositionObject {
   public:
    TeamMember(float x, float y, float direction)
        : expect_x(x), expect_y(y), expect_direction(direction) {}
    float X() const override { return expect_x; }
    float Y() const override { return expect_y; }
    void SetX(float value) override { expect_x = value; }
    void SetY(float value) override { expect_y = value; }
    float Direction() const override { return expect_direction; }
    void Direction(float value) noexcept { expect_direction = value; }
    float RadiusSize() const override { return 1.0f; }
    // Keeps the slot inside `region`.
    void SetToExpect(const ZoneRegion& region);

    float expect_x, expect_y, expect_direction;
  };

  // REQUIRES: `region` outlives the group.
  TeamFormationGroup(CommonLang::Ref<TeamFormation> team, ZoneRegion& region);

  const TeamFormation& Data() const noexcept { return *mData; }
  TeamFormation::Formation TFormation() const noexcept { return mData->TFormation; }
  InstanceZone& Zone() const;
  int32_t Count() const noexcept { return mObjects.Count(); }

  void AddPos(float x, float y, float direction);
  // Takes the last slot off the group; null when there is none.
  CommonLang::Ref<TeamMember> PopPos();
  void Clear() { mObjects.Clear(); }
  // Lays the slots out by the formation, then keeps each inside the
  // region (from the last to the first).
  void ResetPos();

 private:
  CommonLang::Ref<TeamFormation> mData;
  ZoneRegion* mRegion;
  CommonLang::List<CommonLang::Ref<TeamMember>> mObjects;
};

}  // namespace CommonAI::Zone::Instance
