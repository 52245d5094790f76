/*
 * Applies shared order steps to a worker unit by driving its components, keeping no state between
 * calls. Idling and playing go through the unit's status component, while placing goes through its
 * location component. A unit lacking the component that a step depends on is left as it is, so an
 * order can call these without checking first.
 */
#include "home/figure_order_tools.h"

#include "config/config_records.h"
#include "home/home_building_de.h"
#include "home/home_worker_unit.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_do_action.h"
#include "map/unit_status_idle.h"

void FigureOrderTools::ToIdle(HomeWorkerUnit& unit) {
  if (UnitStatusComp* status = unit.Status())
    status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
}

void FigureOrderTools::PlaceOnWorkPosition(HomeWorkerUnit& unit, const HomeBuildingDE& building,
                                           const RelatedPositionStruct& position) {
  WorkerUnitLocationComp* location = unit.WorkerLocation();
  if (location == nullptr) return;
  const int32_t logic =
      building.GetLogicByInsideConfigGrid(position.GridIndex, position.SubGridIndex);
  // An unresolved cell returns before anything is written, so the unit keeps both its place and
  // its facing.
  if (logic < 0) return;
  // An Offset_X of 2500 becomes 0.25. The z part stays 0 because Offset_Z carries the facing, not
  // a depth.
  const Platform::Engine::Vector3 offset{static_cast<float>(position.Offset_X) / 10000.0f,
                                         static_cast<float>(position.Offset_Y) / 10000.0f, 0.0f};
  location->SetLogicGridIndexByOffset(logic, offset);
  location->SetForce(position.Offset_Z == -1 ? MapBasicData::ForceEnum::ForceLeft
                                             : MapBasicData::ForceEnum::ForceRight);
}

void FigureOrderTools::PlayDoAction(HomeWorkerUnit& unit, const std::string& animation, bool isLoop,
                                    int32_t actionMS, const std::function<void(int64_t)>& trigger,
                                    bool keepTrigger) {
  UnitStatusComp* statusComp = unit.Status();
  if (statusComp == nullptr) return;
  std::shared_ptr<UnitStatusDoAction> made;
  auto* action = dynamic_cast<UnitStatusDoAction*>(statusComp->GetUnitStatus());
  if (action == nullptr) {
    made = std::make_shared<UnitStatusDoAction>(*statusComp);
    action = made.get();
  }
  action->ActionName = animation;
  action->IsLoop = isLoop;
  action->ActionMS = actionMS;
  action->StopMS = 0;
  // Assigning TriggerAction from inside itself would destroy the closure still running, hence
  // keepTrigger. An empty trigger is filled either way.
  if (!keepTrigger || !action->TriggerAction) action->TriggerAction = trigger;
  if (UnitAvatarComp* avatar = unit.Avatar()) avatar->SetPlayStatus(UnitStatusEnum::DoAction);
  if (WorkerUnitInfoComp* info = unit.UnitInfoComp()) info->SetCurrentAct(animation);
  if (const WorkerUnitOperateComp* operate = unit.WorkerOperate()) operate->CallAct(animation);
  // Only a new status is handed over, and only after its fields are set, so the status machine
  // does not receive a half-filled action.
  if (made != nullptr) statusComp->ChangeStatus(made);
}
