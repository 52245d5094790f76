// The custom chat payload: a shared position written and read back, the
// payloads of testdata/chat/custom_payloads.json (valid ones and texts
// from other players that must read as none), the size caps, and
// forwarding, which writes back only what was read.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tolvane_paths.h"
#include "ui/panels/chat_custom_data.h"
#include "ui/testing/ui_fixture_world.h"

namespace {

using Pos = ChatCustomData::SharePos;

// Checks the chat payload by writing it to JSON text, parsing that text and comparing the results,
// including a second round that stands for forwarding. A position travels as JSON text inside the
// content string, and parsing turns it into the info object that this cast looks for; the cast
// gives null when there is no info or one of another class. Texts that break a rule must parse to
// null, not to a partly filled payload.
const Pos* ChatPosOf(const ChatCustomData& data) { return dynamic_cast<const Pos*>(data.customInfo.get()); }

// Both read alike: kind, content and the position, if any.
void ExpectSamePayload(const ChatCustomData& a, const ChatCustomData& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.content, b.content);
  const Pos* pa = ChatPosOf(a);
  const Pos* pb = ChatPosOf(b);
  // Either both have a position or neither has, so the single null test below covers both. A
  // failure here leaves this helper only, not the calling test.
  ASSERT_EQ(pa == nullptr, pb == nullptr);
  if (pa == nullptr) return;
  EXPECT_EQ(pa->x, pb->x);
  EXPECT_EQ(pa->y, pb->y);
  EXPECT_EQ(pa->desc, pb->desc);
}

TEST(ChatCustomDataTest, SharedPositionWritesTypeContentAndANullInfoAndReadsBack) {
  const auto made = ChatCustomData::createSharePos(3, 4, "camp");
  EXPECT_EQ(made->toJsonString(),
            R"({"type":1,"content":"{\"x\":3,\"y\":4,\"desc\":\"camp\"}","customInfo":null})");
  // Creating a position fills just the content; the info object appears when the text is parsed.
  EXPECT_EQ(made->customInfo, nullptr);

  const auto read = ChatCustomData::parseCustomData(made->toJsonString());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->type, ChatCustomData::TYPE_POS);
  const Pos* pos = ChatPosOf(*read);
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->x, 3);
  EXPECT_EQ(pos->y, 4);
  EXPECT_EQ(pos->desc, "camp");
}

TEST(ChatCustomDataTest, ForwardingWritesTheReadPositionAndReadsAlikeAgain) {
  // Non-ASCII goes out escaped and comes back as it was.
  const auto read = ChatCustomData::parseCustomData(ChatCustomData::createSharePos(-12, 40, "分享 \"x\"")->toJsonString());
  ASSERT_NE(read, nullptr);
  const std::string forwarded = read->toJsonString();
  EXPECT_EQ(forwarded,
            R"({"type":1,"content":"{\"x\":-12,\"y\":40,\"desc\":\"\\u5206\\u4eab \\\"x\\\"\"}",)"
            R"("customInfo":{"x":-12,"y":40,"desc":"\u5206\u4eab \"x\""}})");
  const auto again = ChatCustomData::parseCustomData(forwarded);
  ASSERT_NE(again, nullptr);
  ExpectSamePayload(*read, *again);
  EXPECT_EQ(ChatPosOf(*again)->desc, "分享 \"x\"");
}

TEST(ChatCustomDataTest, FixturePayloadsReadAsExpectedAndForwardAlike) {
  const std::string fixture =
      UiTesting::ReadFixture(std::filesystem::path(TOLVANE_TESTDATA) / "chat/custom_payloads.json");
  const nlohmann::json cases = nlohmann::json::parse(fixture).at("cases");
  // Without this an empty case list would pass with nothing checked.
  ASSERT_GT(cases.size(), 0u);
  for (const nlohmann::json& c : cases) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    const auto read = ChatCustomData::parseCustomData(c.at("text").get<std::string>());
    const nlohmann::json& expect = c.at("expect");
    // A null expectation marks a text that must be refused as a whole; a null "pos" further down
    // marks a valid payload without a position.
    if (expect.is_null()) {
      EXPECT_EQ(read, nullptr);
      continue;
    }
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->type, expect.at("type").get<int32_t>());
    EXPECT_EQ(read->content, expect.at("content").get<std::string>());
    const Pos* pos = ChatPosOf(*read);
    if (expect.at("pos").is_null()) {
      EXPECT_EQ(read->customInfo, nullptr);
    } else {
      ASSERT_NE(pos, nullptr);
      EXPECT_EQ(pos->x, expect.at("pos").at("x").get<int32_t>());
      EXPECT_EQ(pos->y, expect.at("pos").at("y").get<int32_t>());
      EXPECT_EQ(pos->desc, expect.at("pos").at("desc").get<std::string>());
    }
    const auto forwarded = ChatCustomData::parseCustomData(read->toJsonString());
    ASSERT_NE(forwarded, nullptr);
    ExpectSamePayload(*read, *forwarded);
  }
}

TEST(ChatCustomDataTest, TextsBeyondTheirCapsOrNotUtf8ReadAsNone) {
  const std::string atCap(ChatCustomData::kMaxContentBytes, 'a');
  struct Case {
    const char* name;
    std::string text;
    bool read;
  };
  // The content cap is inclusive: exactly kMaxContentBytes is read, one more is not. The
  // position's desc alone fills the cap, and the 23 bytes of JSON around it push the content over.
  // In the padded case the content is one byte long, so only the cap on the whole text can refuse
  // it.
  const Case cases[] = {
      {"content at its cap", R"({"type":2,"content":")" + atCap + R"("})", true},
      {"content one byte over", R"({"type":2,"content":")" + atCap + R"(a"})", false},
      {"a position whose desc is too long",
       ChatCustomData::createSharePos(1, 2, std::string(ChatCustomData::kMaxContentBytes, 'd'))->toJsonString(),
       false},
      {"whole text over its cap",
       R"({"type":2,"content":"a","pad":")" + std::string(ChatCustomData::kMaxJsonBytes, ' ') + R"("})", false},
      {"bad UTF-8 in content", "{\"type\":2,\"content\":\"\xff\xfe\"}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChatCustomData::parseCustomData(c.text) != nullptr, c.read);
  }
}

TEST(ChatCustomDataTest, InvokeRunsTheInfoOnlyWhenSet) {
  // A class that is not a position, used both to count the calls and to show what the writer does
  // with an unknown info.
  class CountingInfo final : public ChatCustomData::CustomInfo {
   public:
    void invoke() override { ++calls; }
    int calls = 0;
  };
  ChatCustomData data;
  data.invoke();  // no info: nothing
  auto info = std::make_shared<CountingInfo>();
  data.customInfo = info;
  data.invoke();
  EXPECT_EQ(info->calls, 1);
  // An info of another class writes as null.
  EXPECT_EQ(data.toJsonString(), R"({"type":0,"content":"","customInfo":null})");
}

}  // namespace
