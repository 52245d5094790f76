// Reads arbitrary bytes as a response to the page fetcher: its own head
// parser, chunk reader and body reader over reads of several sizes, then
// the gzip step. Only the library's own refusals may come out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "netlib/http_web_socket.h"
#include "netlib/tests/support/canned_stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view wire(reinterpret_cast<const char*>(data), size);
  for (size_t limit : {size_t{0}, size_t{1}, size_t{13}}) {
    CommonNetWork::HttpWebSocket fetcher;
    CommonNetWork::Testing::CannedStream reader(wire, limit);
    auto body = std::make_shared<CommonLang::MemoryStream>();
    try {
      fetcher.ProcessData(reader, *body);
      fetcher.unGzip(body);
    } catch (const CommonLang::Exception&) {
    }
  }
  return 0;
}
