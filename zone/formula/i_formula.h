#pragma once

// IFormula: the game's rules. Every hook has a default, so the engine runs
// unchanged with the default rules and a game overrides only what it needs.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::Formula {

class IFormula : public CommonLang::Object {
  CL_REFLECT(IFormula)
  ~IFormula() override = default;
};

}  // namespace CommonAI::Zone::Formula
