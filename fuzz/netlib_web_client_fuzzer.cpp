// Reads arbitrary bytes as a response to the general HTTP client: the
// head, then the body as the head describes it (chunked or by length), and
// a gzip body inflated, whole and in small reads. Only the library's own
// refusals may come out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "netlib/tests/support/canned_stream.h"
#include "netlib/web_client.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view wire(reinterpret_cast<const char*>(data), size);
  for (size_t limit : {size_t{0}, size_t{7}}) {
    auto stream = std::make_shared<CommonNetWork::Testing::CannedStream>(wire, limit);
    try {
      auto response = CommonNetWork::WebClient::ReadHead(*stream);
      response->SetInputStream(stream);
      std::vector<uint8_t> body = response->ReadContentToEnd();
      if (response->IsGzip) CommonNetWork::InflateGzip(body);
    } catch (const CommonLang::Exception&) {
    }
  }
  return 0;
}
