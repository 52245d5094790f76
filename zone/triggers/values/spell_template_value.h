#pragma once

// SpellTemplateValue: the value family of event-script expressions that yield
// Ref<SpellTemplate>. Its kinds are nested in it; all are shapes filled from
// rows: Template from the row below (template_value_shapes.h), the others
// from rows of ReadKind (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class SpellTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

namespace detail {
struct SpellTemplateByIdRow;
}  // namespace detail

namespace spell_template_rows {
struct Trigging;
struct LastLaunchSpell;
}  // namespace spell_template_rows

class SpellTemplateValue : public AbstractValue<CommonLang::Ref<SpellTemplate>> {
  CL_REFLECT(SpellTemplateValue)

  using Template = TemplateByIdKind<detail::SpellTemplateByIdRow>;
  using Trigging = ReadKind<SpellTemplateValue, spell_template_rows::Trigging>;
  // The zone's record: the template of the spell most recently added to the zone.
  using LastLaunchSpell = ReadKind<SpellTemplateValue, spell_template_rows::LastLaunchSpell>;

 protected:
  SpellTemplateValue() = default;
};

namespace detail {

struct SpellTemplateByIdRow {
  using Family = SpellTemplateValue;
  struct Id {
    int32_t SpellTemplateID = 0;
  };
  static constexpr int32_t Id::*kId = &Id::SpellTemplateID;
  static constexpr const char* kFieldName = "SpellTemplateID";
  static constexpr const char* kFieldLabel = "法术模板ID";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue+Template";
  static constexpr const char* kDesc = "法术模板";
  static constexpr const char* kCategory = "编辑器";
  static constexpr const char* kText = "法术模板:";
  static const CommonLang::TypeMeta& TemplateType();
  static CommonLang::Ref<SpellTemplate> Find(const TemplateManager& templates, int32_t id);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterSpellTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
