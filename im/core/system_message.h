#pragma once

// System messages (message type 4): lines the client itself puts into a
// session. SystemBody is their body kind; SystemMessage builds local text
// and thumbs-up notices with their payload records.

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/c_vector.h"
#include "im/core/base_body.h"

class Message;

// {"type":...,"content":...}, encoded as TextBody encodes. Decoding never
// fails: anything unreadable shows as "*"; `type` is not read back.
class SystemBody : public BaseBody {
 public:
  static constexpr int32_t TYPE_TEXT = 0;
  static constexpr int32_t TYPE_THUMBS_UP = 1;

  CVector2 MsgSizedelta;  // never encoded
  int32_t type = TYPE_TEXT;
  CommonLang::Str content;

  CommonLang::Str ToString() const override;
  void decode(const CommonLang::Str& content) override;
  CommonLang::Str encode() const override;
};

// A system message's payload record.
class SystemMsgStruct : public CommonLang::Object {
 public:
  // Throws CommonLang::FormatException for malformed text or a missing key.
  virtual void Decode(const CommonLang::Str& content) = 0;
  // The JSON text, escapes kept.
  virtual CommonLang::Str Encode() const = 0;
};

class SystemTextBody : public SystemMsgStruct {
 public:
  CommonLang::Str text;

  static CommonLang::Ref<SystemTextBody> Create(const CommonLang::Str& text);
  // Throws as Decode.
  static CommonLang::Ref<SystemTextBody> Parse(const CommonLang::Str& json);

  void Decode(const CommonLang::Str& content) override;
  CommonLang::Str Encode() const override;
};

class SystemThumbsUpBody : public SystemMsgStruct {
 public:
  CommonLang::Str userName;
  CommonLang::Str messageId;

  static CommonLang::Ref<SystemThumbsUpBody> Create(const CommonLang::Str& userName,
                                                    const CommonLang::Str& messageId);
  // Throws as Decode.
  static CommonLang::Ref<SystemThumbsUpBody> Parse(const CommonLang::Str& json);

  void Decode(const CommonLang::Str& content) override;
  CommonLang::Str Encode() const override;
};

class SystemMessage {
 public:
  SystemMessage() = delete;

  // The logged-in chat user id, the sender of the built messages; the
  // facade installs it. Unset, the sender is 0.
  static inline std::function<int64_t()> CurrentUserProvider;

  // A new system message of session `sessionId` with a text-type body.
  // The payload record is made but not attached: the body's content
  // stays unset, and the time stays 0.
  static CommonLang::Ref<Message> CreateTextSystemMsg(const CommonLang::Str& sessionId,
                                                      const CommonLang::Str& content);
  // As CreateTextSystemMsg, with a thumbs-up body.
  static CommonLang::Ref<Message> CreateSystemThumbsUpMsg(const CommonLang::Str& userName,
                                                          const CommonLang::Str& messageId,
                                                          const CommonLang::Str& sessionId);

  static void ResetForTests() { CurrentUserProvider = nullptr; }
};
