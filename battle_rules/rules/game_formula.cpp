#include "battle_rules/rules/game_formula.h"

namespace HalvoCommon {

CL_TYPE(GameFormula, "HalvoCommon.GameFormula", CommonAI::Zone::Formula::SimpleFormula) {}

}  // namespace HalvoCommon
