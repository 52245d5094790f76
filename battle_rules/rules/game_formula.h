#pragma once

// GameFormula: the game's rule hooks, owned by the game's zone factory.
// Until the game's rules are in, every hook keeps the engine's default.

#include "base/binding/type_builder.h"
#include "zone/formula/simple_formula.h"

namespace HalvoCommon {

class GameFormula : public CommonAI::Zone::Formula::SimpleFormula {
  CL_REFLECT(GameFormula)
  GameFormula() = default;
};

}  // namespace HalvoCommon
