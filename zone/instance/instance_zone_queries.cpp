// The zone's object grid forwards and its near-object lists.

#include <vector>

#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using Helper::SpaceDivision;

// Answers questions about the zone's object grid and collects the objects near a point or inside a
// rectangle. The grid calls go straight to mSpaceDiv, which may be null: counts are then 0, cells
// null or an empty vector, and nearness counts as changed. The list calls come in pairs, where one
// form appends to the caller's list and the other allocates a list and hands it to the first.
int32_t InstanceZone::SpaceXCount() const {
  return mSpaceDiv != nullptr ? mSpaceDiv->SpaceXCount() : 0;
}

int32_t InstanceZone::SpaceYCount() const {
  return mSpaceDiv != nullptr ? mSpaceDiv->SpaceYCount() : 0;
}

SpaceDivision::SpaceCellNode* InstanceZone::GetSpaceCellNode(float x, float y) const {
  return mSpaceDiv != nullptr ? mSpaceDiv->GetSpaceCellNode(x, y) : nullptr;
}

SpaceDivision::SpaceCellNode* InstanceZone::GetSpaceCellNodeByBlock(int32_t bx, int32_t by) const {
  return mSpaceDiv != nullptr ? mSpaceDiv->GetSpaceCellNodeByBlock(bx, by) : nullptr;
}

std::vector<SpaceDivision::SpaceCellNode*> InstanceZone::ListSpaceCellNodes() const {
  if (mSpaceDiv == nullptr) return {};
  return mSpaceDiv->ListSpaceCellNodes();
}

// Without a grid nothing can show that the surroundings stayed the same, so the answer is true and
// the caller does its near work again.
bool InstanceZone::IsNearChanged(float x, float y) const {
  return mSpaceDiv == nullptr || mSpaceDiv->IsNearChanged(x, y);
}

bool InstanceZone::IsNearChanged(float x, float y, float r) const {
  return mSpaceDiv == nullptr || mSpaceDiv->IsNearChanged(x, y, r);
}

bool InstanceZone::IsNearChanged(float x1, float y1, float x2, float y2) const {
  return mSpaceDiv == nullptr || mSpaceDiv->IsNearChanged(x1, y1, x2, y2);
}

// The grid's visitors walk exactly the cells the lists are defined over,
// in their order; without a grid they fall back like every near visit.

void InstanceZone::getNearObjects(float x, float y, List<InstanceZoneObject*>& list) {
  // Adds without clearing, so objects already in the list stay and a reused list has to be emptied
  // by the caller.
  ForEachNearObjects<InstanceZoneObject>(x, y,
                                         [&list](InstanceZoneObject* o, bool&) { list.Add(o); });
}

// No distance test is made here. Code that needs an exact circle checks each object itself, as the
// sync calls do with Object_Pos_IncludeInRound.
void InstanceZone::getNearObjects(float x, float y, float r, List<InstanceZoneObject*>& list) {
  ForEachNearObjects<InstanceZoneObject>(x, y, r,
                                         [&list](InstanceZoneObject* o, bool&) { list.Add(o); });
}

void InstanceZone::getNearObjectsRect(float x1, float y1, float x2, float y2,
                                      List<InstanceZoneObject*>& list) {
  ForEachNearObjectsRect<InstanceZoneObject>(
      x1, y1, x2, y2, [&list](InstanceZoneObject* o, bool&) { list.Add(o); });
}

Ref<List<InstanceZoneObject*>> InstanceZone::getNearObjects(float x, float y) {
  auto list = New<List<InstanceZoneObject*>>(getNearObjectsCapacity(x, y));
  getNearObjects(x, y, *list);
  return list;
}

Ref<List<InstanceZoneObject*>> InstanceZone::getNearObjects(float x, float y, float r) {
  // The capacity depends on the point alone; r plays no part in it.
  auto list = New<List<InstanceZoneObject*>>(getNearObjectsCapacity(x, y));
  getNearObjects(x, y, r, *list);
  return list;
}

Ref<List<InstanceZoneObject*>> InstanceZone::getNearObjectsRect(float x1, float y1, float x2,
                                                                float y2) {
  // Finding nothing gives an empty list, not null.
  auto list = New<List<InstanceZoneObject*>>();
  getNearObjectsRect(x1, y1, x2, y2, *list);
  return list;
}

}  // namespace CommonAI::Zone::Instance
