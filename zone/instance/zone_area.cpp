/*
 * Ties terrain cells to an area and passes unit crossings on to handlers. BindMapBlock does the
 * first part by writing the area into the map nodes; do_onUnitEnter and do_onUnitLeave do the
 * second, raising the lasting handlers before the one-shot entries. clearEvents drops both kinds
 * together with the base's handlers.
 */
#include "zone/instance/zone_area.h"

#include "zone/instance/instance_zone.h"
#include "zone/space/manhattan_map_area_generator.h"
#include "zone/space/zone_map_node.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

ZoneArea::ZoneArea(InstanceZone& zone, const ZoneEditor::AreaData& data)
    : InstanceFlag(zone, data), W(data.W), H(data.H) {}

void ZoneArea::BindMapBlock() {
  const auto& finder = Parent().PathFinder();
  const auto& generator = Parent().TerrainAreaGenerator();
  if (finder == nullptr || generator == nullptr) return;
  Helper::AstarManhattan::MMapNode* under = finder->GetMapNodeByPos(X(), Y());
  if (under == nullptr) return;
  // Stored before the cells are collected, so the value is kept even when no connected cells come
  // back.
  mCurrentMapNodeValue = under->Value();
  // The box is passed as half sizes: a W of 20 reaches 10 to each side of the position.
  auto cells = generator->GetContinuousMapNode(X(), Y(), W / 2, H / 2);
  if (cells == nullptr) return;
  const Ref<ZoneArea> self = CommonLang::RefOf(this);
  for (const auto& index : cells->Nodes()) {
    auto* node = dynamic_cast<Helper::ZoneMapNode*>(finder->GetMapNode(index.BX, index.BY));
    // A cell whose node is not a ZoneMapNode casts to null and stays unbound.
    if (node != nullptr) node->SetServerArea(self);
  }
}

void ZoneArea::do_onUnitEnter(InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  mOnUnitEnter.Invoke(*this, *unit);
  mEnterOnceList.Run(*this, *unit);
}

void ZoneArea::do_onUnitLeave(InstanceZoneObject& obj) {
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  mOnUnitLeave.Invoke(*this, *unit);
  mLeaveOnceList.Run(*this, *unit);
}

// Draws nothing, so a call leaves the random sequence where it was.
CommonLang::TVector2 ZoneArea::getRandomPos(CommonLang::Random&) { return {X(), Y()}; }

void ZoneArea::clearEvents() {
  InstanceFlag::clearEvents();
  mEnterOnceList.Clear();
  mLeaveOnceList.Clear();
  mOnUnitEnter.Clear();
  mOnUnitLeave.Clear();
}

void ZoneArea::ListenUnitEnterOnce(InstanceUnit& unit, UnitHandler handler) {
  mEnterOnceList.Listen(unit, std::move(handler));
}

void ZoneArea::ListenUnitLeaveOnce(InstanceUnit& unit, UnitHandler handler) {
  mLeaveOnceList.Listen(unit, std::move(handler));
}


}  // namespace CommonAI::Zone::Instance
