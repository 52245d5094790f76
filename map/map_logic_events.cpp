/*
 * Fills, blanks and recycles the events that pass between a logic map and its scene map. Set loads
 * an event with its values, and Reset blanks it before it waits in a pool for the next user. Some
 * events hold pooled objects themselves, a path list or count-down entries, and must hand those
 * back when they are reset. PutB2MEvent does the last step for unit movement events, picking the
 * pool by the event's key.
 */
#include "map/map_logic_events.h"

#include <utility>

void MapB2MUnitStepEvent::Set(int64_t unitId, int32_t currentPoint, int32_t nextPoint,
                              ForceEnum moveForce) noexcept {
  this->unitId = unitId;
  this->currentPoint = currentPoint;
  this->nextPoint = nextPoint;
  this->moveForce = moveForce;
}

void MapB2MUnitStepEvent::Reset() noexcept {
  unitId = -1;
  currentPoint = -1;
  nextPoint = -1;
}

void B2MUnitMoveToFinalEvent::Set(int64_t unitId, int32_t finalPoint) noexcept {
  this->unitId = unitId;
  this->finalPoint = finalPoint;
}

void B2MUnitMoveToFinalEvent::Reset() noexcept {
  unitId = -1;
  finalPoint = -1;
}

void M2BSetUnitMovePathEvent::Set(int64_t unitId, ListInt movePath, int32_t startPoint,
                                  int32_t speedMS, bool sameLength) {
  // The event holds its path until it is replaced or reset. The same list passed in again is kept,
  // since putting it back would let the pool lend out a path still in use.
  if (this->movePath != nullptr && this->movePath != movePath)
    ListIntPool::Instance().Put(std::move(this->movePath));
  this->unitId = unitId;
  this->movePath = std::move(movePath);
  this->startPoint = startPoint;
  this->speedMS = speedMS;
  this->sameLength = sameLength;
}

void M2BSetUnitMovePathEvent::Reset() {
  // The field is nulled after the return, so a second Reset cannot give the same list back twice.
  if (movePath != nullptr) ListIntPool::Instance().Put(std::move(movePath));
  movePath = nullptr;
  unitId = -1;
  startPoint = -1;
  speedMS = 0;
}

void NotifyCD::Reset() noexcept {
  key = 0;
  progress = 0;
  ramainMS = 0;
}

namespace {

// Start and running entries share this path: the entry is borrowed from the pool and all three
// fields are overwritten, so nothing of its last use remains.
void LogicEventsAppendCD(std::vector<std::shared_ptr<NotifyCD>>& list, int32_t key, float progress,
                         int32_t remainMS) {
  std::shared_ptr<NotifyCD> entry = NotifyCD::Get();
  entry->key = key;
  entry->progress = progress;
  entry->ramainMS = remainMS;
  list.push_back(std::move(entry));
}

}  // namespace

// Like the other appends, this marks the notice as not empty; the count-down component sends no
// notice that is still empty at the end of its step.
void B2MCoundDownNotifyEvent::AppendStartCD(int32_t key, float progress, int32_t remainMS) {
  LogicEventsAppendCD(Starts, key, progress, remainMS);
  empty = false;
}

void B2MCoundDownNotifyEvent::AppendRunningCD(int32_t key, float progress, int32_t remainMS) {
  LogicEventsAppendCD(Runnings, key, progress, remainMS);
  empty = false;
}

void B2MCoundDownNotifyEvent::AppendFinalCD(int32_t key) {
  Finals.push_back(key);
  empty = false;
}

void B2MCoundDownNotifyEvent::Reset() {
  // Starts and Runnings hold pooled entries that must go back; Finals holds plain keys, so
  // clearing it is enough.
  NotifyCD::ReturnAll(Starts);
  NotifyCD::ReturnAll(Runnings);
  Finals.clear();
  empty = true;
}

void M2BSetCountDownEvent::Set(int64_t key, int32_t type, int64_t targetId, int64_t startMS,
                               int32_t cdMS) noexcept {
  this->key = key;
  this->type = type;
  this->targetId = targetId;
  this->startMS = startMS;
  this->cdMS = cdMS;
}

void M2BSetCountDownEvent::Reset() noexcept {
  // The blank target is -1, the same value a reset CountDownData carries.
  Set(0, 0, -1, 0, 0);
}

void M2BChangeCountDownEvent::Set(int64_t key, int32_t type, int64_t targetId,
                                  int64_t finalMS) noexcept {
  this->key = key;
  this->type = type;
  this->targetId = targetId;
  this->finalMS = finalMS;
}

void M2BChangeCountDownEvent::Reset() noexcept {
  Set(0, 0, -1, 0);
}

void M2BStopCountDownEvent::Set(int64_t key, int32_t type, int64_t targetId) noexcept {
  this->key = key;
  this->type = type;
  this->targetId = targetId;
}

void M2BStopCountDownEvent::Reset() noexcept {
  Set(0, 0, -1);
}

void PutB2MEvent(const std::shared_ptr<MapB2MBaseEvent>& event) {
  if (event == nullptr) return;
  // The casts are unchecked, so an event's Key must match its real class; otherwise the object
  // would land in the wrong pool.
  switch (event->Key) {
    case B2MUnitStartMoveEvent::kKey:
      B2MUnitStartMoveEvent::Put(std::static_pointer_cast<B2MUnitStartMoveEvent>(event));
      break;
    case B2MUnitMoveToEvent::kKey:
      B2MUnitMoveToEvent::Put(std::static_pointer_cast<B2MUnitMoveToEvent>(event));
      break;
    case B2MUnitMoveToFinalEvent::kKey:
      B2MUnitMoveToFinalEvent::Put(std::static_pointer_cast<B2MUnitMoveToFinalEvent>(event));
      break;
    // Other kinds are left alone. The count-down notice depends on that, as its component reuses
    // the one object every step.
    default:
      break;
  }
}
