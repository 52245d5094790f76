#pragma once

// LocalTablesPort: the two local tables the resource boot reads from the
// built-in resources before any download: the local language texts
// ("Config/Json/LocalLanguage" + the language suffix) and the censored
// words ("Config/Json/CensorWords"), from which the censored-word trie is
// built. Their rows are config rows, so the config layer installs the
// real tables; until then nothing is loaded and every text is missing.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/lang/str.h"
#include "resources/ports/installed_slot.h"

namespace Resource {

class ILocalTables {
 public:
  virtual ~ILocalTables() = default;
  // Replaces both tables from the built-in resources (the language table of
  // ResMain::LanguageSuffix) and adds the censored words to the trie.
  virtual void LoadLocalConfig() {}
  // The Value of the local language row `languageId`; nullopt when there is
  // no such row (the caller warns).
  virtual std::optional<CommonLang::Str> FindLocalLanguage(int32_t /*languageId*/) const { return std::nullopt; }
};

class LocalTablesPort : public InstalledSlot<ILocalTables> {};

}  // namespace Resource
