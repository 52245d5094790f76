/*
 * Checks the JSON texts that message bodies are stored and sent as, in both directions. Encoding
 * is held against exact texts, so member order, escapes and nulls are all part of the format.
 * Decoding differs by kind of body: text and system bodies show "*" for what they cannot read,
 * custom bodies log an error and keep what they have read so far, and media bodies throw. The
 * packet body has no coding and throws both ways. Each case uses a fresh body, so nothing carries
 * over between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/lang/exceptions.h"
#include "im/core/audio_body.h"
#include "im/core/custom_body.h"
#include "im/core/image_body.h"
#include "im/core/packet_body.h"
#include "im/core/system_message.h"
#include "im/core/text_body.h"
#include "im/core/video_body.h"
#include "platform/engine/engine_log.h"

namespace {

using CommonLang::Str;
using Platform::Engine::LogCapture;
using Platform::Engine::LogType;

// Counts only entries of the error type, so other log output during a decode does not disturb the
// check.
int32_t ErrorCount(const LogCapture& capture) {
  int32_t n = 0;
  for (const auto& entry : capture.Entries()) n += entry.type == LogType::Error ? 1 : 0;
  return n;
}

Str Encoded(const Str& content) {
  TextBody body;
  body.content = content;
  return body.encode();
}

// Starts from a body with null content, so a "*" in the result was put there by the decode.
Str DecodedText(const Str& text) {
  TextBody body;
  body.decode(text);
  return body.content;
}

TEST(BodyCodecTest, EncodesTheGoldenTexts) {
  CustomBody custom;
  custom.content = Str("\xC3\xA9");
  CustomBody customPair;
  customPair.customType = Str("map");
  customPair.content = Str("\"\xF0\x9F\x98\x80\"");
  SystemBody thumbs;
  thumbs.type = SystemBody::TYPE_THUMBS_UP;
  SystemBody systemText;
  systemText.content = Str("x\xC3\xA9\n");
  // Only some members are set, so the expected text also shows the defaults: numbers are written
  // as 0 and unset strings as null, and no member is left out.
  ImageBody image;
  image.url = Str("u");
  image.size = 5;
  image.width = -1;
  AudioBody audio;
  audio.time = 3;
  VideoBody video;
  video.thumbnailUrl = Str("t");
  video.height = 2;

  struct Case {
    const char* name;
    Str encoded;
    std::string golden;
  };
  const Case cases[] = {
      {"text non-ascii raw", Encoded(Str("h\xC3\xA9llo")), "{\"content\":\"h\xC3\xA9llo\"}"},
      {"text pair raw", Encoded(Str("\xF0\x9F\x98\x80")), "{\"content\":\"\xF0\x9F\x98\x80\"}"},
      {"text null", Encoded(Str()), "{\"content\":null}"},
      {"text quote", Encoded(Str("say \"hi\"")), R"({"content":"say \"hi\""})"},
      {"text real backslash n", Encoded(Str("a\\nb")), R"({"content":"a\\nb"})"},
      {"text line break", Encoded(Str("a\nb")), R"({"content":"a\nb"})"},
      {"text other control", Encoded(Str("\x01")), R"({"content":"\u0001"})"},
      {"custom escapes kept, null type", custom.encode(),
       R"({"customType":null,"content":"\u00E9"})"},
      {"custom pair", customPair.encode(), R"({"customType":"map","content":"\"\uD83D\uDE00\""})"},
      {"system thumbs-up", thumbs.encode(), R"({"type":1,"content":null})"},
      {"system text", systemText.encode(), "{\"type\":0,\"content\":\"x\xC3\xA9\\n\"}"},
      {"image", image.encode(),
       R"({"url":"u","size":5,"width":-1,"height":0,"thumbnailUrl":null})"},
      {"audio", audio.encode(), R"({"url":null,"size":0,"time":3})"},
      {"video", video.encode(),
       R"({"thumbnailUrl":"t","url":null,"size":0,"width":0,"height":2,"time":0})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.encoded, Str(c.golden)) << c.name;
}

// The prefixes are compared to the letter; the audio one has no space before its colon, unlike the
// other five.
TEST(BodyCodecTest, ToStringPrefixesTheEncodedText) {
  TextBody text;
  CustomBody custom;
  ImageBody image;
  AudioBody audio;
  VideoBody video;
  SystemBody system;
  EXPECT_EQ(text.ToString(), Str("TextBody : ") + text.encode());
  EXPECT_EQ(custom.ToString(), Str("CustomBody : ") + custom.encode());
  EXPECT_EQ(image.ToString(), Str("ImageBody : ") + image.encode());
  EXPECT_EQ(audio.ToString(), Str("AudioBody: ") + audio.encode());
  EXPECT_EQ(video.ToString(), Str("VideoBody : ") + video.encode());
  EXPECT_EQ(system.ToString(), Str("SystemBody : ") + system.encode());
}

TEST(BodyCodecTest, TextDecodeReadsWhatItCanAndShowsStarOtherwise) {
  struct Case {
    const char* name;
    Str text;
    std::string content;
  };
  // The reader is more lenient than JSON in two spots: it takes \' as an apostrophe, and it turns
  // half of a surrogate pair into U+FFFD (the bytes EF BF BD). Otherwise the whole text must be
  // one object with a string content; even a single character after the closing brace gives "*".
  const Case cases[] = {
      {"plain", Str(R"({"content":"abc"})"), "abc"},
      {"apostrophe escape", Str(R"({"content":"it\'s"})"), "it's"},
      {"lone surrogate", Str(R"({"content":"\uD800x"})"), "\xEF\xBF\xBDx"},
      {"escaped pair", Str(R"({"content":"\uD83D\uDE00"})"), "\xF0\x9F\x98\x80"},
      {"other members ignored", Str(R"({"type":2,"content":"a"})"), "a"},
      {"empty object", Str("{}"), "*"},
      {"not json", Str("hello"), "*"},
      {"empty text", Str::Empty(), "*"},
      {"null text", Str(), "*"},
      {"number", Str(R"({"content":5})"), "*"},
      {"json null", Str(R"({"content":null})"), "*"},
      {"array", Str(R"(["content"])"), "*"},
      {"trailing text", Str(R"({"content":"a"}x)"), "*"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodedText(c.text), Str(c.content)) << c.name;
}

// Texts stored by earlier builds stand un-escaped: a raw line break, or a
// typed backslash pair that reads as its escape, or a bare quote that
// cannot be read at all.
TEST(BodyCodecTest, TextDecodeReadsOldStoredTextsAsWritten) {
  struct Case {
    const char* name;
    Str stored;
    std::string content;
  };
  // In these ordinary literals \n is a real line break, while \\n is a backslash and an n in the
  // stored text. The second also decodes to a line break, so a backslash the user typed cannot be
  // told from an escape. An unknown escape such as \q makes the whole text unreadable.
  const Case cases[] = {
      {"raw line break", Str("{\"content\":\"a\nb\"}"), "a\nb"},
      {"raw non-ascii", Str("{\"content\":\"h\xC3\xA9llo\"}"), "h\xC3\xA9llo"},
      {"typed backslash n", Str("{\"content\":\"a\\nb\"}"), "a\nb"},
      {"typed backslash apostrophe", Str("{\"content\":\"\\'\"}"), "'"},
      {"bare quote", Str("{\"content\":\"say \"hi\"\"}"), "*"},
      {"lone backslash", Str("{\"content\":\"a\\qb\"}"), "*"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodedText(c.stored), Str(c.content)) << c.name;
}

TEST(BodyCodecTest, TextAndSystemRoundTripEveryContent) {
  // The NUL case needs its length of 5, as the string would otherwise end at the NUL and lose the
  // x. The empty content must come back empty and not as "*", which stands only for unreadable
  // text.
  const std::string contents[] = {
      "say \"hi\"",
      "C:\\dir\\new",
      "a\\nb",
      "tab\tcr\rlf\nbell\x07",
      std::string("nul\0x", 5),
      "h\xC3\xA9llo \xE4\xB8\xAD \xF0\x9F\x98\x80",
      "<sprite=3> @name ",
      "",
  };
  for (const std::string& content : contents) {
    EXPECT_EQ(DecodedText(Encoded(Str(content))), Str(content)) << content;
    SystemBody system;
    system.type = SystemBody::TYPE_THUMBS_UP;
    system.content = Str(content);
    SystemBody back;
    back.decode(system.encode());
    EXPECT_EQ(back.content, Str(content)) << content;
    CustomBody custom;
    custom.customType = Str("1");
    custom.content = Str(content);
    CustomBody customBack;
    customBack.decode(custom.encode());
    EXPECT_EQ(customBack.content, Str(content)) << content;
  }
}

TEST(BodyCodecTest, CustomDecodeLogsOnceAndKeepsWhatItRead) {
  struct Case {
    const char* name;
    Str text;
    Str customType;
    Str content;
    int32_t errors;
  };
  // The members are read in the order customType, content, and the first failure ends the reading
  // with one logged error. So a missing type leaves the content null even though "b" is there,
  // while a bad content keeps the type already read. An explicit null is a valid value and logs
  // nothing.
  const Case cases[] = {
      {"both", Str(R"({"customType":"a","content":"b"})"), Str("a"), Str("b"), 0},
      {"nulls read as null", Str(R"({"customType":null,"content":null})"), Str(), Str(), 0},
      {"type only", Str(R"({"customType":"a"})"), Str("a"), Str(), 1},
      {"content a number", Str(R"({"customType":"a","content":1})"), Str("a"), Str(), 1},
      {"type missing", Str(R"({"content":"b"})"), Str(), Str(), 1},
      {"not json", Str("x"), Str(), Str(), 1},
      {"empty", Str::Empty(), Str(), Str(), 1},
  };
  for (const Case& c : cases) {
    // A new capture for each case starts the error count at 0, and it must exist before the decode
    // that may log.
    LogCapture capture;
    CustomBody body;
    body.decode(c.text);
    EXPECT_EQ(body.customType, c.customType) << c.name;
    EXPECT_EQ(body.content, c.content) << c.name;
    EXPECT_EQ(ErrorCount(capture), c.errors) << c.name;
  }
}

// The type is written by encode() but not taken back by decode(): a text with type 1 still leaves
// the body at type 0.
TEST(BodyCodecTest, SystemDecodeTakesContentOnlyAndKeepsTypeZero) {
  struct Case {
    const char* name;
    Str text;
    std::string content;
  };
  const Case cases[] = {
      {"type and content", Str(R"({"type":1,"content":"x"})"), "x"},
      {"json null", Str(R"({"type":1,"content":null})"), "*"},
      {"no content", Str(R"({"type":1})"), "*"},
      {"empty text", Str::Empty(), "*"},
      {"not json", Str("{"), "*"},
  };
  for (const Case& c : cases) {
    SystemBody body;
    body.decode(c.text);
    EXPECT_EQ(body.content, Str(c.content)) << c.name;
    EXPECT_EQ(body.type, 0) << c.name;
  }
}

TEST(BodyCodecTest, MediaDecodeReadsIntegersAndPassesErrorsOn) {
  ImageBody image;
  // The width is a 32-bit field and keeps only the low 32 bits: 4294967297 is 2^32 + 1 and becomes
  // 1. The negative audio time below wraps in the same way, as -4294967295 is -2^32 + 1 and also
  // gives 1.
  image.decode(Str(R"({"url":"u","size":5,"width":4294967297,"height":-2,"thumbnailUrl":"t"})"));
  EXPECT_EQ(image.url, "u");
  EXPECT_EQ(image.size, 5);
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.height, -2);
  EXPECT_EQ(image.thumbnailUrl, "t");

  VideoBody video;
  video.thumbnailUrl = Str("t");
  video.url = Str("\xC3\xA9");
  // The lowest 64-bit value shows that the size passes through at full width, without the wrap of
  // the 32-bit members.
  video.size = INT64_MIN;
  video.width = 3;
  video.height = 4;
  video.time = 5;
  VideoBody videoBack;
  videoBack.decode(video.encode());
  // Comparing the encoded texts checks all six members at once.
  EXPECT_EQ(videoBack.encode(), video.encode());

  AudioBody audio;
  audio.decode(Str(R"({"url":null,"size":9,"time":-4294967295})"));
  // A null url is accepted, although a number in its place is refused below.
  EXPECT_TRUE(audio.url.IsNull());
  EXPECT_EQ(audio.size, 9);
  EXPECT_EQ(audio.time, 1);

  // Each text but the last two has a single thing wrong with it, so each shows one rule. An
  // integer too large for 32 bits wraps, but one beyond 64 bits, a fraction or a quoted number is
  // refused.
  const char* badImages[] = {
      R"({"url":"u","size":5,"width":1,"height":2})",                        // missing member
      R"({"url":1,"size":5,"width":1,"height":2,"thumbnailUrl":"t"})",       // url not a string
      R"({"url":"u","size":"5","width":1,"height":2,"thumbnailUrl":"t"})",   // size a string
      R"({"url":"u","size":5.5,"width":1,"height":2,"thumbnailUrl":"t"})",   // not an integer
      R"({"url":"u","size":1e30,"width":1,"height":2,"thumbnailUrl":"t"})",  // beyond 64 bits
      "not json",
      "",
  };
  for (const char* text : badImages) {
    ImageBody body;
    EXPECT_THROW(body.decode(Str(text)), CommonLang::FormatException) << text;
  }
  AudioBody badAudio;
  EXPECT_THROW(badAudio.decode(Str(R"({"url":"u","size":1})")), CommonLang::FormatException);
  VideoBody badVideo;
  EXPECT_THROW(badVideo.decode(Str("[]")), CommonLang::FormatException);
}

TEST(BodyCodecTest, PacketCodingIsNotImplemented) {
  PacketBody packet;
  EXPECT_THROW(packet.decode(Str("{}")), CommonLang::NotImplementedException);
  // The cast to void drops the result on purpose, since only the exception matters. The checks
  // after it show that the failed calls left the starting values in place.
  EXPECT_THROW((void)packet.encode(), CommonLang::NotImplementedException);
  EXPECT_EQ(packet.packetID, 0);
  EXPECT_EQ(packet.status, PacketBody::STATUS_NO_RECEIVE);
  EXPECT_EQ(packet.type, PacketBody::TYPE_SINGLE);
}

// New strings are null rather than empty, and the difference reaches the encoded text: null is
// written as null, an empty string as "".
TEST(BodyCodecTest, NewBodiesAreEmpty) {
  TextBody text;
  CustomBody custom;
  ImageBody image;
  EXPECT_TRUE(text.content.IsNull());
  EXPECT_TRUE(custom.customType.IsNull());
  EXPECT_TRUE(custom.content.IsNull());
  EXPECT_EQ(custom.CustomInfo, nullptr);
  EXPECT_TRUE(image.url.IsNull());
  EXPECT_TRUE(image.thumbnailUrl.IsNull());
}

}  // namespace
