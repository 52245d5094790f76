/*
 * Files the home's reward events by id and gives each newly filed one a job in the worker
 * component. Status pushes enter through ChangeEventment, which either removes an expired event or
 * converts and files a new one. Removal and completion look up the event's worker order and pass
 * it to the home's handler. Merchant visits are built here but go straight to the workers, so
 * Reset does not touch them.
 */
#include "home/home_eventment_comp.h"

#include "account/home_event_helper.h"
#include "account/ports/home_reward_eventment.h"
#include "config/config_enums.h"
#include "game_utils/time_helper.h"
#include "home/home_construction_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "home/travel_merchant_eventment.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/ui_tools.h"

HomeEventmentComp::HomeEventmentComp(BaseMap& map) : MapComponent(map), playerHome(dynamic_cast<PlayerHome*>(&map)) {
  // The cast gives null on a map that is not a PlayerHome. Methods that go to the workers need
  // playerHome set.
  isValid = playerHome != nullptr;
  needUpdate = false;
}

HomeEventmentComp::EventRef HomeEventmentComp::GetRewardEventment(int64_t eventId) const {
  const EventRef* found = allRewardEvents.Find(eventId);
  return found != nullptr ? *found : nullptr;
}

void HomeEventmentComp::AppendRewardEventment(const EventRef& eventment) {
  if (eventment == nullptr) return;
  // The filed object stays and only takes the new start time, so a known id never gets a second
  // job.
  if (const EventRef* filed = allRewardEvents.Find(eventment->eventmentId)) {
    (*filed)->startMS = eventment->startMS;
    return;
  }
  // Filed before the job is handed out, so a lookup by id during dispatch already finds it.
  allRewardEvents.TryAdd(eventment->eventmentId, eventment);
  AppendEventmentUnit(eventment);
}

void HomeEventmentComp::AppendEventmentUnit(const EventRef& eventment) {
  playerHome->Worker()->DistributeEventmentJob(eventment, [](int64_t) {});
}

void HomeEventmentComp::RemoveRewardEventment(int64_t eventId) {
  // This copy keeps the event alive if the handler unfiles it, since workerUnitId is read
  // afterwards.
  const EventRef eventment = GetRewardEventment(eventId);
  if (eventment == nullptr) return;
  if (eventment->HasDispatchUnit()) {
    if (const auto order = playerHome->Worker()->GetRewardEvtOrder(eventId)) {
      if (playerHome->completeHomeEventment) playerHome->completeHomeEventment(order);
      RemoveEventmentUnit(eventment->workerUnitId);
    }
  }
  // The handler may have unfiled it already.
  allRewardEvents.Remove(eventId);
}

void HomeEventmentComp::CompleteRewardEventment(int64_t eventId) {
  const EventRef eventment = GetRewardEventment(eventId);
  if (eventment == nullptr) return;
  // Completed first, so the handler sees the event in its final state.
  eventment->CompleteEventment();
  const auto order = playerHome->Worker()->GetRewardEvtOrder(eventId);
  if (order != nullptr && playerHome->completeHomeEventment) playerHome->completeHomeEventment(order);
}

void HomeEventmentComp::ChangeEventment(const gamepb::HomeEvent& homeEvent) {
  if (TimeHelper::ServerTime() >= homeEvent.expiretime()) {
    RemoveRewardEventment(homeEvent.uid());
    return;
  }
  // A repeated push stops here, so it does not refresh the start time as AppendRewardEventment
  // would.
  if (allRewardEvents.ContainsKey(homeEvent.uid())) return;
  // The helper reads the clock again; an event expiring in between is null.
  if (const auto eventment = HomeEventHelper::ToHomeRewardEventment(homeEvent)) AppendRewardEventment(eventment);
}

void HomeEventmentComp::RemoveEventmentUnit(int64_t unitId) { playerHome->Worker()->RemoveWorkerUnit(unitId); }

std::shared_ptr<TravelMerchantEventment> HomeEventmentComp::AppendTravelMerchantEvt() {
  if (!UITools::CheckTravelMerchantCome()) return nullptr;
  HomeConstructionComp* construction = playerHome->Constrcution();
  if (construction == nullptr) return nullptr;
  const auto encounters = construction->GetBySub(static_cast<int32_t>(BuildingSubEnum::BS_Encounter));
  if (encounters == nullptr || encounters->empty()) return nullptr;
  auto eventment = std::make_shared<TravelMerchantEventment>();
  eventment->SetBindBuildingDE(encounters->front());
  eventment->SetAvatarCid(UITools::GetTravelMerchantAvatarCfgId());
  eventment->SetFinishTime(UITools::GetTravelMerchantFinishTime());
  playerHome->Worker()->DispatchTravelMerchant(eventment);
  return eventment;
}

void HomeEventmentComp::Reset() {
  // The ids are copied because each removal changes the map.
  const auto ids = allRewardEvents.Keys().ToList();
  for (const int64_t id : *ids) RemoveRewardEventment(id);
  // Drops whatever a handler filed during the loop.
  allRewardEvents.Clear();
}
