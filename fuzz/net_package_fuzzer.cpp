// Decodes arbitrary bytes as one frame body of the net package codec over
// the zone's message registry (every zone message class). A message that
// decodes is encoded, decoded and encoded again: our own encoding must
// decode, and both encodings must have one class and one length, so no
// member is dropped or misframed on the way back out. (The bytes may
// differ: positions and directions travel quantised by truncation, so
// they can move by one step each time round; the wire form keeps that.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/binding/type_of.h"
#include "base/io/memory_stream.h"
#include "base/io/net_package_codec.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "zone/data/template_manager.h"

using CommonLang::MemoryStream;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::SimpleExternalizableCodec;

namespace {

SimpleExternalizableCodec* g_codec = nullptr;

std::string Encoded(const Ref<Object>& message) {
  MemoryStream out;
  try {
    if (!g_codec->doEncode(out, message)) tolvane_fuzz::Fail("encode", "a decoded class has no id");
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("encode", e);
    return {};
  }
  const auto bytes = out.ToArray();
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallZoneTypes();
  g_codec = new SimpleExternalizableCodec(&CommonAI::Zone::TemplateManager::MessageCodec());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tolvane_fuzz::HeapGrowth growth;
  Ref<Object> message;
  try {
    MemoryStream in(std::span<const uint8_t>(data, size));
    if (!g_codec->doDecode(in, message)) return 0;
    growth.Check("decode", size);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("decode", e);
    return 0;
  }
  const std::string first = Encoded(message);
  if (first.empty()) return 0;
  Ref<Object> again;
  try {
    MemoryStream in(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(first.data()), first.size()));
    if (!g_codec->doDecode(in, again)) tolvane_fuzz::Fail("decode", "own encoding not decoded");
  } catch (const std::exception& e) {
    tolvane_fuzz::Fail("decode of own encoding", e.what());
  }
  const std::string second = Encoded(again);
  if (second.size() != first.size() || second.compare(0, 4, first, 0, 4) != 0)
    tolvane_fuzz::Fail("encode", "second encoding of " + CommonLang::TypeOf(*message).FullName() +
                                     " differs:\n" + tolvane_fuzz::Hex(first) + "\n" +
                                     tolvane_fuzz::Hex(second));
  return 0;
}
