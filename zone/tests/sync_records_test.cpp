// The snapshots' flag bytes: optional fields follow their bits, the bits of
// the optional fields come from the fields when written, and the spell's
// speed crosses a stream on its own bit.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/binding/message_factory_generator.h"
#include "base/binding/message_type_attribute.h"
#include "base/binding/type_registry.h"
#include "base/lang/exceptions.h"
#include "zone/data/template_records.h"
#include "zone/messages/sync_records.h"
#include "zone/tests/sync_message_util.h"

namespace CommonAI::Zone {
namespace {

// Display data of the battle rules, known to a registry of the test's own.
class TestVisibleData : public CommonLang::Object, public IUnitVisibleData {
  // The block carries one signed 32-bit field, so the unit test can tell that its payload survived
  // and not just its type.
  CL_REFLECT(TestVisibleData)
  int32_t Skin = 0;
  void WriteExternal(IOutputStream& output) override { output.PutS32(Skin); }
  void ReadExternal(IInputStream& input) override { Skin = input.GetS32(); }
};

// The message id is what the codec writes ahead of the block and looks up again to pick the class
// when reading. IUnitVisibleData is declared as a base so that the display slot of a unit accepts
// the class.
CL_TYPE(TestVisibleData, "CommonAISyncTest.TestVisibleData", IUnitVisibleData) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x7E01);
  CL_FIELDS(t, Skin);
}

using CommonLang::New;
using testing::DecodeSyncFrame;
using testing::EncodeSyncFrame;
using testing::SyncRoundTrip;

TEST(SyncRecordsTest, ItemFlagsFollowTheFieldsWhenWritten) {
  TemplateManager templates;
  // The argument false chooses the full position form of 12 bytes; true would choose the half form
  // of 5.
  auto item = New<SyncItemInfo>(false);
  item->HasName(true);  // stale: the name is empty
  item->HasAlias(true);
  item->HasExtData(true);
  item->Name = "";
  // With no optional field written, the frame has 4 + 1 + 1 + 4 + 12 + 1 + 1 + 1 = 25 bytes. The
  // mask sits at index 4, right behind the four-byte message id.
  const auto bare = EncodeSyncFrame(item, templates);
  // id, mask, id var-int, template id, 12 bytes of position, force, two times.
  EXPECT_EQ(bare.size(), 4u + 1 + 1 + 4 + 12 + 1 + 1 + 1);
  EXPECT_EQ(bare[4], 0x00);

  item->Name = "Potion";
  const auto named = EncodeSyncFrame(item, templates);
  // Just the name bit is set, although the alias and extension bits were also raised by hand
  // above. The writer takes them from the empty fields, so a reader does not look for data that is
  // not there.
  EXPECT_EQ(named[4], 0x02);
  // The name adds a two-byte prefix and the six characters of Potion, so the frame grows from 25
  // to 33 bytes.
  EXPECT_EQ(named.size(), bare.size() + 2 + 6);
  const auto back = std::dynamic_pointer_cast<SyncItemInfo>(DecodeSyncFrame(named, templates));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, Str("Potion"));
  // A field whose bit is clear stays null in the record read back; it does not become an empty
  // string.
  EXPECT_TRUE(back->Alias.IsNull());
  EXPECT_EQ(back->ExtData, nullptr);
}

TEST(SyncRecordsTest, UnitFlagsFollowTheFieldsWhenWritten) {
  TemplateManager templates;
  auto unit = New<SyncUnitInfo>(false);
  unit->HasName(true);  // stale
  unit->HasPlayerUUID(true);
  unit->HasAlias(true);
  unit->HasExtData(true);
  // No optional field stands behind this bit, so the writer has nothing to derive it from and must
  // pass it through.
  unit->IsTouchObj(true);  // how it collides: kept as set
  const auto bare = EncodeSyncFrame(unit, templates);
  // Of the five bits raised above, 0x20 for the touch flag is the one left.
  EXPECT_EQ(bare[4], 0x20);

  unit->Name = "Knight";
  const auto named = EncodeSyncFrame(unit, templates);
  // 0x24 is the kept 0x20 plus 0x04 for the name. The name bit differs from the item's 0x02, so
  // the masks of the two records are not interchangeable.
  EXPECT_EQ(named[4], 0x24);
  EXPECT_EQ(named.size(), bare.size() + 2 + 6);
  const auto back = std::dynamic_pointer_cast<SyncUnitInfo>(DecodeSyncFrame(named, templates));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, Str("Knight"));
  EXPECT_TRUE(back->PlayerUUID.IsNull());
  EXPECT_TRUE(back->Alias.IsNull());
  EXPECT_TRUE(back->IsTouchObj());
  EXPECT_FALSE(back->IsTouchMap());
}

TEST(SyncRecordsTest, UnitKeepsOnlyVisibleDataOfItsKind) {
  // The type registry is shared by the whole process, so the module is added through a static
  // initializer that runs once, even if the test is repeated.
  static const CommonLang::CodeModule& module = []() -> const CommonLang::CodeModule& {
    return CommonLang::TypeRegistry::Global().AddModule("CommonAISyncTest").Add<TestVisibleData>();
  }();
  // A separate codec keeps the test's message id out of the codec the other tests use. It needs
  // the CommonAI module as well, because the unit record itself comes from there.
  CommonLang::MessageFactoryGenerator codec;
  std::vector<const CommonLang::CodeModule*> modules;
  for (const CommonLang::CodeModule* m : CommonLang::TypeRegistry::Global().Modules())
    if (m->FullName() == "CommonAI") modules.push_back(m);
  modules.push_back(&module);
  codec.RegistAssembly(modules);

  auto unit = New<SyncUnitInfo>(false);
  auto visible = New<TestVisibleData>();
  visible->Skin = 12;
  unit->VisibleInfo = visible;
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &codec);
  // WriteExternal is called directly, so the buffer holds the body alone, without the message id
  // that EncodeSyncFrame puts in front.
  unit->WriteExternal(out);
  auto kept = New<SyncUnitInfo>();
  const auto written = CommonLang::testing::BytesOf(buffer);
  CommonLang::MemoryStream bytes{std::span<const uint8_t>(written)};
  CommonLang::InputStream in(&bytes, &codec);
  kept->ReadExternal(in);
  ASSERT_NE(std::dynamic_pointer_cast<TestVisibleData>(kept->VisibleInfo), nullptr);
  // The value 12 shows that the block's own ReadExternal ran and took its bytes from the right
  // place.
  EXPECT_EQ(std::dynamic_pointer_cast<TestVisibleData>(kept->VisibleInfo)->Skin, 12);

  // Another record where the display data should be: read and dropped.
  TemplateManager templates;
  auto frame = EncodeSyncFrame(New<SyncUnitInfo>(false), templates);
  const auto buff = testing::EncodeExt(New<LaunchBuff>(7));
  // The offset is 4 + 1 + 1 + 4 + 12 + 1 + 1 = 24, valid because this unit has no optional field
  // before the display data.
  const auto at = frame.begin() + 4 + 1 + 1 + 4 + 12 + 1 + 1;  // after force and level
  // An absent record takes four bytes here. They are cut out and the encoded LaunchBuff goes in at
  // the same place.
  frame.erase(at, at + 4);
  // The position is computed again from begin(), since erase invalidates iterators at and after
  // the erased bytes.
  frame.insert(frame.begin() + 4 + 1 + 1 + 4 + 12 + 1 + 1, buff.begin(), buff.end());
  const auto dropped = std::dynamic_pointer_cast<SyncUnitInfo>(DecodeSyncFrame(frame, templates));
  ASSERT_NE(dropped, nullptr);
  // The foreign record is consumed in full, so the fields behind it still line up, but its type
  // does not fit the slot and the slot stays null.
  EXPECT_EQ(dropped->VisibleInfo, nullptr);
}

TEST(SyncRecordsTest, UnitSkillsStayInMemory) {
  TemplateManager templates;
  auto unit = New<SyncUnitInfo>(false);
  unit->AddSkill(3001, 2);
  unit->AddSkill(3001, 5);  // already there: left alone
  unit->AddSkill(3002, 1);
  // The second AddSkill for 3001 does not overwrite, so the level stays 2 and not 5, and the map
  // holds two entries.
  EXPECT_EQ(unit->allSkills->Get(3001), 2);
  EXPECT_EQ(unit->allSkills->Count(), 2);
  const auto back = SyncRoundTrip(unit, templates);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->allSkills, nullptr);
  // Skills are not part of the frame. The reader still gets an empty map and not a null one, so
  // callers can query it without a check.
  EXPECT_EQ(back->allSkills->Count(), 0);
  ASSERT_NE(back->fields, nullptr);
  EXPECT_EQ(back->fields->mask, 0u);
}

TEST(SyncRecordsTest, SpellSpeedHasABitOfItsOwn) {
  TemplateManager templates;
  struct Case {
    bool speed;
    bool ext;
    uint8_t mask;
  };
  // Speed owns 0x20 and extension data 0x10. The third case sets both and expects 0x30, which
  // shows that neither bit hides the other.
  for (const Case c : {Case{true, false, 0x20}, Case{false, true, 0x10}, Case{true, true, 0x30}}) {
    SCOPED_TRACE(c.mask);
    auto spell = New<SyncSpellInfo>(false);
    // Speed is a plain float with no null state, so its bit must be set by hand, while the
    // extension bit follows from the pointer.
    spell->HasSpeed(c.speed);
    spell->CurSpeed = 7.5f;
    if (c.ext) spell->ExtData = New<LaunchBuff>(2001);
    const auto bytes = EncodeSyncFrame(spell, templates);
    EXPECT_EQ(bytes[4], c.mask);
    const auto back = std::dynamic_pointer_cast<SyncSpellInfo>(DecodeSyncFrame(bytes, templates));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->HasSpeed(), c.speed);
    EXPECT_EQ(back->HasExtData(), c.ext);
    // CurSpeed was 7.5 in every case. With the bit clear it is not written, and the reader is left
    // with 0.
    EXPECT_EQ(back->CurSpeed, c.speed ? 7.5f : 0.0f);
    EXPECT_EQ(back->ExtData != nullptr, c.ext);
  }
}

TEST(SyncRecordsTest, HalfSnapshotWritesFiveBytesOfPosition) {
  TemplateManager templates;
  auto half = New<SyncSpellInfo>(true);
  auto full = New<SyncSpellInfo>(false);
  // The list holds copies of the two references, but they point at the same records, so the values
  // reach half and full.
  for (auto& s : {half, full}) {
    s->x = 3.0f;
    s->y = 0.5f;
    s->direction = -1.5707964f;
  }
  // Everything but the position is equal in both frames, so the sizes differ by 12 - 5 = 7 bytes.
  EXPECT_EQ(EncodeSyncFrame(full, templates).size() - EncodeSyncFrame(half, templates).size(),
            12u - 5u);
  const auto back = SyncRoundTrip(half, templates);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->x, 3.0f);  // 765 / 255
  // 0.5 * 255 is 127.5 and is cut to 127, which reads back as 127 / 255, about 0.498.
  EXPECT_NEAR(back->y, 0.498f, 1e-3f);
  // The negative angle is first brought into one full turn: -90 degrees becomes 270, three
  // quarters of a turn. 0.75 * 255 is 191.25, stored as 191.
  EXPECT_NEAR(back->direction, 191 * 6.2831855f / 255, 1e-6f);
  EXPECT_TRUE(back->IsHalf());
}

TEST(SyncRecordsTest, UnknownExtensionRecordFailsTheRead) {
  TemplateManager templates;
  auto bytes = EncodeSyncFrame(New<SyncSpellInfo>(false), templates);
  // The bit has to be patched into the finished bytes, because the writer would clear it for a
  // record without extension data.
  bytes[4] = 0x10;  // extension data follows: an id no class has
  const std::vector<uint8_t> unknown = {0x77, 0x77, 0x00, 0x00};
  bytes.insert(bytes.begin() + 4 + 1 + 1 + 4 + 12, unknown.begin(), unknown.end());
  // No class can consume a record with an unknown id, so the read stops with an exception. A known
  // record of the wrong kind, as in the unit test above, is read and dropped instead.
  EXPECT_THROW(DecodeSyncFrame(bytes, templates), CommonLang::IOException);
}

}  // namespace
}  // namespace CommonAI::Zone
