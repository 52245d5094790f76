#pragma once

// SpellTemplateValue: the value family of event-script expressions that yield
// Ref<SpellTemplate>. Its kinds are nested in it; all are shapes filled from the
// rows below (template_value_shapes.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class SpellTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

namespace detail {
struct SpellTemplateByIdRow;
struct TriggingSpellTemplateRow;
struct LastLaunchSpellRow;
}  // namespace detail

class SpellTemplateValue : public AbstractValue<CommonLang::Ref<SpellTemplate>> {
  CL_REFLECT(SpellTemplateValue)

  using Template = TemplateByIdKind<detail::SpellTemplateByIdRow>;
  using Trigging = TemplateReadKind<detail::TriggingSpellTemplateRow>;
  // The zone's record: the template of the spell most recently added to the zone.
  using LastLaunchSpell = TemplateReadKind<detail::LastLaunchSpellRow>;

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

struct TriggingSpellTemplateRow {
  using Family = SpellTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue+Trigging";
  static constexpr const char* kDesc = "触发的法术";
  static constexpr const char* kCategory = "功能";
  static constexpr const char* kText = "触发的Spell";  // differs from its description
  static CommonLang::Ref<SpellTemplate> Read(IEditorValueAdapter& adapter,
                                             const EventArguments& args);
};

struct LastLaunchSpellRow {
  using Family = SpellTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SpellTemplateValue+LastLaunchSpell";
  static constexpr const char* kDesc = "最后释放的法术";
  static constexpr const char* kCategory = "功能";
  static constexpr const char* kText = "最后释放的法术";
  static CommonLang::Ref<SpellTemplate> Read(IEditorValueAdapter& adapter,
                                             const EventArguments& args);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterSpellTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
