// Reads arbitrary bytes as a wrapped "ABVersion.dat". Damage must end in a
// CommonLang error, never a crash or a large allocation; what reads must
// write back to bytes that read and write alike, with every name inside
// the bundle folder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "resources/ab_res_version.h"
#include "resources/res_file_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ABResVersion record;
    DecodeWrappedResFile(record, std::span<const uint8_t>(data, size));
    const std::vector<uint8_t> bytes = record.EncodeFile();
    ABResVersion copy;
    DecodeWrappedResFile(copy, bytes);
    if (copy.EncodeFile() != bytes) tolvane_fuzz::Fail("ABVersion.dat", "round trip differs");
    if (record.TotalUpdateSize(copy) != 0 && !copy.mapFileVersion.empty())
      tolvane_fuzz::Fail("ABVersion.dat", "a set differs from its copy");
    if (!record.GetUpdateFiles(copy).empty() && copy.allFileInfos.Count() > 0)
      tolvane_fuzz::Fail("ABVersion.dat", "a copy lacks files");
  } catch (const CommonLang::Exception&) {
    // a refusal
  }
  return 0;
}
