#include "im/core/uuid.h"

#include <mutex>
#include <random>

using CommonLang::Str;

namespace {

std::mutex gUuidMutex;
MessageUuid::Source gUuidSource;  // guarded by gUuidMutex; empty means the default

MessageUuid::Bytes DefaultUuidBytes() {
  thread_local std::mt19937_64 engine([] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }());
  MessageUuid::Bytes out{};
  for (size_t i = 0; i < out.size(); i += 8) {
    uint64_t v = engine();
    for (size_t k = 0; k < 8; ++k) out[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  return out;
}

}  // namespace

Str MessageUuid::NewText() {
  Source source;
  {
    std::lock_guard<std::mutex> lock(gUuidMutex);
    source = gUuidSource;
  }
  Bytes b = source ? source() : DefaultUuidBytes();
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Format(b);
}

Str MessageUuid::Format(const Bytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  s.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
    s.push_back(kHex[bytes[i] >> 4]);
    s.push_back(kHex[bytes[i] & 0x0F]);
  }
  return Str(std::move(s));
}

void MessageUuid::SetSource(Source source) {
  std::lock_guard<std::mutex> lock(gUuidMutex);
  gUuidSource = std::move(source);
}
