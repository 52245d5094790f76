#pragma once

// The enumerations Fun's helpers take, in the least form the utilities
// need until the subsystems that own them arrive:
// - UnitStatusEnum: the map's status of a team (idle, marching, in
//   battle ...), with the map's values.
// - RankListEnum and HeroAttrEnum: config enumerations (ranking lists,
//   hero attributes) whose members come with the config tables; here only
//   their zero member. Any integer is a valid value of them, so maps keyed
//   by them hold entries for members not named here.
// Each is described (CommonLang::TypeOf), so its members are found by name.

#include <cstdint>

#include "base/binding/type_builder.h"

enum class UnitStatusEnum : int32_t {
  None = 0,
  Idle = 1,
  Move = 2,
  Battle = 3,
  DoSomething = 4,
  DoAction = 5,
  HangUp = 6,
  Job = 7,
  Follow = 8,
  AutoExplore = 9,
  BattleOver = 10,
};
CL_ENUM_DECLARE(UnitStatusEnum);

enum class RankListEnum : int32_t {
  None = 0,
};
CL_ENUM_DECLARE(RankListEnum);

enum class HeroAttrEnum : int32_t {
  None = 0,
};
CL_ENUM_DECLARE(HeroAttrEnum);
