#pragma once

// SimpleFormula: the default rules; overrides nothing.

#include "zone/formula/i_formula.h"

namespace CommonAI::Zone::Formula {

class SimpleFormula : public IFormula {
  CL_REFLECT(SimpleFormula)
};

}  // namespace CommonAI::Zone::Formula
