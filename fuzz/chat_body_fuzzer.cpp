// Reads arbitrary bytes the ways the chat core reads texts from the chat
// server and from the store: the lenient JSON reader, every message body,
// the id-list and member columns, the session summaries and the game
// profile. None of them may crash; the reader and the body kinds that
// promise it may throw only their format errors; what reads must write
// back and read again alike.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "fuzz/fuzz_support.h"
#include "im/core/audio_body.h"
#include "im/core/custom_body.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_game_user_info.h"
#include "im/core/im_json.h"
#include "im/core/image_body.h"
#include "im/core/message.h"
#include "im/core/system_message.h"
#include "im/core/text_body.h"
#include "im/core/video_body.h"

namespace {

void ChatFuzzJson(std::string_view text) {
  IMJsonValue value;
  try {
    value = IMJson::Parse(text);
  } catch (const std::exception&) {
    return;
  }
  const std::string written = IMJson::Write(value);
  if (IMJson::Write(IMJson::Parse(written)) != written) tolvane_fuzz::Fail("chat json", "a written value reads back otherwise");
}

void ChatFuzzBodies(const CommonLang::Str& text) {
  TextBody textBody;
  textBody.decode(text);
  TextBody again;
  again.decode(textBody.encode());
  if (again.content != textBody.content) tolvane_fuzz::Fail("text body", "an encoded text reads back otherwise");
  CustomBody custom;
  custom.decode(text);
  SystemBody system;
  system.decode(text);
  // The media bodies pass their format errors on to the caller.
  try {
    ImageBody image;
    image.decode(text);
  } catch (const std::exception&) {
  }
  try {
    AudioBody audio;
    audio.decode(text);
  } catch (const std::exception&) {
  }
  try {
    VideoBody video;
    video.decode(text);
  } catch (const std::exception&) {
  }
}

void ChatFuzzColumns(const CommonLang::Str& text) {
  Message message;
  message.parseAitList(text);
  message.parseThumbsUpList(text);
  Message again;
  again.parseAitList(message.toJsonAitList());
  if (again.toJsonAitList() != message.toJsonAitList()) tolvane_fuzz::Fail("mention list", "a written list reads back otherwise");
  IMChannelEntity channel;
  channel.parseMemberList(text);
  IMChannelEntity::SimpleMessage summary;
  summary.parse(text);
  if (const auto profile = IMGameUserInfo::Create(text)) {
    const CommonLang::Str written = profile->EncodeGameUserInfo();
    const auto read = IMGameUserInfo::Create(written);
    if (read == nullptr || read->EncodeGameUserInfo() != written)
      tolvane_fuzz::Fail("game profile", "a written profile reads back otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ChatFuzzJson(bytes);
  const CommonLang::Str text{std::string(bytes)};
  ChatFuzzBodies(text);
  ChatFuzzColumns(text);
  return 0;
}
