/*
 * Lays out and hands out the positions of one side. A station comes from Get, which binds it to a
 * scene and force, is filled with cells that scene->ToPosition turns into points, and goes back
 * through Put. SetMaxStationCount must run before AddStationPos, because without slots every index
 * is ignored; the pet slots are made on first use instead.
 */
#include "battle_rules/scenes/battle_station.h"

#include "base/lang/exceptions.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/idle_queue.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using Vector2 = CommonLang::Vector::Vector2;

CL_TYPE(BattleStation, "HalvoCommon.BattleStation") {
  CL_FIELDS(t, force, maxStationCount, formationCenter);
}

namespace {

// An empty list has no valid index, so reading pet 0 before any pet was laid out throws rather
// than giving null.
const Ref<Vector2>& At(const std::vector<Ref<Vector2>>& slots, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= slots.size())
    throw CommonLang::IndexOutOfRangeException();
  return slots[static_cast<size_t>(index)];
}

// Callers get their own vector, so changing it does not shift the stored slot.
Ref<Vector2> CopyOf(const Ref<Vector2>& v) {
  return v != nullptr ? v->CloneVector2() : nullptr;
}

void PutAll(std::vector<Ref<Vector2>>& slots) {
  for (auto& v : slots) Vector2::Put(v);
  // Cleared after the Put calls so that no slot still refers to a vector the pool may hand out
  // again.
  slots.clear();
}

}  // namespace

BattleStation::BattleStation() : formationCenter(New<Vector2>()) {}

Ref<BattleStation> BattleStation::Get(HalvoBaseScene* s, uint8_t f) {
  Ref<BattleStation> station = IdlePool<BattleStation>().Take();
  if (station == nullptr) station = New<BattleStation>();
  station->Set(s, f);
  return station;
}

void BattleStation::Put(const Ref<BattleStation>& station) {
  if (station == nullptr) return;
  // Reset comes before Give: once pooled, the station can be taken by another scene's thread.
  station->Reset();
  IdlePool<BattleStation>().Give(station);
}

void BattleStation::Set(HalvoBaseScene* s, uint8_t f) {
  scene = s;
  force = f;
}

void BattleStation::Reset() {
  scene = nullptr;
  force = 0;
  maxStationCount = 0;
  PutAll(allStationPos);
  PutAll(petStationPos);
  PutAll(triggerStationPos);
  // The centre object is zeroed in place, not dropped, since GetFormaitonCenterPos writes through
  // it without a null check.
  formationCenter->Reset();
}

void BattleStation::SetMaxStationCount(int32_t count) {
  if (count < 0)
    throw CommonLang::ArgumentOutOfRangeException("count", "Non-negative number required.");
  maxStationCount = count;
  allStationPos.assign(static_cast<size_t>(count), nullptr);
}

void BattleStation::AddStationPos(int32_t formationIndex, int32_t col, int32_t row) {
  if (formationIndex < 0 || formationIndex >= SlotCount()) return;
  allStationPos[static_cast<size_t>(formationIndex)] = scene->ToPosition(col, row);
  GetFormaitonCenterPos();
}

void BattleStation::SetPetStationPos(int32_t col, int32_t row) {
  if (petStationPos.empty()) petStationPos.resize(1);
  petStationPos[0] = scene->ToPosition(col, row);
}

void BattleStation::AppendPetStationPos(int32_t count, int32_t index, int32_t col, int32_t row) {
  if (petStationPos.empty() && count > 0) petStationPos.resize(static_cast<size_t>(count));
  // Checked before the unchecked access below. With count 3 on the first call, index 2 fills the
  // last slot and a later index 3 throws, whatever count comes with it.
  At(petStationPos, index);  // the index must be within the pet slots
  petStationPos[static_cast<size_t>(index)] = scene->ToPosition(col, row);
}

void BattleStation::AppendTriggerStationPos(int32_t col, int32_t row) {
  triggerStationPos.push_back(scene->ToPosition(col, row));
}

Ref<Vector2> BattleStation::GetStationPos(int32_t formationIndex) const {
  return CopyOf(At(allStationPos, formationIndex));
}

Ref<Vector2> BattleStation::GetPetStationPos(int32_t index) const {
  return CopyOf(At(petStationPos, index));
}

Ref<Vector2> BattleStation::GetTriggerStationPos(int32_t index) const {
  return CopyOf(At(triggerStationPos, index));
}

void BattleStation::GetStationPos(int32_t formationIndex, Vector2& pos, uint8_t& outForce) const {
  if (const auto& v = At(allStationPos, formationIndex)) {
    pos.x = v->x;
    pos.y = v->y;
  }
  // The force is written for an empty slot too.
  outForce = force;
}

void BattleStation::GetPetStationPos(int32_t index, Vector2& pos) const {
  if (const auto& v = At(petStationPos, index)) {
    pos.x = v->x;
    pos.y = v->y;
  }
}

Ref<Vector2> BattleStation::GetRandomStationPos(HalvoBaseScene& s) const {
  const int32_t i = s.RandomNextInt(0, SlotCount());
  if (i < 0 || i >= SlotCount()) return nullptr;
  // Shares the slot's vector, so writing to the result moves the station.
  return allStationPos[static_cast<size_t>(i)];
}

// Slots (2, 4), null and (4, 8) give filled = 2 and the centre (3, 6). The early return avoids
// dividing by zero.
void BattleStation::GetFormaitonCenterPos() {
  float x = 0.0f;
  float y = 0.0f;
  int32_t filled = 0;
  for (const auto& v : allStationPos)
    if (v != nullptr) {
      x += v->x;
      y += v->y;
      ++filled;
    }
  if (filled == 0) return;
  formationCenter->x = x / static_cast<float>(filled);
  formationCenter->y = y / static_cast<float>(filled);
}

}  // namespace HalvoCommon
