/*
 * Runs a stage map's two components: InitMap adds them, Update or UpdateAsync steps them, and
 * InvokeRecvEvent offers them each event. Until InitMap has run, the pointers are null and a step
 * does nothing. Both forms of the step move the units before they advance the count-downs.
 */
#include "map/stage_base_logic.h"

#include <exception>
#include <utility>

#include "game_utils/fun.h"
#include "map/map_count_down_comp.h"
#include "map/map_logic_events.h"
#include "map/map_moveabler_comp.h"

using Platform::Engine::Routine;

void StageBaseLogic::InitMap(std::shared_ptr<MapBasicData> basicData) {
  AMapBaseLogic::InitMap(std::move(basicData));
  moveablerComp = AddComponent<MapMoveablerComp>();
  countDownComp = AddComponent<MapCountDownComp>();
}

void StageBaseLogic::Update(int64_t time) {
  if (moveablerComp == nullptr || countDownComp == nullptr) return;
  if (isOuter) {
    moveablerComp->OuterMap();
    return;
  }
  moveablerComp->Update(time);
  countDownComp->Update(time);
}

Routine StageBaseLogic::UpdateAsync(int64_t time) {
  if (moveablerComp == nullptr || countDownComp == nullptr) co_return;
  co_await moveablerComp->UpdateAsync(time);
  countDownComp->Update(time);
}

void StageBaseLogic::InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) {
  // A component that returns true has claimed the event, so the later takers, the custom hook
  // included, never see it.
  if (moveablerComp != nullptr && moveablerComp->TakeEvent(recvEvent)) return;
  if (countDownComp != nullptr && countDownComp->TakeEvent(recvEvent)) return;
  TakeM2BEventAs<M2BCustomEvent>(recvEvent, [this](std::shared_ptr<M2BCustomEvent> evt) {
    const HandlerInvokeRecvCustomEvent handler =
        InvokeRecvCustomEventHandler;  // the hook may replace itself
    if (!handler) return;
    // Only exceptions derived from std::exception are caught and logged; other thrown types leave
    // this lambda.
    try {
      handler(std::move(evt));
    } catch (const std::exception& e) {
      Fun::LogErr("StageBaseLogic InvokeRecvCustomEventHandler:", e.what());
    }
  });
}
