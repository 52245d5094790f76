// Hostile bytes for every record kind the battle client reads, with the
// game's extension records in place: each kind, as made and as the
// fixtures hold it, cut at every length ends in "EOF of stream".

#include <gtest/gtest.h>

#include "base/lang/console.h"
#include "base/tests/support/hostile_bytes.h"
#include "zone/data/template_manager.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::TemplateManager;

TEST(HostileBattleRecordsTest, EveryRecordKindCutAtEveryLengthEndsAtTheEnd) {
  CommonLang::ScopedConsoleCapture console;
  const auto cut = CommonLang::testing::CutEveryRecordKindAndCase(
      TemplateManager::MessageCodec(),
      {"battle/records.hex", "battle/formations/formations.hex", "zone/records/records.hex"});
  EXPECT_GT(cut.kinds, 150);
  EXPECT_GT(cut.cases, 30);
}

}  // namespace
}  // namespace HalvoCommon
