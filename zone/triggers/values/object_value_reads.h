#pragma once

// ReadKind<Family, Row>: a kind without fields that yields one value it
// reads from the firing's arguments, the zone's last-object records or the
// running script. Kinds of the unit, item and flag families and of the four
// template families that differ only by that read are rows of this shape:
// the row gives the stored name, the editor texts, the display text and the
// read. The rows and every instance are defined in object_value_reads.cpp,
// so a family header only forward-declares its rows.

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

template <class Family, class Row>
class ReadKind final : public Family {
  CL_REFLECT(ReadKind)
  ReadKind() = default;

  typename Family::ValueType GetValue(IEditorValueAdapter& adapter,
                                      const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
