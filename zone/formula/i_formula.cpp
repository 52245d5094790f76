#include "zone/formula/i_formula.h"

#include "zone/formula/simple_formula.h"

namespace CommonAI::Zone::Formula {

CL_TYPE(IFormula, "CommonAI.Zone.Formula.IFormula") {}
CL_TYPE(SimpleFormula, "CommonAI.Zone.Formula.SimpleFormula", IFormula) {}

}  // namespace CommonAI::Zone::Formula
