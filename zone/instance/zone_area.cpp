#include "zone/instance/zone_area.h"

#include "zone/instance/instance_zone.h"
#include "zone/space/manhattan_map_area_generator.h"
#include "zone/space/zone_map_node.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

bool ZoneArea::OnceEvent::IsDone() const {
  if (done) return true;
  const Ref<InstanceUnit> u = unit.lock();
  return u == nullptr || !u->Enable();
}

ZoneArea::ZoneArea(InstanceZone& zone, const ZoneEditor::AreaData& data)
    : InstanceFlag(zone, data), W(data.W), H(data.H) {}

void ZoneArea::BindMapBlock() {
  const auto& finder = Parent().PathFinder();
  const auto& generator = Parent().TerrainAreaGenerator();
  if (finder == nullptr || generator == nullptr) return;
  Helper::AstarManhattan::MMapNode* under = finder->GetMapNodeByPos(X(), Y());
  if (under == nullptr) return;
  mCurrentMapNodeValue = under->Value();
  auto cells = generator->GetContinuousMapNode(X(), Y(), W / 2, H / 2);
  if (cells == nullptr) return;
  const Ref<ZoneArea> self = CommonLang::RefOf(this);
  for (const auto& index : cells->Nodes()) {
    auto* node = dynamic_cast<Helper::ZoneMapNode*>(finder->GetMapNode(index.BX, index.BY));
    if (node != nullptr) node->SetServerArea(self);
  }
}

void ZoneArea::do_onUnitEnter(InstanceZoneObject& obj) {
  auto* unit = dynamic_cast<InstanceUnit*>(&obj);
  if (unit == nullptr) return;
  mOnUnitEnter.Invoke(*this, *unit);
  runOnce(mEnterOnceList, *this, *unit);
}

void ZoneArea::do_onUnitLeave(InstanceZoneObject& obj) {
  auto* unit = dynamic_cast<InstanceUnit*>(&obj);
  if (unit == nullptr) return;
  mOnUnitLeave.Invoke(*this, *unit);
  runOnce(mLeaveOnceList, *this, *unit);
}

CommonLang::TVector2 ZoneArea::getRandomPos(CommonLang::Random&) { return {X(), Y()}; }

void ZoneArea::clearEvents() {
  InstanceFlag::clearEvents();
  mEnterOnceList.Clear();
  mLeaveOnceList.Clear();
  mOnUnitEnter.Clear();
  mOnUnitLeave.Clear();
}

void ZoneArea::ListenUnitEnterOnce(InstanceUnit& unit, UnitHandler handler) {
  mEnterOnceList.Add(OnceEvent{CommonLang::RefOf(&unit), std::move(handler), nullptr, false});
}

void ZoneArea::ListenUnitLeaveOnce(InstanceUnit& unit, UnitHandler handler) {
  mLeaveOnceList.Add(OnceEvent{CommonLang::RefOf(&unit), nullptr, std::move(handler), false});
}

void ZoneArea::runOnce(OnceInvokeList& list, ZoneArea& area, InstanceUnit& unit) {
  list.Invoke([&](OnceEvent& e) {
    if (e.done || e.unit.lock().get() != &unit) return;
    UnitHandler enter = std::move(e.enter_handler), leave = std::move(e.leave_handler);
    e.enter_handler = nullptr;
    e.leave_handler = nullptr;
    e.done = true;
    if (enter) enter(area, unit);
    if (leave) leave(area, unit);
  });
}

}  // namespace CommonAI::Zone::Instance
