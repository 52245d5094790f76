#pragma once

// AudioBody: {"url","size","time"}. Decoding errors reach the caller as
// CommonLang::FormatException.

#include <cstdint>

#include "im/core/base_body.h"

class AudioBody : public BaseBody {
 public:
  CommonLang::Str url;
  int64_t size = 0;
  int32_t time = 0;

  CommonLang::Str ToString() const override;
  void decode(const CommonLang::Str& content) override;
  CommonLang::Str encode() const override;
};
