#pragma once

// Helpers of the scene and zone-info record tests: the golden cases of
// testdata/zone/scene/records.hex, the zone's message registry, and writing
// or reading one record's binary form.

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
#include "zone/tests/record_test_util.h"

namespace CommonAI::Zone::testing {

inline std::vector<uint8_t> SceneGolden(std::string_view name) {
  return CommonLang::testing::GoldenIn("zone/scene/records.hex", name);
}

// The registry of the zone's record classes (shared with the template
// record tests).
inline CommonLang::MessageFactoryGenerator& Codec() { return RecordCodec(); }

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
