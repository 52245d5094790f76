// Reads arbitrary bytes as what a peer sends a message session: frame
// after frame through the session's own frame decoder and the session
// tests' codec, whole and in small reads, until the decoder refuses or the
// bytes run out. Only the library's own refusals may come out, and no
// frame may claim more bytes than the cap allows.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "netlib/net_session.h"
#include "netlib/tests/support/canned_stream.h"
#include "netlib/tests/support/test_session_codec.h"

namespace {

class SessionFrameFuzzReader : public CommonNetWork::NetSession {
 public:
  CommonLang::INetPackageCodec* Codec() const override { return &mFuzzCodec; }

  bool Next(CommonLang::Stream& input, CommonLang::Ref<CommonLang::Object>& msg, int32_t& readBytes) {
    return doDecode(input, msg, readBytes);
  }

 private:
  mutable CommonNetWork::Testing::TestSessionCodec mFuzzCodec;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view wire(reinterpret_cast<const char*>(data), size);
  for (size_t limit : {size_t{0}, size_t{3}}) {
    CommonNetWork::Testing::CannedStream stream(wire, limit);
    SessionFrameFuzzReader reader;
    int64_t counted = 0;
    try {
      for (;;) {
        CommonLang::Ref<CommonLang::Object> msg;
        int32_t readBytes = -1;
        const bool delivered = reader.Next(stream, msg, readBytes);
        if (readBytes < 0 || readBytes > CommonNetWork::kSessionMaxBodyBytes + 4)
          tolvane_fuzz::Fail("frame size", std::to_string(readBytes));
        if (delivered && msg == nullptr) tolvane_fuzz::Fail("delivered", "no message");
        counted += readBytes;
        if (counted > static_cast<int64_t>(size)) tolvane_fuzz::Fail("counted", "more than the input");
      }
    } catch (const CommonLang::Exception&) {
    }
  }
  return 0;
}
