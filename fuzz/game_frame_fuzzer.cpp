// Reads arbitrary bytes as the received side of the game connection: the
// frame reader over an in-memory stream, routing into a game and a chat
// bridge, then one dispatch of everything queued. The first byte picks how
// many bytes each stream read hands out (1 to 8, or all), so split headers
// and bodies are reached. A refused frame ends the reading with the
// reader's own error (a broken or oversized frame); anything else aborts.
// The caps keep every allocation far below the fuzzer's malloc limit.

#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/testing/memory_net_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t chunk = data[0] % 9 == 0 ? SIZE_MAX : data[0] % 9;
  auto stream = std::make_shared<NetTesting::MemoryNetStream>(
      std::string(reinterpret_cast<const char*>(data + 1), size - 1), chunk);
  auto game = std::make_shared<MessageBridge>("gamepb", true);
  auto im = std::make_shared<MessageBridge>("impb", false);
  GameFrameReader reader(stream, game, im);
  size_t frames = 0;
  try {
    for (;;) {
      reader.Read();
      ++frames;
    }
  } catch (const GameFrameReader::EndOfStream&) {
  } catch (const GameFrame::GameFrameError&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game_frame_fuzzer: unexpected failure: %s\n", e.what());
    std::abort();
  }
  if (stream->LargestRead() > GameFrame::kReadBufferSize) {
    std::fprintf(stderr, "game_frame_fuzzer: a read past the buffer\n");
    std::abort();
  }
  if (game->QueuedCount() + im->QueuedCount() > frames) {
    std::fprintf(stderr, "game_frame_fuzzer: more messages than frames\n");
    std::abort();
  }
  game->OnConnected();
  im->OnConnected();
  game->Update();
  im->Update();
  if (game->QueuedCount() + im->QueuedCount() != 0) {
    std::fprintf(stderr, "game_frame_fuzzer: a message left undispatched\n");
    std::abort();
  }
  return 0;
}
