// Reads arbitrary bytes as what a peer sends the asynchronous message
// session: frame after frame through its receive record (the head, then a
// body whose storage grows as its bytes come) and its decoder with the
// session tests' codec, whole and in small receives, until the record or
// the decoder refuses or the bytes run out. Only the library's own
// refusals may come out, and no body may hold more than twice what came
// (or 64 KiB) nor more than its length.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "netlib/net_session_async.h"
#include "netlib/tests/support/test_session_codec.h"

namespace {

class AsyncFrameFuzzSession : public CommonNetWork::NetSessionAsync {
 public:
  CommonLang::INetPackageCodec* Codec() const override { return &mFuzzCodec; }
  int32_t Length(std::span<const uint8_t, 4> head) { return GetBodyLength(head); }
  bool Decode(CommonLang::MemoryStream& body, CommonLang::Ref<CommonLang::Object>& msg) {
    return doDecode(body, msg);
  }

 private:
  mutable CommonNetWork::Testing::TestSessionCodec mFuzzCodec;
};

// Copies the next bytes of `wire` into `room`, at most `limit` (0: no
// limit); the count, 0 once the bytes run out.
int32_t AsyncFrameFuzzReceive(std::string_view& wire, std::span<uint8_t> room, size_t limit) {
  size_t n = std::min(room.size(), wire.size());
  if (limit != 0) n = std::min(n, limit);
  if (n > 0) std::memcpy(room.data(), wire.data(), n);
  wire.remove_prefix(n);
  return static_cast<int32_t>(n);
}

// Every frame of `wire`, each receive at most `limit` bytes (0: no limit).
void AsyncFrameFuzzRun(AsyncFrameFuzzSession& session, std::string_view wire, size_t limit) {
  try {
    for (;;) {
      const auto record = CommonLang::New<CommonNetWork::ReceiveObject>();
      int32_t n = 0;
      do {
        n = AsyncFrameFuzzReceive(wire, std::span(record->head).subspan(record->head_position), limit);
        if (n == 0) return;
      } while (!record->TakeHead(n));
      record->StartBody(session.Length(record->head));
      bool whole = false;
      do {
        n = AsyncFrameFuzzReceive(wire, record->body.subspan(record->body_position), limit);
        if (n == 0) return;
        whole = record->TakeBody(n);
        const auto room = static_cast<int32_t>(record->body.size());
        if (room > record->body_length ||
            room > std::max(record->body_position + 64 * 1024, 2 * record->body_position))
          tolvane_fuzz::Fail("body room", std::to_string(room) + " for " + std::to_string(record->body_position));
      } while (!whole);
      CommonLang::Ref<CommonLang::Object> msg;
      if (session.Decode(record->body_buffer, msg) && msg == nullptr) tolvane_fuzz::Fail("decoded", "no message");
    }
  } catch (const CommonLang::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto session = CommonLang::New<AsyncFrameFuzzSession>();
  const std::string_view wire(reinterpret_cast<const char*>(data), size);
  for (size_t limit : {size_t{0}, size_t{1}, size_t{3}}) AsyncFrameFuzzRun(*session, wire, limit);
  return 0;
}
