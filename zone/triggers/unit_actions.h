#pragma once

// Unit actions.
// - UnitAddBuffAction: the unit adds the buff of template BuffTemplateID,
//   with itself as sender. The unit is the script's triggering unit.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class UnitAddBuffAction : public AbstractAction {
  CL_REFLECT(UnitAddBuffAction)
  UnitAddBuffAction() = default;
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  int32_t BuffTemplateID = 0;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
