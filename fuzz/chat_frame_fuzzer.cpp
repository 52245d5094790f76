// Feeds arbitrary bytes to the standalone chat socket's frame reader as a
// peer would send them, in reads of a size the first byte picks, and hands
// every frame read to the chat bridge for decoding and dispatch. The
// reader may refuse only by its own errors (the end of the stream, a frame
// past the caps); nothing may crash, and no frame may carry more than the
// caps allow.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "im/standalone/im_message_bridge.h"
#include "im/standalone/im_net_socket.h"
#include "net/game_frame.h"
#include "net/testing/memory_net_stream.h"
#include "protocol/impb/chat.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t readChunk = 1 + data[0] % 64;
  NetTesting::MemoryNetStream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), readChunk);
  std::array<std::byte, IMNetSocket::kBufferSize> buffer{};

  IMMessageBridge bridge("impb");
  int64_t seen = 0;
  bridge.Catch<impb::IMReceiveMessageS2C>([&](const impb::IMReceiveMessageS2C& m) { seen += m.msglist_size(); });
  auto script = std::make_shared<MsgPackage>();
  script->type = impb::IMLoginRep::descriptor();
  script->repCallback = [&](const IMMessageBridge::MessagePtr& m) { seen += m != nullptr ? 1 : 0; };
  bridge.CatchByLua(script);
  // Waits in the send queue (never connected) and in the reply list.
  bridge.Send(impb::IMGetUserReq(), "impb.IMGetUserRep", [&](const IMMessageBridge::MessagePtr&) { ++seen; });

  for (;;) {
    try {
      const IMNetSocket::Frame frame = IMNetSocket::ReadFrame(stream, buffer);
      if (frame.payload.size() > GameFrame::kMaxInflatedLength) tolvane_fuzz::Fail("chat frame", "a body past the cap");
      if ((frame.id & GameFrame::kCompressedBit) != 0) tolvane_fuzz::Fail("chat frame", "the gzip bit stayed in the id");
      bridge.AddData(static_cast<int32_t>(frame.id), frame.payload);
    } catch (const IMNetSocket::EndOfStream&) {
      break;
    } catch (const IMNetSocket::FrameBreach&) {
      break;
    }
  }
  bridge.Update();
  if (bridge.QueuedCount() != 0) tolvane_fuzz::Fail("chat bridge", "a received message stayed queued");
  return 0;
}
