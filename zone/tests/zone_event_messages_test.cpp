// Zone and scene events beyond their golden bytes: serial references
// resolved in the receiver's catalogue, the spell event's optional fields,
// the position batch in its compact and full forms, and the snapshots that
// add and sync events accept.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/math/vector2.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_records.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/tests/sync_message_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::Object;
using testing::DecodeSyncFrame;
using testing::EncodeSyncFrame;
using testing::SyncRoundTrip;

// A catalogue that knows exactly these records.
Ref<TemplateManager> CatalogueOf(const std::vector<Ref<ISNData>>& records) {
  // Builds the serial lookup from one list through Rehash; an empty record list gives a catalogue
  // that resolves nothing.
  auto templates = New<TemplateManager>();
  auto list = New<CommonLang::List<Ref<ISNData>>>();
  for (const auto& r : records) list->Add(r);
  templates->Rehash(CommonLang::ToDyn(list));
  return templates;
}

TEST(ZoneEventMessagesTest, SerialsResolveInTheReceiversCatalogue) {
  auto effect = New<LaunchEffect>();
  auto launch = New<LaunchSpell>();
  launch->SpellID = 3001;
  // The sending catalogue is empty on purpose: the serials written must come from the records
  // themselves, not from a lookup on the sending side.
  auto sender = CatalogueOf({});
  auto knowing = CatalogueOf({effect, launch});
  auto blank = CatalogueOf({});

  auto fx = New<AddEffectEvent>(1, 2, 0, effect);
  fx->effect_sn = 5;  // stale: the record's serial wins
  auto spell = New<AddSpellEvent>();
  spell->launch_data = launch;
  // The id of this one spell, unrelated to the template id 3001 in its launch data.
  spell->spell_id = 9;
  const auto fxBytes = EncodeSyncFrame(fx, *sender);
  const auto spellBytes = EncodeSyncFrame(spell, *sender);
  // Encoding also changes the event: the stale 5 has been overwritten with the record's serial.
  EXPECT_EQ(fx->effect_sn, effect->SerialNumber());

  const auto fxKnown =
      std::dynamic_pointer_cast<AddEffectEvent>(DecodeSyncFrame(fxBytes, *knowing));
  const auto spellKnown =
      std::dynamic_pointer_cast<AddSpellEvent>(DecodeSyncFrame(spellBytes, *knowing));
  ASSERT_NE(fxKnown, nullptr);
  ASSERT_NE(spellKnown, nullptr);
  // The very same record object comes back, because the reader looks it up by serial instead of
  // building a new one from the stream.
  EXPECT_EQ(fxKnown->effect, effect);
  EXPECT_EQ(spellKnown->LaunchData(), launch);
  EXPECT_EQ(spellKnown->spell_template_id(), 3001);

  // An unknown serial is no decoding error. The event still arrives with its other fields, and the
  // effect event keeps the serial that found no record.
  const auto fxLost = std::dynamic_pointer_cast<AddEffectEvent>(DecodeSyncFrame(fxBytes, *blank));
  const auto spellLost =
      std::dynamic_pointer_cast<AddSpellEvent>(DecodeSyncFrame(spellBytes, *blank));
  ASSERT_NE(fxLost, nullptr);
  ASSERT_NE(spellLost, nullptr);
  EXPECT_EQ(fxLost->effect, nullptr);
  EXPECT_EQ(fxLost->effect_sn, effect->SerialNumber());
  EXPECT_EQ(fxLost->X(), 1.0f);
  EXPECT_EQ(spellLost->LaunchData(), nullptr);
  // The template id is taken from the launch record, so it falls to 0 without one, while spell_id
  // travels in the frame and survives.
  EXPECT_EQ(spellLost->spell_template_id(), 0);
  EXPECT_EQ(spellLost->spell_id, 9u);
}

TEST(ZoneEventMessagesTest, SpellLauncherThatIsTheSenderIsWrittenOnce) {
  TemplateManager templates;
  auto spell = New<AddSpellEvent>();
  spell->spell_id = 1;
  // Ids are written seven bits to a byte, so 200 and 300 take two bytes each and spell id 1 takes
  // one. The frame is 4 + 1 + 1 + 1 + 2 + 2 = 11 bytes.
  spell->sender_unit_id = 200;
  spell->launcher_unit_id = 300;
  // Frame id, mask, then spell id, serial, sender and launcher.
  EXPECT_EQ(EncodeSyncFrame(spell, templates).size(), 4u + 1 + 1 + 1 + 2 + 2);

  // With this flag set the launcher is left out, which brings the frame down to 9 bytes, and the
  // reader fills launcher_unit_id from the sender. Set it when both ids are equal, as here, or the
  // launcher's own id is lost.
  spell->IsLauncherSender(true);
  spell->launcher_unit_id = 200;
  EXPECT_EQ(EncodeSyncFrame(spell, templates).size(), 4u + 1 + 1 + 1 + 2);
  const auto back = SyncRoundTrip(spell, templates);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->sender_unit_id, 200u);
  EXPECT_EQ(back->launcher_unit_id, 200u);
  EXPECT_EQ(back->target_pos, nullptr);  // bit 1 clear: none made
}

TEST(ZoneEventMessagesTest, SpellTargetPositionFlaggedButMissingGoesAsOrigin) {
  TemplateManager templates;
  auto spell = New<AddSpellEvent>();
  // The flag tells the reader that a position follows, so the writer must put one in the stream
  // even when target_pos is null. It sends zeros, and the reader ends up with a real object at (0,
  // 0).
  spell->IsTargetPos(true);
  const auto back = SyncRoundTrip(spell, templates);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->target_pos, nullptr);
  EXPECT_EQ(back->target_pos->x, 0.0f);
  EXPECT_EQ(back->target_pos->y, 0.0f);
}

TEST(ZoneEventMessagesTest, PositionBatchEntrySizes) {
  TemplateManager templates;
  struct Case {
    bool half;
    bool z;
    size_t bytes;  // per position, its one-byte id included
  };
  // The compact form spends two bytes on a coordinate and the full form four, so an entry takes 6
  // or 8 bytes compact and 10 or 14 full, the larger size being the one with a height.
  for (const Case c : {Case{true, false, 1 + 2 + 2 + 1}, Case{true, true, 1 + 2 + 2 + 2 + 1},
                       Case{false, false, 1 + 4 + 4 + 1}, Case{false, true, 1 + 4 + 4 + 4 + 1}}) {
    SCOPED_TRACE(::testing::Message() << c.half << c.z);
    auto empty = New<SyncPosEvent>(c.half, c.z, 33);
    auto one = New<SyncPosEvent>(c.half, c.z, 33);
    SyncPosEvent::UnitPos p;
    p.m_ID = 7;
    p.X(3.0f);
    p.Y(0.5f);
    p.Z(1.0f);
    // Minus a quarter turn is the same direction as three quarters of a turn. Scaled to a byte
    // that is 0.75 * 255 = 191.25, cut to 191, which is the value expected in the frame and,
    // scaled back, after the round trip.
    p.Direction(-1.5707964f);
    one->units_pos = New<CommonLang::Array<SyncPosEvent::UnitPos>>(
        std::initializer_list<SyncPosEvent::UnitPos>{p});
    const auto bytes = EncodeSyncFrame(one, templates);
    // Both frames hold the same id, mask, time and a one-byte count, so the difference in size is
    // exactly one entry.
    EXPECT_EQ(bytes.size() - EncodeSyncFrame(empty, templates).size(), c.bytes);
    // The entry starts after the 4-byte frame id, the mask, the time (33 fits one byte) and the
    // count. The direction is its last byte.
    EXPECT_EQ(bytes[4 + 1 + 1 + 1 + c.bytes - 1], 191);  // the direction is one byte in both forms

    const auto back = SyncRoundTrip(one, templates);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->units_pos->Length(), 1);
    const SyncPosEvent::UnitPos& q = (*back->units_pos)[0];
    EXPECT_EQ(q.ID(), 7u);
    EXPECT_EQ(q.X(), 3.0f);  // 765 / 255 in the compact form
    // Compact coordinates are whole steps of 1/255, so 3.0 survives exactly but 0.5 becomes 127.5
    // steps and loses the half.
    if (c.half) {
      EXPECT_NEAR(q.Y(), 0.498f, 1e-3f);  // 127 / 255
    } else {
      EXPECT_EQ(q.Y(), 0.5f);
    }
    // A height that was not sent reads back as 0, although the sender had 1.0.
    EXPECT_EQ(q.Z(), c.z ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(q.Direction(), 191 * 6.2831855f / 255);
  }
}

TEST(ZoneEventMessagesTest, PositionBatchWithoutArraysReadsBackEmpty) {
  TemplateManager templates;
  auto e = New<SyncPosEvent>(true, false, 66);
  EXPECT_TRUE(e->IsEmpty());
  const auto bytes = EncodeSyncFrame(e, templates);
  // After the frame id come mask 0x01 for the compact form, time 66 as code 132 (0x84 0x01), and a
  // zero count for each of the two arrays. A null array is thus written like an empty one, and
  // reading gives empty arrays, not null.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x06, 0x80, 0x00, 0x00, 0x01, 0x84, 0x01, 0x00, 0x00}));
  const auto back = SyncRoundTrip(e, templates);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->units_pos, nullptr);
  ASSERT_NE(back->units_st, nullptr);
  EXPECT_EQ(back->units_pos->Length(), 0);
  EXPECT_EQ(back->units_st->Length(), 0);
  EXPECT_TRUE(back->IsEmpty());
  EXPECT_EQ(back->PassTimeMS(), 66);

  // A single unit state is enough to make the batch count as filled, even with no positions.
  back->units_st = New<CommonLang::Array<SyncPosEvent::UnitState>>(1);
  EXPECT_FALSE(back->IsEmpty());
  // Reset goes back to null arrays, unlike a decoded empty batch, whose arrays exist with length
  // 0.
  back->Reset();
  EXPECT_FALSE(back->IsHalf());
  EXPECT_EQ(back->PassTimeMS(), 0);
  EXPECT_EQ(back->units_st, nullptr);
}

TEST(ZoneEventMessagesTest, PositionBatchRefusesBadCounts) {
  TemplateManager templates;
  // mask, time, then a position count of -1 (code 3) or 65536 (code 131072).
  const std::vector<uint8_t> negative = {0x06, 0x80, 0x00, 0x00, 0x00, 0x00, 0x03};
  // A signed number is coded as twice its size, plus one when negative: -1 gives 3, and 65536
  // gives 131072, whose seven-bit groups are 0, 0 and 8.
  const std::vector<uint8_t> huge = {0x06, 0x80, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x08};
  // The two refusals differ in type: a negative count is an argument error, one that is too large
  // an input error. Code that catches just one of them misses the other.
  EXPECT_THROW(DecodeSyncFrame(negative, templates), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(DecodeSyncFrame(huge, templates), CommonLang::IOException);
}

TEST(ZoneEventMessagesTest, UnitPosCopiesTheObject) {
  auto zone = Instance::MakeTestZone();
  Ref<Instance::TestUnit> unitRef = Instance::TestUnit::Make(*zone, 42);
  Instance::TestUnit& unit = *unitRef;
  unit.Place(5.5f, 6.5f);
  // Place sets x and y alone, so the height is set apart.
  unit.Z(1.25f);
  SyncPosEvent::UnitPos p = SyncPosEvent::UnitPos::Default;
  p.SetObject(unit);
  EXPECT_EQ(p.ID(), 42u);
  EXPECT_EQ(p.X(), 5.5f);
  EXPECT_EQ(p.Y(), 6.5f);
  EXPECT_EQ(p.Z(), 1.25f);
  EXPECT_EQ(p.Direction(), unit.Direction());
}

// The add event's frame with `snapshot` in it and no error message.
std::vector<uint8_t> AddFrame(uint8_t id, const std::vector<uint8_t>& snapshot) {
  // The add events tried here differ in the low byte of their four-byte frame id, so that byte is
  // the parameter.
  std::vector<uint8_t> frame = {id, 0x80, 0x00, 0x00};
  frame.insert(frame.end(), snapshot.begin(), snapshot.end());
  frame.insert(frame.end(), {0xFF, 0xFF});
  return frame;
}

// Checks one kind of add event. Without a snapshot it writes four zero bytes, and reads back with
// a null Sync and unit id 0. The caller passes otherKind, a valid sync message that E does not
// accept, and decoding must throw instead of quietly dropping it.
template <class E>
void CheckAddEvent(uint8_t id, const Ref<Object>& otherKind) {
  TemplateManager templates;
  auto none = New<E>();
  EXPECT_EQ(EncodeSyncFrame(none, templates), AddFrame(id, {0x00, 0x00, 0x00, 0x00}));
  const auto back = SyncRoundTrip(none, templates);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Sync, nullptr);
  EXPECT_EQ(back->unit_id(), 0u);

  // The snapshot is embedded as a complete frame with its own id in front, which is how the reader
  // can tell its kind.
  const auto wrong = AddFrame(id, EncodeSyncFrame(otherKind, templates));
  EXPECT_THROW(DecodeSyncFrame(wrong, templates), CommonLang::InvalidCastException);
}

TEST(ZoneEventMessagesTest, AddEventSnapshotIsOptionalButMustBeOfItsKind) {
  CheckAddEvent<AddUnitEvent>(0x01, New<SyncItemInfo>(false));
  CheckAddEvent<AddItemEvent>(0x04, New<SyncSpellInfo>(false));
}

TEST(ZoneEventMessagesTest, SyncObjectsKeepOnlySnapshots) {
  TemplateManager templates;
  // No list: a zero count, read back as an empty list.
  const auto empty = SyncRoundTrip(New<SyncObjectsEvent>(), templates);
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(empty->Objects, nullptr);
  EXPECT_EQ(empty->Objects->Count(), 0);

  // One record that is not a snapshot.
  std::vector<uint8_t> frame = {0x01, 0x90, 0x00, 0x00, 0x02};
  // The count byte 0x02 before it is the code for 1, so exactly one record must follow.
  const auto buff = testing::EncodeExt(New<LaunchBuff>(7));
  frame.insert(frame.end(), buff.begin(), buff.end());
  const auto back = std::dynamic_pointer_cast<SyncObjectsEvent>(DecodeSyncFrame(frame, templates));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Objects->Count(), 1);
  // The foreign record is read and replaced by null, so the list keeps its length and the entry
  // its place.
  EXPECT_EQ((*back->Objects)[0], nullptr);
}

TEST(ZoneEventMessagesTest, LockActorAcceptsOnlyItsKindsOfRecord) {
  TemplateManager templates;
  const auto bare = EncodeSyncFrame(New<LockActorEvent>(), templates);
  // id, no snapshot, no properties, interval, two ranges, no skills, four
  // absent arrays.
  EXPECT_EQ(bare.size(), 4u + 4 + 4 + 1 + 4 + 4 + 4 + 4 * 4);
  const auto back = SyncRoundTrip(New<LockActorEvent>(), templates);
  ASSERT_NE(back, nullptr);
  // Absent arrays come back as null here, whereas the object list above comes back empty.
  EXPECT_EQ(back->CurrentZoneVars, nullptr);
  EXPECT_EQ(back->CurrentSkillStatus, nullptr);

  // Properties of another kind are read and dropped.
  auto otherProps = bare;
  const auto buff = testing::EncodeExt(New<LaunchBuff>(7));
  // The properties start at byte 8, after the frame id and the four zero bytes of the missing
  // snapshot. Their own four zero bytes are cut out and a whole buff record is put in their place.
  otherProps.erase(otherProps.begin() + 8, otherProps.begin() + 12);
  otherProps.insert(otherProps.begin() + 8, buff.begin(), buff.end());
  const auto dropped =
      std::dynamic_pointer_cast<LockActorEvent>(DecodeSyncFrame(otherProps, templates));
  // The record has to be consumed to its end even though it is dropped, or the fields after it
  // would be read from the wrong bytes.
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->GameServerProp, nullptr);

  // A snapshot of another kind fails.
  auto otherUnit = bare;
  const auto item = EncodeSyncFrame(New<SyncItemInfo>(false), templates);
  // Bytes 4 to 7 are the empty snapshot. Unlike the properties, a wrong kind in this slot fails
  // the whole event.
  otherUnit.erase(otherUnit.begin() + 4, otherUnit.begin() + 8);
  otherUnit.insert(otherUnit.begin() + 4, item.begin(), item.end());
  EXPECT_THROW(DecodeSyncFrame(otherUnit, templates), CommonLang::InvalidCastException);
}

}  // namespace
}  // namespace CommonAI::Zone
