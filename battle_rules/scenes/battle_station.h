#pragma once

// BattleStation: one side's positions on a battle scene: one station per
// formation slot, the pets' positions, the triggers' positions and the
// centre of the formation. The scene's script lays them out through the
// scene's station setters; the scenes read them when they place units.
// Stations are pooled process-wide.
//
// Threading: a station belongs to its scene's thread; the pool is locked.

#include <cstdint>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/math/vector2.h"

namespace HalvoCommon {

class HalvoBaseScene;

class BattleStation : public CommonLang::Object {
  CL_REFLECT(BattleStation)
  using Vector2 = CommonLang::Vector::Vector2;

  BattleStation();

  // An idle station set to the scene and force, or a new one. Put resets
  // the station and pools it; null is ignored.
  static CommonLang::Ref<BattleStation> Get(HalvoBaseScene* scene, uint8_t force);
  static void Put(const CommonLang::Ref<BattleStation>& station);

  void Set(HalvoBaseScene* scene, uint8_t force);
  // Positions go back to the vector pool; the centre is (0, 0) again.
  void Reset();

  // A new empty slot array of that size. Throws ArgumentOutOfRangeException
  // for a negative count.
  void SetMaxStationCount(int32_t count);
  // The slot gets the scene's point of the cell and the centre is
  // recomputed; an index outside the slots is ignored.
  void AddStationPos(int32_t formationIndex, int32_t col, int32_t row);
  // Slot 0 of the pet positions (one slot, made on first use).
  void SetPetStationPos(int32_t col, int32_t row);
  // Slot `index` of the pet positions, `count` slots made on first use (a
  // later count is ignored).
  void AppendPetStationPos(int32_t count, int32_t index, int32_t col, int32_t row);
  void AppendTriggerStationPos(int32_t col, int32_t row);

  // Copies of a stored position; null for an empty slot. The index must be
  // within the layout (IndexOutOfRangeException otherwise).
  CommonLang::Ref<Vector2> GetStationPos(int32_t formationIndex) const;
  CommonLang::Ref<Vector2> GetPetStationPos(int32_t index) const;
  CommonLang::Ref<Vector2> GetTriggerStationPos(int32_t index) const;
  // Write a stored position into `pos` (an empty slot leaves it as it is).
  void GetStationPos(int32_t formationIndex, Vector2& pos, uint8_t& outForce) const;
  void GetPetStationPos(int32_t index, Vector2& pos) const;
  // The stored position (not a copy) of the slot the scene's
  // RandomNextInt(0, slot count) picks; null without slots.
  CommonLang::Ref<Vector2> GetRandomStationPos(HalvoBaseScene& scene) const;
  // The mean of the filled slots; unchanged when none is filled.
  void GetFormaitonCenterPos();

  int32_t SlotCount() const noexcept { return static_cast<int32_t>(allStationPos.size()); }

  uint8_t force = 0;
  HalvoBaseScene* scene = nullptr;
  int32_t maxStationCount = 0;
  std::vector<CommonLang::Ref<Vector2>> allStationPos;  // one per slot; may hold nulls
  std::vector<CommonLang::Ref<Vector2>> petStationPos;  // empty until first use
  std::vector<CommonLang::Ref<Vector2>> triggerStationPos;
  CommonLang::Ref<Vector2> formationCenter;
};

}  // namespace HalvoCommon
