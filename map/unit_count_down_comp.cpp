/*
 * Each step applies queued removals, calls the timers that are due, then retires those that fired
 * and were not re-appended, and lets in new ones appended meanwhile. AppendCD fits into this by
 * checking inCheck and by withdrawing its key from both pending lists. Actions can therefore
 * append or remove timers, their own included.
 */
#include "map/unit_count_down_comp.h"

#include <algorithm>

#include "map/base_map_unit.h"

std::shared_ptr<UnitCountDownComp::CDValue> UnitCountDownComp::Get() {
  if (pool.empty()) return std::make_shared<CDValue>();
  std::shared_ptr<CDValue> value = std::move(pool.back());
  pool.pop_back();
  return value;
}

void UnitCountDownComp::Put(std::shared_ptr<CDValue> value) {
  if (value == nullptr) return;
  // Clearing the action releases whatever it captured while the value lies in the pool.
  value->action = nullptr;
  value->MS = 0;
  pool.push_back(std::move(value));
}

// A key queued for removal still counts as present until the next step.
bool UnitCountDownComp::HasCD(int64_t key) const {
  if (allCD.ContainsKey(key)) return true;
  return std::any_of(appendedInCheck.begin(), appendedInCheck.end(),
                     [key](const PendingCD& pending) { return pending.key == key; });
}

void UnitCountDownComp::AppendCD(int64_t key, int64_t MS, std::function<void(BaseMapUnit&)> action) {
  std::erase(removeList, key);
  std::erase(expireList, key);
  if (std::shared_ptr<CDValue>* existing = allCD.Find(key)) {
    (*existing)->MS = MS;
    (*existing)->action = std::move(action);
    return;
  }
  for (PendingCD& pending : appendedInCheck) {
    if (pending.key != key) continue;
    pending.value->MS = MS;
    pending.value->action = std::move(action);
    return;
  }
  std::shared_ptr<CDValue> value = Get();
  value->MS = MS;
  value->action = std::move(action);
  // Adding to allCD during the walk could disturb its iteration, so a new key waits in
  // appendedInCheck.
  if (inCheck)
    appendedInCheck.push_back({key, std::move(value)});
  else
    allCD.Add(key, std::move(value));
}

void UnitCountDownComp::RemoveCD(int64_t key) {
  if (HasCD(key) && std::find(removeList.begin(), removeList.end(), key) == removeList.end())
    removeList.push_back(key);
}

void UnitCountDownComp::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  if (allCD.Count() == 0) return;
  for (const int64_t key : removeList) allCD.Remove(key);
  removeList.clear();

  inCheck = true;
  for (auto entry : allCD) {
    // Held: the action may re-append (and so rewrite) its own count-down.
    const std::shared_ptr<CDValue> value = entry.Value;
    if (currentTimeMS < value->MS) continue;
    // Noted before the call, so that a re-append inside the action wins.
    expireList.push_back(entry.Key);
    if (value->action) {
      // A copy runs because the action may re-append its own key, which would overwrite the
      // std::function while it is executing.
      const std::function<void(BaseMapUnit&)> action = value->action;
      action(*mapUnit);
    }
  }
  inCheck = false;

  for (const int64_t key : expireList) {
    if (std::shared_ptr<CDValue>* value = allCD.Find(key)) {
      // Taken out before Remove drops the map's entry, after which value must not be used.
      std::shared_ptr<CDValue> done = std::move(*value);
      allCD.Remove(key);
      Put(std::move(done));
    }
  }
  expireList.clear();
  for (PendingCD& pending : appendedInCheck) allCD.Add(pending.key, std::move(pending.value));
  appendedInCheck.clear();
}
