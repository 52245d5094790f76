#pragma once

// UiResourceRowsPort: the UI resource rows (one per form: its UI name and
// the path of its object) that the preloading task looks forms up in.
// The rows are config rows, held above the resource layer, so the config
// layer installs the real lookup; until then no form has a row.
//
// Threading: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "base/lang/str.h"
#include "resources/ports/installed_slot.h"

namespace Resource {

class IUiResourceRows {
 public:
  virtual ~IUiResourceRows() = default;
  // The UIPath of the row of `uiName`; nullopt when there is no such row.
  virtual std::optional<CommonLang::Str> FindUIPath(const std::string& /*uiName*/) const { return std::nullopt; }
};

class UiResourceRowsPort : public InstalledSlot<IUiResourceRows> {};

}  // namespace Resource
