#include "netlib/write_stream.h"

#include "base/io/little_edian.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "netlib/network.h"

namespace CommonNetWork {

WriteStream::WriteStream(Network* network, CommonLang::MemoryStream* stream) : stream(stream), network(network) {
  Reset();
}

void WriteStream::Reset() {
  stream->SetPosition(0);
  stream->SetLength(0);
}

void WriteStream::DemandSpace(int32_t required) {
  if (static_cast<int64_t>(stream->Capacity()) < stream->Position() + required && network != nullptr)
    network->Flush();
}

void WriteStream::Reserve(int32_t required) {
  DemandSpace(required);
  if (static_cast<int64_t>(stream->Capacity()) < stream->Position() + required)
    throw CommonLang::IOException("send stream full");
}

void WriteStream::write(uint8_t v) {
  Reserve(1);
  stream->WriteByte(v);
}

void WriteStream::writeBytes(std::span<const uint8_t> v) {
  if (v.empty()) return;
  if (v.size() > static_cast<size_t>(stream->Capacity())) throw CommonLang::IOException("send stream full");
  Reserve(static_cast<int32_t>(v.size()));
  stream->Write(v);
}

void WriteStream::writeInt(int32_t v) {
  Reserve(4);
  uint8_t intbyte[4];
  int32_t at = 0;
  CommonLang::LittleEdian::PutS32(intbyte, at, v);
  stream->Write(intbyte);
}

void WriteStream::writeVarint32(int32_t value) {
  if (value < 0) throw CommonLang::ArgumentException("negetive not support", "value");
  auto rest = static_cast<uint32_t>(value);
  int32_t size = 1;
  for (uint32_t v = rest; v >= 0x80; v >>= 7) ++size;
  Reserve(size);  // all of it, so a full stream never takes half a varint
  while (true) {
    DemandSpace(1);
    if (rest < 0x80) {
      stream->WriteByte(static_cast<uint8_t>(rest));
      return;
    }
    stream->WriteByte(static_cast<uint8_t>((rest & 0x7F) | 0x80));
    rest >>= 7;
  }
}

}  // namespace CommonNetWork
