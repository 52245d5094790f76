// Reads arbitrary bytes as a wrapped "ABMap.dat" and builds the manifest
// tables from it. Damage (cut records, huge counts, deep nesting, names
// that leave their folder) must end in a CommonLang error; what reads
// must write back, once its hashes are recomputed, to bytes that read and
// write alike.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/res_file_codec.h"
#include "resources/resource_mainfest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto map = std::make_shared<ABResMap>();
    DecodeWrappedResFile(*map, std::span<const uint8_t>(data, size));

    ResourceMainfest::TEST_Reset();
    ResourceMainfest::SetRecords(map, std::make_shared<ABResVersion>());
    ResourceMainfest::LoadMainfest();
    for (const auto& entry : map->allMaps) {
      if (ResourceMainfest::GetPathName(entry->pathHash).empty())
        tolvane_fuzz::Fail("ABMap.dat", "an entry is missing from the tables");
    }
    ResourceMainfest::TEST_Reset();

    ResFileWriter writer;
    map->Encode(writer);
    const std::vector<uint8_t> bytes = writer.Take();
    ResFileReader again(bytes, ABResMap::FileName);
    ABResMap copy;
    copy.Decode(again);
    ResFileWriter second;
    copy.Encode(second);
    if (second.Bytes() != bytes) tolvane_fuzz::Fail("ABMap.dat", "round trip differs");
  } catch (const CommonLang::Exception&) {
    // a refusal
  }
  return 0;
}
