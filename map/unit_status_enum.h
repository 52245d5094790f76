#pragma once

// UnitStatusEnum, the kinds of a map unit's status (None 0, Idle 1, Move 2,
// Battle 3, DoSomething 4, DoAction 5, HangUp 6, Job 7, Follow 8,
// AutoExplore 9, BattleOver 10). It is defined, and described for the
// scripts, with Fun's enumerations, whose team-status texts use it; the
// map's units and events take it from here.

#include "game_utils/fun_enums.h"
