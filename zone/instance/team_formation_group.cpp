/*
 * Holds the slots of a wave as a list that is filled with AddPos, arranged by ResetPos and emptied
 * from the end by PopPos. ResetPos centres the formation on the region and then corrects slots
 * that fall outside, so positions should be taken after it has run.
 */
#include "zone/instance/team_formation_group.h"

#include "base/math/t_vector2.h"
#include "base/math/vector_group_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using CommonLang::VectorGroupHelper;

// Just the position is corrected; the slot keeps its direction.
void TeamFormationGroup::TeamMember::SetToExpect(const ZoneRegion& region) {
  region.keepInRegion(expect_x, expect_y);
}

TeamFormationGroup::TeamFormationGroup(Ref<TeamFormation> team, ZoneRegion& region)
    : mData(std::move(team)), mRegion(&region) {}

InstanceZone& TeamFormationGroup::Zone() const { return mRegion->Parent(); }

void TeamFormationGroup::AddPos(float x, float y, float direction) {
  mObjects.Add(CommonLang::New<TeamMember>(x, y, direction));
}

Ref<TeamFormationGroup::TeamMember> TeamFormationGroup::PopPos() {
  if (mObjects.Count() == 0) return nullptr;
  Ref<TeamMember> last = mObjects[mObjects.Count() - 1];
  mObjects.RemoveAt(mObjects.Count() - 1);
  return last;
}

void TeamFormationGroup::ResetPos() {
  const CommonLang::TVector2 center(mRegion->X(), mRegion->Y());
  // Bare pointers for the layout helpers; mObjects keeps the slots alive and must not change
  // during the call.
  std::vector<TeamMember*> slots;
  for (const Ref<TeamMember>& m : mObjects) slots.push_back(m.get());
  const float spacing = mData->SpacingSize;
  switch (mData->TFormation) {
    case TeamFormation::Formation::Square:
      VectorGroupHelper::DistributeSpacingSizeSquare(center, slots, spacing);
      break;
    case TeamFormation::Formation::Round:
      VectorGroupHelper::DistributeSpacingSizeRound(center, slots, spacing);
      break;
    case TeamFormation::Formation::Cycle:
      VectorGroupHelper::DistributeSpacingSizeCycle(center, slots, spacing);
      break;
    case TeamFormation::Formation::Beehive:
      VectorGroupHelper::DistributeSpacingSizeBeehive(center, slots, spacing);
      break;
    // A formation without a case above is scattered at random, the one branch that draws from the
    // zone's generator.
    default:
      VectorGroupHelper::DistributeSpacingSizeRandom(center, slots, spacing, *Zone().RandomN());
      break;
  }
  for (int32_t i = mObjects.Count() - 1; i >= 0; --i) mObjects[i]->SetToExpect(*mRegion);
}

}  // namespace CommonAI::Zone::Instance
