// Decodes editor plug-in messages. The first byte picks the input's form:
// even, the rest is taken as the message's XML and Base64-encoded first
// (so mutations reach the binding); odd, the rest is the Base64 text
// itself. A message that decodes is encoded and decoded again until its
// text settles (as in the XML binding, a null record item reads back as a
// new instance, so the first encoding may change once, never twice).
// Base64 itself must give back any bytes it encoded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "fuzz/fuzz_support.h"
#include "zone/editor/base64_internal.h"
#include "zone/editor/editor_message_decoder.h"
#include "zone/zone_types.h"

using CommonAI::Zone::ZoneEditor::EditorMessageDecoder;
using CommonLang::Object;
using CommonLang::Ref;
namespace b64 = CommonAI::Zone::ZoneEditor::detail;

namespace {

// The documented refusals of DecodeMessage.
Ref<Object> Decode(std::string_view text) {
  try {
    return EditorMessageDecoder::DecodeMessage(text);
  } catch (const CommonLang::FormatException&) {
  } catch (const CommonLang::XmlException&) {
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  CommonLang::RegisterCommonLangTypes(CommonLang::TypeRegistry::Global());
  CommonAI::RegisterZoneTypes(CommonLang::TypeRegistry::Global());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  const std::string encoded = b64::EncodeBase64(rest);
  const auto decoded = b64::DecodeBase64(encoded);
  if (decoded.size() != rest.size() || !std::equal(decoded.begin(), decoded.end(), rest.begin()))
    tolvane_fuzz::Fail("base64", "encoded bytes do not decode to themselves");

  const std::string text =
      (data[0] & 1) == 0 ? encoded
                         : std::string(reinterpret_cast<const char*>(rest.data()), rest.size());
  const tolvane_fuzz::HeapGrowth growth;
  const Ref<Object> message = Decode(text);
  if (message == nullptr) return 0;
  growth.Check("decode", size);
  std::string encoding;
  try {
    encoding = EditorMessageDecoder::EncodeMessage(message);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("encode", e);
    return 0;
  }
  for (int round = 0;; ++round) {
    const Ref<Object> again = Decode(encoding);
    if (again == nullptr) tolvane_fuzz::Fail("decode", "own encoding refused");
    std::string next = EditorMessageDecoder::EncodeMessage(again);
    if (next == encoding) return 0;
    if (round == 1) tolvane_fuzz::Fail("encode", "the encoding does not settle: " + encoding);
    encoding = std::move(next);
  }
}
