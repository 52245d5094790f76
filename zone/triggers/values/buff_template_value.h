#pragma once

// BuffTemplateValue: the value family of event-script expressions that yield
// Ref<BuffTemplate>. Its kinds are nested in it; both are shapes filled from
// rows: Template from the row below (template_value_shapes.h), Trigging
// from a row of ReadKind (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"
#include "zone/triggers/values/template_value_shapes.h"

namespace CommonAI::Zone {
class BuffTemplate;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

namespace detail {
struct BuffTemplateByIdRow;
}  // namespace detail

namespace buff_template_rows {
struct Trigging;
}  // namespace buff_template_rows

class BuffTemplateValue : public AbstractValue<CommonLang::Ref<BuffTemplate>> {
  CL_REFLECT(BuffTemplateValue)

  // A fresh copy of the buff template at every evaluation, so a consumer's
  // changes reach neither the catalogue nor other evaluations.
  using Template = TemplateByIdKind<detail::BuffTemplateByIdRow>;
  using Trigging = ReadKind<BuffTemplateValue, buff_template_rows::Trigging>;

 protected:
  BuffTemplateValue() = default;
};

namespace detail {

struct BuffTemplateByIdRow {
  using Family = BuffTemplateValue;
  struct Id {
    int32_t BuffTemplateID = 0;
  };
  static constexpr int32_t Id::*kId = &Id::BuffTemplateID;
  static constexpr const char* kFieldName = "BuffTemplateID";
  static constexpr const char* kFieldLabel = "BUFF模板ID";
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BuffTemplateValue+Template";
  static constexpr const char* kDesc = "BUFF模板";
  static constexpr const char* kCategory = "编辑器";
  static constexpr const char* kText = "BUFF模板:";
  static const CommonLang::TypeMeta& TemplateType();
  static CommonLang::Ref<BuffTemplate> Find(const TemplateManager& templates, int32_t id);
};

}  // namespace detail

// Enters the family and its kinds into the type registry.
void RegisterBuffTemplateKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
