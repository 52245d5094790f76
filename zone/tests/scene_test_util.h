#pragma once

// Helpers of the scene and zone-info record tests: the golden cases of
// testdata/zone/scene/records.hex, a message registry over every loaded
// module, and writing or reading one record's binary form.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/binding/message_factory_generator.h"
#include "base/binding/type_registry.h"
#include "base/io/externalizable.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"

namespace CommonAI::Zone::testing {

inline std::vector<uint8_t> SceneGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/scene/records.hex", name);
}

// The registry of every record class of the loaded modules, made once.
inline CommonLang::MessageFactoryGenerator& Codec() {
  static CommonLang::MessageFactoryGenerator* codec = [] {
    auto* c = new CommonLang::MessageFactoryGenerator();
    const auto modules = CommonLang::TypeRegistry::Global().Modules();
    c->RegistAssembly(modules);
    return c;
  }();
  return *codec;
}

// The record's own fields (WriteExternal), without a type id.
inline std::vector<uint8_t> BytesOf(CommonLang::IExternalizable& record) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &Codec());
  record.WriteExternal(out);
  return CommonLang::testing::BytesOf(buffer);
}

// Reads `bytes` into `record` and returns how many bytes were left over.
inline int64_t ReadInto(CommonLang::IExternalizable& record, const std::vector<uint8_t>& bytes) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &Codec());
  record.ReadExternal(in);
  return buffer.Length() - buffer.Position();
}

}  // namespace CommonAI::Zone::testing
