#pragma once

// The flag sets that one movement step reports. Each is one unsigned byte;
// the impact flags share the bit values of the move flags, so a step that
// reports TOUCH_MAP reads as TOUCH_MAP_ALL, TOUCH_OBJ as TOUCH_OBJ_GETAWAY.

#include <cstdint>
#include <type_traits>

namespace CommonAI::Zone::Instance {

class InstanceZoneObject;

enum class MoveResult : uint8_t {
  MOVE_SMOOTH = 0,
  MOVE_RESULT_ARRIVED = 1,
  MOVE_RESULT_BLOCK_OBJ = 2,
  MOVE_RESULT_BLOCK_MAP = 4,
  MOVE_RESULT_MIN_STEP = 8,
  MOVE_RESULT_TOUCH_MAP_ALL = 16,
  MOVE_RESULT_TOUCH_OBJ_GETAWAY = 32,
  MOVE_RESULT_HOLD = 64,
  MOVE_RESULT_NO_WAY = 128,
  // BLOCK_OBJ and BLOCK_MAP.
  RESULTS_BLOCK_ANY = 6,
  // ARRIVED, BLOCK_OBJ, BLOCK_MAP and NO_WAY.
  RESULTS_MOVE_END = 135,
};

enum class MoveImpactResult : uint8_t {
  MOVE_SMOOTH = 0,
  MOVE_RESULT_BLOCK_OBJ = 2,
  MOVE_RESULT_BLOCK_MAP = 4,
  MOVE_RESULT_MIN_STEP = 8,
  MOVE_RESULT_TOUCH_MAP = 16,
  MOVE_RESULT_TOUCH_OBJ = 32,
  // BLOCK_OBJ, BLOCK_MAP and MIN_STEP.
  RESULTS_CAN_NOT_MOVE = 14,
};

// Bit operations of the two flag sets.
template <class E>
concept MoveFlagSet = std::is_same_v<E, MoveResult> || std::is_same_v<E, MoveImpactResult>;

template <MoveFlagSet E>
constexpr E operator|(E a, E b) noexcept {
  return static_cast<E>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
template <MoveFlagSet E>
constexpr E operator&(E a, E b) noexcept {
  return static_cast<E>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
template <MoveFlagSet E>
constexpr E operator~(E a) noexcept {
  return static_cast<E>(static_cast<uint8_t>(~static_cast<uint8_t>(a)));
}
template <MoveFlagSet E>
constexpr E& operator|=(E& a, E b) noexcept {
  return a = a | b;
}
template <MoveFlagSet E>
constexpr E& operator&=(E& a, E b) noexcept {
  return a = a & b;
}
// Whether any bit of `flags` is set in `value`.
template <MoveFlagSet E>
constexpr bool HasAny(E value, E flags) noexcept {
  return (static_cast<uint8_t>(value) & static_cast<uint8_t>(flags)) != 0;
}

// What a blocked move reports: its flags and the object that blocked it
// (null when none did). The object is a plain link, valid while the zone
// holds that object.
struct MoveBlockResult {
  MoveResult result = MoveResult::MOVE_SMOOTH;
  InstanceZoneObject* obj = nullptr;

  constexpr MoveBlockResult() noexcept = default;
  constexpr explicit MoveBlockResult(MoveResult r) noexcept : result(r) {}

  // Whether any bit of `flag` is set in the result.
  constexpr bool HasFlag(MoveResult flag) const noexcept { return HasAny(result, flag); }

  // MOVE_SMOOTH, no object.
  static const MoveBlockResult Default;
};

inline constexpr MoveBlockResult MoveBlockResult::Default{};

}  // namespace CommonAI::Zone::Instance
