// The snapshots' flag bytes: optional fields follow their bits, the bits of
// the optional fields come from the fields when written, and the spell's
// speed crosses a stream on its own bit.

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "zone/data/template_records.h"
#include "zone/messages/sync_records.h"
#include "zone/tests/sync_message_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::DecodeSyncFrame;
using testing::EncodeSyncFrame;
using testing::SyncRoundTrip;

TEST(SyncRecordsTest, ItemFlagsFollowTheFieldsWhenWritten) {
  TemplateManager templates;
  auto item = New<SyncItemInfo>(false);
  item->HasName(true);  // stale: the name is empty
  item->HasAlias(true);
  item->HasExtData(true);
  item->Name = "";
  const auto bare = EncodeSyncFrame(item, templates);
  // id, mask, id var-int, template id, 12 bytes of position, force, two times.
  EXPECT_EQ(bare.size(), 4u + 1 + 1 + 4 + 12 + 1 + 1 + 1);
  EXPECT_EQ(bare[4], 0x00);

  item->Name = "Potion";
  const auto named = EncodeSyncFrame(item, templates);
  EXPECT_EQ(named[4], 0x02);
  EXPECT_EQ(named.size(), bare.size() + 2 + 6);
  const auto back = std::dynamic_pointer_cast<SyncItemInfo>(DecodeSyncFrame(named, templates));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, Str("Potion"));
  EXPECT_TRUE(back->Alias.IsNull());
  EXPECT_EQ(back->ExtData, nullptr);
}

TEST(SyncRecordsTest, SpellSpeedHasABitOfItsOwn) {
  TemplateManager templates;
  struct Case {
    bool speed;
    bool ext;
    uint8_t mask;
  };
  for (const Case c : {Case{true, false, 0x20}, Case{false, true, 0x10}, Case{true, true, 0x30}}) {
    SCOPED_TRACE(c.mask);
    auto spell = New<SyncSpellInfo>(false);
    spell->HasSpeed(c.speed);
    spell->CurSpeed = 7.5f;
    if (c.ext) spell->ExtData = New<LaunchBuff>(2001);
    const auto bytes = EncodeSyncFrame(spell, templates);
    EXPECT_EQ(bytes[4], c.mask);
    const auto back = std::dynamic_pointer_cast<SyncSpellInfo>(DecodeSyncFrame(bytes, templates));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->HasSpeed(), c.speed);
    EXPECT_EQ(back->HasExtData(), c.ext);
    EXPECT_EQ(back->CurSpeed, c.speed ? 7.5f : 0.0f);
    EXPECT_EQ(back->ExtData != nullptr, c.ext);
  }
}

TEST(SyncRecordsTest, HalfSnapshotWritesFiveBytesOfPosition) {
  TemplateManager templates;
  auto half = New<SyncSpellInfo>(true);
  auto full = New<SyncSpellInfo>(false);
  for (auto& s : {half, full}) {
    s->x = 3.0f;
    s->y = 0.5f;
    s->direction = -1.5707964f;
  }
  EXPECT_EQ(EncodeSyncFrame(full, templates).size() - EncodeSyncFrame(half, templates).size(),
            12u - 5u);
  const auto back = SyncRoundTrip(half, templates);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->x, 3.0f);  // 765 / 255
  EXPECT_NEAR(back->y, 0.498f, 1e-3f);
  EXPECT_NEAR(back->direction, 191 * 6.2831855f / 255, 1e-6f);
  EXPECT_TRUE(back->IsHalf());
}

TEST(SyncRecordsTest, UnknownExtensionRecordFailsTheRead) {
  TemplateManager templates;
  auto bytes = EncodeSyncFrame(New<SyncSpellInfo>(false), templates);
  bytes[4] = 0x10;  // extension data follows: an id no class has
  const std::vector<uint8_t> unknown = {0x77, 0x77, 0x00, 0x00};
  bytes.insert(bytes.begin() + 4 + 1 + 1 + 4 + 12, unknown.begin(), unknown.end());
  EXPECT_THROW(DecodeSyncFrame(bytes, templates), CommonLang::IOException);
}

}  // namespace
}  // namespace CommonAI::Zone
