#pragma once

// WriteStream: the frame-driven transport's send stream. Writers append
// bytes, ints (4 bytes little-endian) and base-128 varints during a frame;
// the transport flushes them to its peer once a frame. A write that finds
// the stream's storage full asks the transport to flush first.
//
// The stream never grows past its storage: a write that still has no room
// after that flush (the peer took nothing, or the run is larger than the
// whole stream) throws IOException and writes nothing, rather than grow
// without bound while the connection is down.
//
// Threading: main thread only.

#include <cstdint>
#include <span>

namespace CommonLang {
class MemoryStream;
}

namespace CommonNetWork {

class Network;

class WriteStream {
 public:
  // Rewinds and empties `stream`. `network` may be null (nothing to flush to).
  WriteStream(Network* network, CommonLang::MemoryStream* stream);
  WriteStream(const WriteStream&) = delete;
  WriteStream& operator=(const WriteStream&) = delete;

  // Rewinds and empties the stream.
  void Reset();
  // Flushes the transport when fewer than `required` bytes of storage are left.
  void DemandSpace(int32_t required);

  void write(uint8_t v);
  void writeBytes(std::span<const uint8_t> v);
  void writeInt(int32_t v);
  // Throws ArgumentException "negetive not support" for a negative `value`.
  void writeVarint32(int32_t value);

 private:
  // DemandSpace, then throws when the room is still missing.
  void Reserve(int32_t required);

  CommonLang::MemoryStream* stream;
  Network* network;
};

}  // namespace CommonNetWork
