// Chat events carry, after `To` and `Message`, only the fields of their
// kind; a kind outside the list carries none and is kept as read.

#include <gtest/gtest.h>

#include <string>

#include "zone/messages/chat_messages.h"
#include "zone/tests/client_message_frames.h"

namespace CommonAI::Zone {
namespace {

using testing::ClientGolden;
using testing::DecodeFrameAs;
using testing::EncodeFrame;

TEST(ChatEventTest, WritesOnlyTheFieldsOfItsKind) {
  for (const int to : {0, 1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(to);
    // Every field set: each kind leaves out what it does not carry.
    ChatEvent e(static_cast<ChatMessageType>(to));
    e.Message = "hello";
    e.Force = 3;
    e.FromPlayerUUID = "p-1";
    e.ToPlayerUUID = "p-2";
    const std::string golden = "chat_event_" + std::to_string(to);
    EXPECT_EQ(EncodeFrame(e), ClientGolden(golden));
    EXPECT_EQ(static_cast<int>(DecodeFrameAs<ChatEvent>(ClientGolden(golden))->To), to);
  }
}

}  // namespace
}  // namespace CommonAI::Zone
