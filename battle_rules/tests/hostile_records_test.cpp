// Hostile bytes for every record kind the battle client reads, with the
// game's extension records in place: each kind, as made and as the
// fixtures hold it, cut at every length ends in "EOF of stream".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/hostile_bytes.h"
#include "zone/data/template_manager.h"

namespace HalvoCommon {
namespace {

using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::testing::FirstCutNotAtEof;
using CommonAI::Zone::TemplateManager;

void ReadAny(CommonLang::IInputStream& input) { input.GetExtAny(); }

std::vector<uint8_t> Written(const Ref<Object>& record) {
  CommonLang::MemoryStream ms;
  CommonLang::OutputStream output(&ms, &TemplateManager::MessageCodec());
  output.PutExt(std::dynamic_pointer_cast<CommonLang::IExternalizable>(record));
  const auto bytes = ms.Bytes();
  return {bytes.begin(), bytes.end()};
}

TEST(HostileBattleRecordsTest, EveryRecordKindCutAtEveryLengthEndsAtTheEnd) {
  CommonLang::ScopedConsoleCapture console;
  auto& codec = TemplateManager::MessageCodec();
  int kinds = 0;
  codec.ForEach([&](int32_t, const CommonLang::TypeMeta* type) {
    SCOPED_TRACE(type->FullName());
    Ref<Object> record;
    try {
      record = type->CreateInstance().ObjectRef();
    } catch (const CommonLang::Exception&) {
      return;  // abstract
    }
    EXPECT_EQ(FirstCutNotAtEof(Written(record), &codec, ReadAny), "");
    ++kinds;
  });
  EXPECT_GT(kinds, 150);

  int fixtures = 0;
  for (const char* file : {"battle/records.hex", "battle/formations/formations.hex", "zone/records/records.hex"}) {
    for (const auto& [name, bytes] : CommonLang::testing::GoldenCasesIn(file)) {
      SCOPED_TRACE(std::string(file) + " " + name);
      CommonLang::MemoryStream whole{std::span<const uint8_t>(bytes)};
      CommonLang::InputStream input(&whole, &codec);
      try {
        input.GetExtAny();
      } catch (const CommonLang::Exception&) {
        continue;  // not one whole tagged record
      }
      if (whole.Position() != whole.Length()) continue;
      EXPECT_EQ(FirstCutNotAtEof(bytes, &codec, ReadAny), "");
      ++fixtures;
    }
  }
  EXPECT_GT(fixtures, 30);
}

}  // namespace
}  // namespace HalvoCommon
