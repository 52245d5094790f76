#pragma once

// A one-class codec for the message session tests. Body forms:
// - kind 1: s32 MessageID, u16 byte count, UTF-8 text (a whole message);
// - kind 2: read as a message from its s32 MessageID alone, leaving the
//   rest unread (a decode that stops short of the frame's end);
// - any other kind: not known (doDecode is false, nothing more is read).
// doEncode writes kind 1, and refuses (writing nothing) a message whose
// text is "!noencode" or that is no TestSessionMessage.

#include <cstdint>
#include <string>

#include "base/binding/type_builder.h"
#include "base/io/net_message.h"
#include "base/io/net_package_codec.h"
#include "base/lang/str.h"

namespace CommonNetWork::Testing {

class TestSessionMessage : public CommonLang::NetMessage {
  CL_REFLECT(TestSessionMessage)
  TestSessionMessage() = default;
  TestSessionMessage(int32_t messageId, CommonLang::Str text) : Text(std::move(text)) { SetMessageID(messageId); }

  CommonLang::Str Text;

  void WriteExternal(CommonLang::IOutputStream&) override {}
  void ReadExternal(CommonLang::IInputStream&) override {}
};

class TestSessionCodec : public CommonLang::INetPackageCodec {
 public:
  bool doDecode(CommonLang::Stream& input, CommonLang::Ref<CommonLang::Object>& message) override;
  bool doEncode(CommonLang::Stream& output, const CommonLang::Ref<CommonLang::Object>& message) override;
};

// The kind-1 body of a message.
std::string TestSessionBody(int32_t messageId, const std::string& text);

}  // namespace CommonNetWork::Testing
