#pragma once

// UnitEventTemplate: a named set of unit event scripts (UnitEvent). A unit
// template names such sets by id (UnitInfo::Events); a unit binds its own
// copy (CloneUnitEventTemplate).
//
// The catalogue's templates are shared and read-only once loaded.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/template_data.h"
#include "zone/data/unit_event.h"

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class UnitEventTemplate : public CommonLang::Object,
                          public ITemplateData,
                          public CommonLang::ICloneable,
                          public CommonLang::IExternalizable {
  CL_REFLECT(UnitEventTemplate)
  UnitEventTemplate();

  int32_t ID = 0;
  // Localised.
  Str Name;
  Ref<List<Ref<UnitEvent>>> Events;

  int32_t TemplateID() const override { return ID; }
  Str EditorPath() const override { return mEditorPath; }
  void EditorPath(const Str& value) override { mEditorPath = value; }

  // The first event in list order named `name`, or null.
  Ref<UnitEvent> GetEvent(const Str& name) const;

  // EditorPath, ID, Name and a new list of clones of each event (none
  // stays none).
  Ref<UnitEventTemplate> CloneUnitEventTemplate() const;
  Ref<CommonLang::Object> Clone() const override { return CloneUnitEventTemplate(); }

  // Name + "(" + ID + ")".
  Str ToString() const override;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;

 private:
  Str mEditorPath;
};

}  // namespace CommonAI::Zone
