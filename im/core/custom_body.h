#pragma once

// CustomBody: a game-defined payload, {"customType":...,"content":...}.
// Decoding logs a failure and keeps what was read before it.

#include <functional>

#include "base/lang/object.h"
#include "game_utils/c_vector.h"
#include "im/core/base_body.h"

class CustomBody;
using CustomBodyDecodeHandler = std::function<void(const CommonLang::Ref<CustomBody>&)>;

class CustomBody : public BaseBody {
 public:
  CommonLang::Str customType;
  CommonLang::Str content;

  // Kept with the body for the script layer; never encoded.
  CommonLang::Ref<CommonLang::Object> CustomInfo;
  CVector2 MsgSizedelta;

  // A slot the script layer may fill; decoding does not consult it.
  static inline CustomBodyDecodeHandler HandlerCustomBodyDecode;

  CommonLang::Str ToString() const override;
  void decode(const CommonLang::Str& content) override;
  CommonLang::Str encode() const override;

  static void ResetForTests() { HandlerCustomBodyDecode = nullptr; }
};
