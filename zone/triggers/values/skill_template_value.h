#pragma once

// SkillTemplateValue: the value family of event-script expressions that yield
// Ref<SkillTemplate>. Its kinds are nested in it; all are shapes filled from
// rows: Template from the row below (template_value_shapes.h), the others
// from rows of ReadKind (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class SkillTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

namespace detail {
struct SkillTemplateByIdRow;
}  // namespace detail

namespace skill_template_rows {
struct Trigging;
struct LastLaunchSkill;
}  // namespace skill_template_rows

class SkillTemplateValue : public AbstractValue<CommonLang::Ref<SkillTemplate>> {
  CL_REFLECT(SkillTemplateValue)

  using Template = TemplateByIdKind<detail::SkillTemplateByIdRow>;
  using Trigging = ReadKind<SkillTemplateValue, skill_template_rows::Trigging>;
  // The zone's record: the skill template most recently launched by a unit.
  using LastLaunchSkill = ReadKind<SkillTemplateValue, skill_template_rows::LastLaunchSkill>;

 protected:
  SkillTemplateValue() = default;
};

namespace detail {

struct SkillTemplateByIdRow {
  using Family = SkillTemplateValue;
  struct Id {
    int32_t SkillTemplateID = 0;
  };
  static constexpr int32_t Id::*kId = &Id::SkillTemplateID;
  static constexpr const char* kFieldName = "SkillTemplateID";
  static constexpr const char* kFieldLabel = "技能模板ID";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue+Template";
  static constexpr const char* kDesc = "技能模板";
  static constexpr const char* kCategory = "编辑器";
  static constexpr const char* kText = "技能模板:";
  static const CommonLang::TypeMeta& TemplateType();
  static CommonLang::Ref<SkillTemplate> Find(const TemplateManager& templates, int32_t id);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterSkillTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
