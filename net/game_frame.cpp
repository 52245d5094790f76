/*
 * Packs and unpacks the 8-byte frame header, inflates bodies and routes received frames to a
 * bridge. GameFrameReader::Read() takes the header, checks the announced length before reading any
 * body, inflates if flagged, then dispatches by id. No bytes are buffered between calls, so the
 * stream position is the only progress kept. After an exception that position may be in the middle
 * of a frame, so reading cannot simply resume.
 */
#include "net/game_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/io/little_edian.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "net/message_bridge.h"
#include "net/net_stream.h"
#include "netlib/http_transport.h"

namespace GameFrame {

namespace {

// The header's two words, through the base library's little-endian codec.
uint32_t FrameReadU32(std::span<const std::byte, 4> bytes) {
  int32_t at = 0;
  return CommonLang::LittleEdian::GetU32(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), 4), at);
}

void FrameWriteU32(std::byte* out, uint32_t value) {
  int32_t at = 0;
  CommonLang::LittleEdian::PutU32(std::span(reinterpret_cast<uint8_t*>(out), 4), at, value);
}

}  // namespace

Header DecodeHeader(std::span<const std::byte, kHeaderSize> bytes) noexcept {
  Header header;
  header.length = FrameReadU32(bytes.first<4>());
  const uint32_t id = FrameReadU32(bytes.last<4>());
  // An id word of 0x800F1B31 gives compressed = true and id 0x000F1B31, which is 990001 (PongId).
  header.compressed = (id & kCompressedBit) != 0;
  header.id = id & ~kCompressedBit;
  return header;
}

Header DecodeHeader(std::string_view bytes) {
  // Must precede the fixed-size span below, which would otherwise cover bytes past the end of the
  // view.
  if (bytes.size() < kHeaderSize) throw GameFrameError("A frame header takes 8 bytes");
  return DecodeHeader(std::span<const std::byte, kHeaderSize>(reinterpret_cast<const std::byte*>(bytes.data()),
                                                              kHeaderSize));
}

// Length 5 with id 990000 becomes 05 00 00 00 30 1B 0F 00.
std::array<std::byte, kHeaderSize> EncodeHeader(uint32_t length, uint32_t id) noexcept {
  std::array<std::byte, kHeaderSize> header{};
  FrameWriteU32(header.data(), length);
  FrameWriteU32(header.data() + 4, id);
  return header;
}

std::string EncodeFrame(uint32_t id, std::string_view body) {
  const auto header = EncodeHeader(static_cast<uint32_t>(body.size()), id);
  std::string frame(kHeaderSize + body.size(), '\0');
  std::memcpy(frame.data(), header.data(), kHeaderSize);
  if (!body.empty()) std::memcpy(frame.data() + kHeaderSize, body.data(), body.size());
  return frame;
}

std::string Decompress(std::string_view body, size_t cap) {
  try {
    // The inflater takes its limit as an int32, so a larger cap is clamped; the default of 64 MiB
    // passes unchanged.
    return CommonNetWork::InflateGzip(body, static_cast<int32_t>(std::min<size_t>(cap, INT32_MAX)));
  } catch (const CommonLang::IOException& e) {
    throw GameFrameError(e.what());
  }
}

}  // namespace GameFrame

namespace {

// Limits only the up-front reservation: a 1 MiB body starts with 64 KiB and append grows it.
constexpr size_t kFrameReaderFirstReserve = 64 * 1024;

}  // namespace

GameFrameReader::GameFrameReader(std::shared_ptr<NetStream> stream,
                                 std::shared_ptr<MessageBridge> gameBridge,
                                 std::shared_ptr<MessageBridge> imBridge)
    : mStream(std::move(stream)), mGame(std::move(gameBridge)), mIm(std::move(imBridge)) {}

std::string GameFrameReader::Read(size_t count) {
  // The result grows with the bytes that came, never by what a header
  // announces: a peer that declares 16 MiB and sends little costs little.
  std::string result;
  result.reserve(std::min(count, kFrameReaderFirstReserve));
  while (result.size() < count) {
    // Never asks for more than is missing, which leaves the next frame in the stream: 2500 bytes
    // take reads of 1024, 1024 and 452 when each is filled. A short read just loops again.
    const size_t want = std::min(mBuffer.size(), count - result.size());
    const size_t got = mStream->Read(std::span(mBuffer.data(), want));
    // Without this throw an ended stream would loop forever, since the result would stop growing.
    if (got == 0) throw EndOfStream();
    result.append(reinterpret_cast<const char*>(mBuffer.data()), got);
  }
  return result;
}

void GameFrameReader::Read() {
  const std::string head = Read(GameFrame::kHeaderSize);
  const GameFrame::Header header = GameFrame::DecodeHeader(head);
  if (header.length > GameFrame::kMaxBodyLength)
    throw GameFrame::GameFrameError("The frame announces a body of " + std::to_string(header.length) +
                                    " bytes, past the cap");
  std::string body = Read(header.length);
  if (header.compressed) body = GameFrame::Decompress(body);

  // Reached only once the body has fully arrived and inflated, so a partial frame does not count
  // as a sign of life.
  if (mGame != nullptr) mGame->Pong();
  const auto id = static_cast<int32_t>(header.id);
  if (id == GameFrame::PongId) {
    Fun::Log(Fun::Tag::Server, "Recv:", "gamepb.PingRep", "ID:", id, ",Size:", body.size(), "Time:",
             TimeHelper::ServerTime());
    return;
  }
  // Without a chat bridge everything goes to the game bridge; if that is null too, the message is
  // dropped silently.
  MessageBridge* bridge = mIm != nullptr && mIm->CanDefined(id) ? mIm.get() : mGame.get();
  if (bridge != nullptr && !bridge->AddData(id, body))
    throw GameFrame::GameFrameError("The " + bridge->NameSpace() +
                                    " queue is full: the server sends faster than frames take its messages");
}
