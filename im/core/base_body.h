#pragma once

// BaseBody: the decoded form of a chat message's content text. A message
// picks the kind from its type, decodes its content into it once and
// keeps it; a sender fills a body and stores encode() as the content.

#include "base/lang/object.h"
#include "base/lang/str.h"

class BaseBody : public CommonLang::Object {
 public:
  // Fills the body from a JSON text; what a failure leaves and whether it
  // reaches the caller is each kind's own rule.
  virtual void decode(const CommonLang::Str& content) = 0;
  // Returns the body's JSON text.
  virtual CommonLang::Str encode() const = 0;
};
