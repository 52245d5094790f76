// ClientEventQueue: its one-byte count refuses longer queues instead of
// misframing the stream, and reading keeps what is not a client event as
// none.

#include <gtest/gtest.h>

#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "zone/messages/client_events.h"
#include "zone/messages/system_messages.h"
#include "zone/tests/client_message_frames.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::DecodeFrameAs;
using testing::EncodeFrame;

// Each event holds its own index as Seconds, so a test can tell from the value whether an event
// kept its place. Adding does not enforce the limit; a queue of 256 can be built and is refused
// when written.
Ref<ClientEventQueue> QueueOf(int32_t n) {
  auto q = New<ClientEventQueue>();
  for (int32_t i = 0; i < n; ++i) q->EventQueue->Add(New<GamePauseEvent>(static_cast<float>(i)));
  return q;
}

TEST(ClientEventQueueTest, CarriesAtMost255Events) {
  const auto full = EncodeFrame(*QueueOf(255));
  // The size check guards the index below. Byte 4 is the first after the type id and holds the
  // count, 255 as 0xFF.
  ASSERT_GT(full.size(), 5u);
  EXPECT_EQ(full[4], 0xFF);
  const auto back = DecodeFrameAs<ClientEventQueue>(full);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->EventQueue->Count(), 255);
  EXPECT_EQ(std::dynamic_pointer_cast<GamePauseEvent>((*back->EventQueue)[254])->Seconds, 254.0f);
}

TEST(ClientEventQueueTest, RefusesLongerQueuesBeforeWriting) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  try {
    // WriteExternal is called directly because EncodeFrame would put the type id into the buffer
    // first, and the length could then not be 0.
    QueueOf(256)->WriteExternal(out);
    FAIL() << "a queue of 256 events was written";
  } catch (const CommonLang::IOException& e) {
    EXPECT_STREQ(e.what(), "ClientEventQueue overflow : 256 > 255");
  }
  EXPECT_EQ(buffer.Length(), 0);
}

// Unusable entries keep their slots, so the count stays 3 and the resume event is still found at
// index 1. Dropping them would shift it to index 0.
TEST(ClientEventQueueTest, ReadingKeepsOtherRecordsAsNone) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  out.PutS32(0x8309);
  out.PutU8(3);
  out.PutExt(New<TestMessageBox>("not a client event"));
  out.PutExt(New<GameResumeEvent>());
  out.PutS32(0);  // none

  const auto back = DecodeFrameAs<ClientEventQueue>(CommonLang::testing::BytesOf(buffer));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->EventQueue->Count(), 3);
  EXPECT_EQ((*back->EventQueue)[0], nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<GameResumeEvent>((*back->EventQueue)[1]), nullptr);
  EXPECT_EQ((*back->EventQueue)[2], nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone
