#pragma once

// SkillTemplateValue: the value family of event-script expressions that yield
// Ref<SkillTemplate>. Its kinds are nested in it; all are shapes filled from the
// rows below (template_value_shapes.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class SkillTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

namespace detail {
struct SkillTemplateByIdRow;
struct TriggingSkillTemplateRow;
struct LastLaunchSkillRow;
}  // namespace detail

class SkillTemplateValue : public AbstractValue<CommonLang::Ref<SkillTemplate>> {
  CL_REFLECT(SkillTemplateValue)

  using Template = TemplateByIdKind<detail::SkillTemplateByIdRow>;
  using Trigging = TemplateReadKind<detail::TriggingSkillTemplateRow>;
  // The zone's record: the skill template most recently launched by a unit.
  using LastLaunchSkill = TemplateReadKind<detail::LastLaunchSkillRow>;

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

struct TriggingSkillTemplateRow {
  using Family = SkillTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue+Trigging";
  static constexpr const char* kDesc = "触发的技能";
  static constexpr const char* kCategory = "功能";
  static constexpr const char* kText = "触发的技能";
  static CommonLang::Ref<SkillTemplate> Read(IEditorValueAdapter& adapter,
                                             const EventArguments& args);
};

struct LastLaunchSkillRow {
  using Family = SkillTemplateValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.SkillTemplateValue+LastLaunchSkill";
  static constexpr const char* kDesc = "最后释放的技能";
  static constexpr const char* kCategory = "功能";
  static constexpr const char* kText = "最后释放的技能";
  static CommonLang::Ref<SkillTemplate> Read(IEditorValueAdapter& adapter,
                                             const EventArguments& args);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterSkillTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
