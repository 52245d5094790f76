#pragma once

// ImageBody: {"url","size","width","height","thumbnailUrl"}. Decoding
// errors reach the caller as CommonLang::FormatException.

#include <cstdint>

#include "im/core/base_body.h"

class ImageBody : public BaseBody {
 public:
  CommonLang::Str url;
  int64_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
  CommonLang::Str thumbnailUrl;

  CommonLang::Str ToString() const override;
  void decode(const CommonLang::Str& content) override;
  CommonLang::Str encode() const override;
};
