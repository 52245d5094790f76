#pragma once

// Trigger kinds: what starts an event script.
// - SceneInitialized: the scene's first update.
// - BindingUnitDamaged: the unit the script is bound to takes damage.

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_trigger.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class SceneInitialized : public AbstractTrigger {
  CL_REFLECT(SceneInitialized)
  SceneInitialized() = default;
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;
};

class BindingUnitDamaged : public AbstractTrigger {
  CL_REFLECT(BindingUnitDamaged)
  BindingUnitDamaged() = default;
  CommonLang::Str ToString() const override;
  void Listen(EventTriggerAdapter& api, const EventArguments& args) override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
