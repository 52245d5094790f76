#pragma once

// AbstractSession: a network session's store of named attributes. The
// network library's sessions implement it; keys are texts, values any
// dynamic value (null when absent).

#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/str.h"

namespace CommonLang {

class AbstractSession {
 public:
  virtual ~AbstractSession() = default;
  // Returns the value stored under `key`, or null.
  virtual Dyn GetAttribute(const Str& key) = 0;
  virtual void SetAttribute(const Str& key, const Dyn& value) = 0;
  virtual void RemoveAttribute(const Str& key) = 0;
  virtual bool ContainsAttribute(const Str& key) = 0;
  virtual std::vector<Str> GetAttributeKeys() = 0;
};

}  // namespace CommonLang
