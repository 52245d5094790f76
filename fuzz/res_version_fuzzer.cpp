// Reads arbitrary bytes as a wrapped "Version.dat" and as a
// "CDNABVersion.dat". Damage must end in a CommonLang error; what reads
// must write back to bytes that read to the same record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "resources/game_app_version.h"
#include "resources/game_cdn_ab_version.h"
#include "resources/res_file_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  try {
    GameAppVersion record;
    DecodeWrappedResFile(record, file);
    ResFileWriter writer;
    record.Encode(writer);
    ResFileReader again(writer.Bytes(), GameAppVersion::FileName);
    GameAppVersion copy;
    copy.Decode(again);
    if (copy.device != record.device || copy.version != record.version ||
        copy.StrResVersion() != record.StrResVersion())
      tolvane_fuzz::Fail("Version.dat", "round trip differs");
  } catch (const CommonLang::Exception&) {
    // a refusal
  }
  try {
    GameCDNABVersion cdn;
    cdn.Decode(file);
    if (cdn.IsNewVersion(cdn.BV, cdn.MV, cdn.SV)) tolvane_fuzz::Fail("CDNABVersion.dat", "newer than itself");
  } catch (const CommonLang::Exception&) {
    if (size >= 4) tolvane_fuzz::Fail("CDNABVersion.dat", "four bytes refused");
  }
  return 0;
}
