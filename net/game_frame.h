#pragma once

// The frame of the game connection, both directions, little-endian:
//   u32 body length (as the body travels), u32 message id, body.
// On receive, bit 31 of the id marks a gzip body; the client never sets
// it. GameFrameReader reads and routes received frames; the socket runs
// it on its reader thread, tests and tools over any NetStream.
//
// Caps: an announced body over kMaxBodyLength, a body inflating past
// kMaxInflatedLength, or a message its bridge's full queue refuses, fails
// the read with GameFrameError (the connection ends as lost).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

class MessageBridge;
class NetStream;

namespace GameFrame {

inline constexpr size_t kHeaderSize = 8;
inline constexpr uint32_t kCompressedBit = 0x80000000u;
inline constexpr uint32_t kMaxBodyLength = 16u << 20;
inline constexpr size_t kMaxInflatedLength = size_t{64} << 20;
// The heartbeat pair.
inline constexpr int32_t PingId = 990000;
inline constexpr int32_t PongId = 990001;
// The reader's buffer: at most this much per read call.
inline constexpr size_t kReadBufferSize = 1024;

struct Header {
  uint32_t length = 0;
  uint32_t id = 0;  // bit 31 cleared
  bool compressed = false;
};

// A frame that breaks the caps or does not inflate.
class GameFrameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Header DecodeHeader(std::span<const std::byte, kHeaderSize> bytes) noexcept;
// The header at the start of `bytes`. Throws GameFrameError when fewer
// than kHeaderSize bytes are given.
Header DecodeHeader(std::string_view bytes);
std::array<std::byte, kHeaderSize> EncodeHeader(uint32_t length, uint32_t id) noexcept;
// The whole frame of `body` under `id` (never compressed).
std::string EncodeFrame(uint32_t id, std::string_view body);
// Gunzips a whole body; an empty body stays empty. Throws GameFrameError
// on a bad stream, trailing data, or output past `cap`.
std::string Decompress(std::string_view body, size_t cap = kMaxInflatedLength);

}  // namespace GameFrame

// Reads frames from one stream and hands them on: PongId is consumed with
// a "Recv:" trace, an id the chat table defines goes to the chat bridge,
// anything else to the game bridge; every frame clears the game bridge's
// heartbeat. One thread at a time.
class GameFrameReader {
 public:
  // Thrown when the peer ended the stream (a read returned nothing).
  class EndOfStream : public std::runtime_error {
   public:
    EndOfStream() : std::runtime_error("The connection was closed by the remote host") {}
  };

  GameFrameReader(std::shared_ptr<NetStream> stream, std::shared_ptr<MessageBridge> gameBridge,
                  std::shared_ptr<MessageBridge> imBridge);

  // Reads and routes one frame. Throws NetIoException, EndOfStream,
  // GameFrameError.
  void Read();
  // Reads exactly `count` bytes, at most kReadBufferSize per call; the
  // result grows as the bytes arrive.
  std::string Read(size_t count);

 private:
  std::shared_ptr<NetStream> mStream;
  std::shared_ptr<MessageBridge> mGame;
  std::shared_ptr<MessageBridge> mIm;
  std::array<std::byte, GameFrame::kReadBufferSize> mBuffer{};
};
