// Reads arbitrary bytes as stream text (Base64 of typed values) through
// FormatTools::DecodeStreamString, twice: once as a run of typed values,
// each kind picked by the byte before it, and once byte by byte. A failure
// must reach the failure function once, with a reason, never as a crash.
// What reads must write again: the bytes give back the very text (only the
// canonical Base64 text is read), and the typed values written again read
// back the same.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/output_stream.h"
#include "fuzz/fuzz_support.h"
#include "game_utils/format_tools.h"

namespace {

using CommonLang::Str;

constexpr size_t kMaxValues = 1024;

struct StreamTextValue {
  uint8_t kind = 0;  // 0 U8, 1 S32, 2 S64, 3 Bool, 4 UTF
  int64_t number = 0;
  Str text;

  bool operator==(const StreamTextValue&) const = default;
};

// Failures heard by one call; each must come with a reason.
struct StreamTextFailures {
  void operator()(const std::string& message) {
    if (message.empty()) tolvane_fuzz::Fail("stream text", "a failure without a reason");
    ++count;
    last = message;
  }
  int count = 0;
  std::string last;
};

// Reads up to `limit` (kind byte, value) pairs, keeping the whole ones.
void ReadValues(CommonLang::InputStream& s, size_t limit, std::vector<StreamTextValue>& out) {
  while (out.size() < limit) {
    StreamTextValue v;
    v.kind = static_cast<uint8_t>(FormatTools::InputStreamGetU8(s) % 5);
    switch (v.kind) {
      case 0:
        v.number = FormatTools::InputStreamGetU8(s);
        break;
      case 1:
        v.number = FormatTools::InputStreamGetS32(s);
        break;
      case 2:
        v.number = FormatTools::InputStreamGetS64(s);
        break;
      case 3:
        v.number = FormatTools::InputStreamGetBool(s) ? 1 : 0;
        break;
      default:
        v.text = FormatTools::InputStreamGetUTF(s);
        break;
    }
    out.push_back(std::move(v));
  }
}

void WriteValues(CommonLang::OutputStream& s, const std::vector<StreamTextValue>& values) {
  for (const StreamTextValue& v : values) {
    FormatTools::OutputStreamPutU8(s, v.kind);
    switch (v.kind) {
      case 0:
        FormatTools::OutputStreamPutU8(s, static_cast<uint8_t>(v.number));
        break;
      case 1:
        FormatTools::OutputStreamPutS32(s, static_cast<int32_t>(v.number));
        break;
      case 2:
        FormatTools::OutputStreamPutS64(s, v.number);
        break;
      case 3:
        FormatTools::OutputStreamPutBool(s, v.number != 0);
        break;
      default:
        FormatTools::OutputStreamPutUTF(s, v.text);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Str text(std::string_view(reinterpret_cast<const char*>(data), size));

  // Byte by byte: the bytes written again give the same text.
  std::vector<uint8_t> bytes;
  bool bytesRead = false;
  StreamTextFailures byteFailures;
  FormatTools::DecodeStreamString(
      text,
      [&](CommonLang::InputStream& s) {
        bytesRead = true;
        for (int64_t n = s.RemainingHint(); n > 0; --n)
          bytes.push_back(FormatTools::InputStreamGetU8(s));
      },
      std::ref(byteFailures));
  if (size == 0) {
    if (bytesRead || byteFailures.count != 0)
      tolvane_fuzz::Fail("stream text", "empty text acted on");
    return 0;
  }
  if (byteFailures.count > 1) tolvane_fuzz::Fail("stream text", "more than one failure");
  if (bytesRead != (byteFailures.count == 0))
    tolvane_fuzz::Fail("bytes", "read and refused alike: " + byteFailures.last);
  if (bytesRead) {
    StreamTextFailures writeFailures;
    const Str again = FormatTools::FormateToStreamString(
        [&](CommonLang::OutputStream& s) {
          for (const uint8_t b : bytes) FormatTools::OutputStreamPutU8(s, b);
        },
        std::ref(writeFailures));
    if (again != text) tolvane_fuzz::Fail("bytes", "written again as another text");
  }

  // As typed values: a read past the end fails, the whole values written
  // again read back the same.
  std::vector<StreamTextValue> values;
  bool valuesRead = false;
  StreamTextFailures valueFailures;
  FormatTools::DecodeStreamString(
      text,
      [&](CommonLang::InputStream& s) {
        valuesRead = true;
        ReadValues(s, kMaxValues, values);
      },
      std::ref(valueFailures));
  if (valueFailures.count > 1) tolvane_fuzz::Fail("values", "more than one failure");
  if (valuesRead != bytesRead) tolvane_fuzz::Fail("values", "the text read once and refused once");
  if (!valuesRead) return 0;
  if (valueFailures.count == 1 && values.size() == kMaxValues)
    tolvane_fuzz::Fail("values", "failed after the last read: " + valueFailures.last);

  // Malformed UTF-8 reads as U+FFFD, three bytes for as little as one:
  // a text grown past the writer's limit cannot be written again.
  for (const StreamTextValue& v : values)
    if (v.text.size() >= 0xFFFF) return 0;
  StreamTextFailures writeFailures;
  const Str written = FormatTools::FormateToStreamString(
      [&](CommonLang::OutputStream& s) { WriteValues(s, values); }, std::ref(writeFailures));
  if (written.IsNull())
    tolvane_fuzz::Fail("values", "read values do not write: " + writeFailures.last);
  std::vector<StreamTextValue> back;
  StreamTextFailures backFailures;
  FormatTools::DecodeStreamString(
      written, [&](CommonLang::InputStream& s) { ReadValues(s, values.size(), back); },
      std::ref(backFailures));
  if (backFailures.count != 0 || back != values)
    tolvane_fuzz::Fail("values", "written again they read back otherwise " + backFailures.last);
  return 0;
}
