#pragma once

// TextBody: a text message, {"content":...}. The encoded text is valid
// JSON whose non-ASCII characters stand as themselves (UTF-8 on the wire).
// Decoding never fails: anything unreadable shows as "*".

#include "game_utils/c_vector.h"
#include "im/core/base_body.h"

class TextBody : public BaseBody {
 public:
  // The text that stands for content that could not be read.
  static constexpr std::string_view kUnreadable = "*";

  CommonLang::Str content;

  // The laid-out bubble size the screens keep with the body; never encoded.
  CVector2 MsgSizedelta;

  CommonLang::Str ToString() const override;
  void decode(const CommonLang::Str& content) override;
  CommonLang::Str encode() const override;
};
