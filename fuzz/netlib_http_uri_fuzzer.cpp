// Reads arbitrary bytes as an address the HTTP clients are given, then
// (after the first line break) a redirect's Location the server sends:
// the address parsed, the Location resolved against it, and each result
// written out and parsed again. Only the library's refusals may come out;
// a parsed address has a host, a port in range and a path from the root,
// and parses back to itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "netlib/http_transport.h"

namespace {

void HttpUriFuzzCheck(const CommonNetWork::HttpUri& uri, const char* what) {
  if (uri.Host.empty()) tolvane_fuzz::Fail(what, "no host");
  if (uri.Port < 0 || uri.Port > 65535) tolvane_fuzz::Fail(what, "port " + std::to_string(uri.Port));
  if (uri.Path.empty() || uri.Path.front() != '/') tolvane_fuzz::Fail(what, "path " + uri.Path);
  if (!uri.Query.empty() && uri.Query.front() != '?') tolvane_fuzz::Fail(what, "query " + uri.Query);
  const std::string text = uri.AbsoluteUri();
  CommonNetWork::HttpUri again;
  try {
    again = CommonNetWork::HttpUri::Parse(text);
  } catch (const CommonLang::Exception& e) {
    tolvane_fuzz::Fail(what, "written as " + text + ", refused: " + e.what());
  }
  if (again.Scheme != uri.Scheme || again.Host != uri.Host || again.Port != uri.Port || again.Path != uri.Path ||
      again.Query != uri.Query)
    tolvane_fuzz::Fail(what, "written as " + text + ", read back as " + again.AbsoluteUri());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::string_view address = input.substr(0, cut);
  const std::string_view location = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  CommonNetWork::HttpUri uri;
  try {
    uri = CommonNetWork::HttpUri::Parse(address);
  } catch (const CommonLang::Exception&) {
    return 0;
  }
  HttpUriFuzzCheck(uri, "parsed");
  try {
    HttpUriFuzzCheck(uri.Resolve(location), "resolved");
  } catch (const CommonLang::Exception&) {
  }
  return 0;
}
