/*
 * Runs count-down records from set event to final notice. A set event becomes a pooled record
 * waiting in a queue; the next Update starts it, stores it by key, runs it and reports it through
 * the shared notice. Change and stop events act on stored records, and removals wait in a queue of
 * their own, so the map is not altered while it is walked. Records leaving the map go back to
 * their pool.
 */
#include "map/map_count_down_comp.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Times far outside the 32-bit range stop at its ends rather than wrap.
int32_t CountDownNarrow(int64_t ms) noexcept {
  return static_cast<int32_t>(std::clamp<int64_t>(ms, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CountDownData::Set(int32_t key, int32_t type, int64_t targetId, int64_t startMS,
                        int32_t cdMS) noexcept {
  this->key = key;
  this->type = type;
  this->targetId = targetId;
  this->startMS = startMS;
  this->cdMS = cdMS;
  finalMS = startMS + cdMS;
  passMS = 0;
  remainMS = cdMS;
}

void CountDownData::ChangeCD(int64_t finalMS) noexcept {
  // The start stays put, so the next Run measures against the new length: a start of 1000 with an
  // end moved to 6000 gives a cdMS of 5000.
  this->finalMS = finalMS;
  cdMS = CountDownNarrow(finalMS - startMS);
}

void CountDownData::Start(int64_t time) {
  // A record may start late: with startMS 1000, cdMS 4000 and time 2000 the entry reads progress
  // 0.25 and 3000 left. Past the end it reads 1 and 0.
  const float started =
      std::min(static_cast<float>(time - startMS) / static_cast<float>(cdMS), 1.0f);
  const int32_t remaining =
      CountDownNarrow(std::max<int64_t>(static_cast<int64_t>(cdMS) + startMS - time, 0));
  if (CountDownComp != nullptr) CountDownComp->AppendStart(key, started, remaining);
  Running = true;
  IsStart = true;
}

void CountDownData::Run(int64_t time) noexcept {
  if (!Running) return;
  passMS = CountDownNarrow(time - startMS);
  // Widened to 64 bits because passMS may sit at the lowest 32-bit value, where a 32-bit
  // subtraction would overflow.
  remainMS = CountDownNarrow(static_cast<int64_t>(cdMS) - passMS);
  progress = static_cast<float>(passMS) / static_cast<float>(cdMS);
  // The end itself still counts as running: with startMS 5000 and cdMS 1000, time 6000 gives
  // progress 1, and the first step after it finishes the record.
  if (passMS > cdMS) {
    passMS = cdMS;
    remainMS = 0;
    Running = false;
  }
}

void CountDownData::Reset() noexcept {
  CountDownComp = nullptr;
  Running = IsStart = false;
  key = type = 0;
  startMS = finalMS = 0;
  cdMS = passMS = remainMS = 0;
  targetId = -1;
}

MapCountDownComp::MapCountDownComp(AMapBaseLogic& logic)
    : ABaseLogicComponent(logic), notifyEvent(std::make_shared<B2MCoundDownNotifyEvent>()) {
  useUpdate = true;
}

MapCountDownComp::~MapCountDownComp() = default;

void MapCountDownComp::OnRecvSetCountDownEvent(std::shared_ptr<M2BSetCountDownEvent> evt) {
  if (evt == nullptr) return;
  if (!allCountDownData.Contains(evt->key)) {
    std::shared_ptr<CountDownData> record = CountDownData::Get();
    // Start reports through this owner, and a record from the pool comes without one, as Reset
    // clears it.
    record->CountDownComp = this;
    // Keys are the scene map's and stay within 32 bits.
    record->Set(static_cast<int32_t>(evt->key), evt->type, evt->targetId, evt->startMS, evt->cdMS);
    appends.Enqueue(std::move(record));
  }
  // Put resets the event, so its fields must be read before this.
  M2BSetCountDownEvent::Put(std::move(evt));
}

void MapCountDownComp::OnRecvChangeCountDownEvent(std::shared_ptr<M2BChangeCountDownEvent> evt) {
  if (evt == nullptr) return;
  if (std::shared_ptr<CountDownData>* record = allCountDownData.Find(evt->key))
    (*record)->ChangeCD(evt->finalMS);
  M2BChangeCountDownEvent::Put(std::move(evt));
}

void MapCountDownComp::OnRecvStopCountDownEvent(std::shared_ptr<M2BStopCountDownEvent> evt) {
  if (evt == nullptr) return;
  if (std::shared_ptr<CountDownData>* record = allCountDownData.Find(evt->key)) {
    (*record)->StopCD();
    // The record stays in the map until the next step. Stopping a key twice queues it twice, which
    // is harmless: the second Erase yields null and Put ignores null.
    removes.Enqueue(evt->key);
  }
  M2BStopCountDownEvent::Put(std::move(evt));
}

bool MapCountDownComp::TakeEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) {
  return TakeM2BEventAs<M2BSetCountDownEvent>(
             recvEvent, [this](auto evt) { OnRecvSetCountDownEvent(std::move(evt)); }) ||
         TakeM2BEventAs<M2BChangeCountDownEvent>(
             recvEvent, [this](auto evt) { OnRecvChangeCountDownEvent(std::move(evt)); }) ||
         TakeM2BEventAs<M2BStopCountDownEvent>(
             recvEvent, [this](auto evt) { OnRecvStopCountDownEvent(std::move(evt)); });
}

void MapCountDownComp::AppendStart(int32_t key, float progress, int32_t remainMS) {
  notifyEvent->AppendStartCD(key, progress, remainMS);
}

void MapCountDownComp::Update(int64_t time) {
  // The entries of the last notice stay readable until this point, then return to their pool.
  notifyEvent->Reset();
  // A new record is also run below, so the same notice carries its start entry and a running or
  // final one.
  while (std::optional<std::shared_ptr<CountDownData>> record = appends.TryDequeue()) {
    (*record)->Start(time);
    // Read before the record is moved into the call, since argument order is unspecified.
    const int64_t key = (*record)->key;
    // Sets for one key that arrive between two steps can both be waiting here; the later record
    // then takes the place of the earlier.
    CountDownData::Put(allCountDownData.Set(key, std::move(*record)));  // a replaced one goes back
  }
  // Stopped records must go before the walk, which would take their cleared Running flag for a
  // finish and report a final entry.
  RemoveQueued();
  allCountDownData.ForEach([this, time](int64_t key, const std::shared_ptr<CountDownData>& record) {
    record->Run(time);
    if (record->Running) {
      notifyEvent->AppendRunningCD(record->key, record->progress, record->remainMS);
    } else {
      // ForEach forbids removal during the walk, so the key is only queued.
      removes.Enqueue(key);
      notifyEvent->AppendFinalCD(record->key);
    }
  });
  // Finished records go in this same step; left in the map, they would be reported as final again.
  RemoveQueued();
  if (!notifyEvent->IsEmpty() && mBaseLogic != nullptr) mBaseLogic->SendMapEvent(notifyEvent);
}

void MapCountDownComp::Reset() {
  // Clearing the map alone would drop the records instead of returning them to the pool.
  allCountDownData.ForEach([](int64_t, std::shared_ptr<CountDownData>& record) {
    CountDownData::Put(std::move(record));
  });
  allCountDownData.Clear();
  while (std::optional<std::shared_ptr<CountDownData>> record = appends.TryDequeue())
    CountDownData::Put(std::move(*record));
  removes.Clear();
}

void MapCountDownComp::RemoveQueued() {
  while (std::optional<int64_t> key = removes.TryDequeue())
    CountDownData::Put(allCountDownData.Erase(*key));
}

CountDownData* MapCountDownComp::Find(int64_t key) {
  // The pointer is borrowed: once the record is removed, the pool may lend it out under another
  // key.
  std::shared_ptr<CountDownData>* record = allCountDownData.Find(key);
  return record != nullptr ? record->get() : nullptr;
}
