#pragma once

// The shape of the template families' Template kinds, filled from a row:
// the template of an id the editor picked. A family names the kind as an
// alias of this shape over its row; the row's lookup lives with the
// family. The kinds that read a template from the firing or from a zone
// record are rows of ReadKind (object_value_reads.h).
//
// Threading: evaluated on the thread that steps the zone.

#include <cstdint>
#include <string>

#include "base/binding/desc_attributes.h"
#include "base/lang/str.h"
#include "zone/editor/editor_attributes.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/kind_type.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// The template with the id of the row's one field, looked up at every
// evaluation (a template loaded later is found then); nothing without a
// catalogue or for an id that is not loaded.
//
// Row: Family; Id, a struct holding the field under its stored name, and
// kId pointing to it; kFieldName, kFieldLabel; TemplateType() for the
// editor's id picker; Find(templates, id); kFullName, kDesc, kCategory;
// kText, the display text before the id.
template <class Row>
class TemplateByIdKind final : public Row::Family, public Row::Id {
  CL_REFLECT(TemplateByIdKind)
  using T = typename Row::Family::ValueType;

  TemplateByIdKind() = default;

  T GetValue(IEditorValueAdapter& adapter, const EventArguments&) override {
    const TemplateManager* templates = adapter.Templates();
    return templates != nullptr ? Row::Find(*templates, this->*Row::kId) : nullptr;
  }
  CommonLang::Str ToString() const override {
    return CommonLang::Str(Row::kText + std::to_string(this->*Row::kId));
  }
};

template <class Row>
const CommonLang::TypeMeta& TemplateByIdKind<Row>::StaticType() {
  return KindType<TemplateByIdKind, typename Row::Family>(
      Row::kFullName, [](CommonLang::TypeBuilder<TemplateByIdKind>& t) {
        t.template Attr<CommonLang::DescAttribute>(Row::kDesc, Row::kCategory);
        t.template Field<int32_t>(Row::kFieldName, Row::kId)
            .template Attr<CommonLang::DescAttribute>(Row::kFieldLabel)
            .template Attr<TemplateIDAttribute>(&Row::TemplateType());
      });
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
