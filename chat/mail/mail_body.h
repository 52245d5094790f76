#pragma once

// The body of a mail. Every mail carries a MailTextBody; MailCollectBody
// exists for the script layer's type table only and nothing creates one.

#include "base/lang/object.h"
#include "base/lang/str.h"

class MailBody : public CommonLang::Object {
 public:
  // Reads the body from its stored text. Throws CommonLang::FormatException
  // for text it cannot read; the body is then unchanged.
  virtual void decode(const CommonLang::Str& json) = 0;
  // Returns the stored text of the body.
  virtual CommonLang::Str encode() const = 0;
};

// Stored text: {"Content": content}.
class MailTextBody : public MailBody {
 public:
  CommonLang::Str content = CommonLang::Str::Empty();

  void decode(const CommonLang::Str& json) override;
  CommonLang::Str encode() const override;
};

// Both operations throw CommonLang::NotImplementedException.
class MailCollectBody : public MailBody {
 public:
  void decode(const CommonLang::Str& json) override;
  CommonLang::Str encode() const override;
};
