#pragma once

// GameModuleBattle: the script layer's entry to battles. Only the result
// kind lives here so far; the module's operations come with it later.

#include <cstdint>

class GameModuleBattle {
 public:
  // The result of a client battle. Not the server's numbering: the wire's
  // result type counts lose 1, win 2.
  enum class BattleResultType : int32_t {
    TypeNone = 0,
    TypeWin = 1,
    TypeLose = 2,
    TypeDraw = 3,
  };
};
