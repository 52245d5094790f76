#pragma once

// ITemplateData: what every template of the catalogue offers: its id and the
// editor path it was saved under ("property.EditorPath" in the XML form).

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/str.h"

namespace CommonAI::Zone {

class ITemplateData {
  CL_REFLECT_STATIC(ITemplateData)
  virtual ~ITemplateData() = default;
  virtual int32_t TemplateID() const = 0;
  virtual CommonLang::Str EditorPath() const = 0;
  virtual void EditorPath(const CommonLang::Str& value) = 0;
};

}  // namespace CommonAI::Zone
