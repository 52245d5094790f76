// One table over the client sync records, scene events and zone events:
// each sample encodes to the generator's bytes
// (testdata/gen/zone_messages_sync.py), and the bytes decode, through the
// zone's message registry, to a value whose members all equal the sample's.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_of.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/record_test_util.h"
#include "zone/tests/sync_message_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::Object;
using testing::DecodeBody;
using testing::DecodeSyncFrame;
using testing::EncodeBody;
using testing::EncodeSyncFrame;
using testing::SyncGolden;

// ---- Samples, with the generator's values ----

Ref<LaunchBuff> ExtBuff() {
  auto buff = New<LaunchBuff>(2002);
  // Unlike the effect and the launch spell below, this buff is not put into Catalogue(), so a
  // sample that carries it as ExtData cannot count on a lookup by serial number there.
  buff->SerialNumber(900001);
  buff->LaunchPercent = 50;
  return buff;
}

// The values are positional, so they follow the declaration order of the struct's members. Two
// members of the same type swapped there would still compile here, and only the golden bytes would
// tell.
ClientStruct::UnitBuffStatus BuffStatus() {
  return {2001, 300, true, 5000, -20, 3};
}
ClientStruct::UnitSkillStatus SkillStatus() {
  return {3001, 1500};
}
ClientStruct::UnitItemStatus ItemStatus() {
  return {4001, 7};
}

Ref<ClientStruct::ZoneEnvironmentVar> ZoneVarSample() {
  auto v = New<ClientStruct::ZoneEnvironmentVar>();
  v->Key = "gate";
  v->SyncToClient = true;
  v->Value = CommonLang::Dyn(int32_t{42});
  return v;
}

// Shared by three cases: on its own, inside AddItem() and as an entry of SyncObjects(). Changing a
// value here changes the expected bytes of all three.
Ref<SyncItemInfo> ItemFull() {
  auto s = New<SyncItemInfo>(false);
  s->ObjectID = 17;
  s->TemplateID = 5001;
  s->x = 10.5f;
  s->y = 20.25f;
  s->direction = 1.5f;
  s->Force = 2;
  s->ItemTotalTimeMS = 60000;
  s->ItemExpireTimeMS = 45000;
  s->Name = "Potion";
  return s;
}

// The counterpart of ItemFull(): ExtData is present, the alias is set instead of the name, the
// direction keeps its default and the expire time is negative.
Ref<SyncItemInfo> ItemHalfExt() {
  auto s = New<SyncItemInfo>(true);
  s->ObjectID = 18;
  s->TemplateID = 5002;
  s->x = 3.0f;
  s->y = 10.0f;
  s->ExtData = ExtBuff();
  s->Force = 1;
  s->ItemTotalTimeMS = 1000;
  s->ItemExpireTimeMS = -1;
  s->Alias = "alias";
  return s;
}

Ref<SyncSpellInfo> SpellSpeed() {
  auto s = New<SyncSpellInfo>(false);
  s->ObjectID = 300;
  s->TemplateID = 6001;
  s->x = 1.25f;
  s->y = -2.5f;
  s->direction = -1.5f;
  s->Force = 1;
  // The flag is set by hand next to the value. SpellExt() leaves both alone, so the spell samples
  // cover a record with a speed and one without.
  s->HasSpeed(true);
  s->CurSpeed = 12.5f;
  return s;
}

// The id is a parameter because two cases build on this record: 301 is the plain one, and 302 gets
// a speed added in SpellSpeedExt().
Ref<SyncSpellInfo> SpellExt(uint32_t id) {
  auto s = New<SyncSpellInfo>(true);
  s->ObjectID = id;
  s->TemplateID = 6002;
  s->x = 3.0f;
  s->y = 10.0f;
  s->ExtData = ExtBuff();
  s->Force = 3;
  return s;
}

Ref<SyncSpellInfo> SpellSpeedExt() {
  auto s = SpellExt(302);
  s->HasSpeed(true);
  s->CurSpeed = 4.0f;
  return s;
}

// Every field has a value of its own, so two fields written or read in the wrong order show up as
// a difference instead of cancelling out.
Ref<UnitFieldChangedEvent> AllFields() {
  auto f = New<UnitFieldChangedEvent>(0, UnitFieldChangedEvent::MASK_ALL);
  f->currentHP = 5000;
  f->currentMP = 300;
  f->maxHP = 6000;
  f->maxMP = 400;
  f->currentSpeed = 4.5f;
  f->currentSP = 10;
  f->maxSP = 20;
  f->currentFCR = 0.25f;
  f->currentMoney = 999;
  f->level = 30;
  f->dummy_0 = 1;
  f->dummy_1 = 2;
  f->dummy_2 = 3;
  f->dummy_3 = 4;
  f->dummy_4 = 5;
  f->dummy_5 = 6;
  return f;
}

Ref<SyncUnitInfo> UnitFull() {
  auto s = New<SyncUnitInfo>(false);
  s->ObjectID = 1001;
  s->TemplateID = 2001;
  s->x = 12.5f;
  s->y = 7.25f;
  s->direction = 2.0f;
  s->IsTouchObj(true);
  s->IsStaticBlockable(true);
  s->Force = 1;
  s->Level = 30;
  s->Name = "Knight";
  s->PlayerUUID = "p-42";
  s->Alias = "Sir";
  // A bare braced list has no type that a template parameter could deduce, so the initializer_list
  // is spelled out. The other array samples do the same.
  s->CurrentBuffStatus = New<CommonLang::Array<ClientStruct::UnitBuffStatus>>(
      std::initializer_list<ClientStruct::UnitBuffStatus>{BuffStatus()});
  s->status = static_cast<uint8_t>(UnitActionStatus::Skill);
  s->sub_status = 2;
  s->fields = AllFields();
  return s;
}

// Also nested in SyncObjects() and LockActor(), so an edit here touches three golden entries.
// Name, player id, alias and buff array stay unset, unlike in UnitFull().
Ref<SyncUnitInfo> UnitHalfExt() {
  auto s = New<SyncUnitInfo>(true);
  s->ObjectID = 1002;
  s->TemplateID = 2002;
  s->x = 3.0f;
  s->y = 10.0f;
  s->ExtData = ExtBuff();
  s->IsTouchMap(true);
  s->Force = 2;
  s->Level = -1;
  s->status = static_cast<uint8_t>(UnitActionStatus::Idle);
  // The mask and the assignments below belong together: HP and SP are named and only those two are
  // set. The other fields keep their defaults, which a freshly decoded event can match.
  s->fields = New<UnitFieldChangedEvent>(
      0, UnitFieldChangedEvent::MASK_HP | UnitFieldChangedEvent::MASK_SP);
  s->fields->currentHP = 77;
  s->fields->currentSP = 5;
  return s;
}

// The records that the samples name by serial number.
const Ref<LaunchEffect>& SampleEffect() {
  // Built on the first call and kept, so the catalogue and every sample made later refer to one
  // and the same record. A new object per call would leave the samples pointing at records the
  // catalogue does not hold.
  static const Ref<LaunchEffect> effect = [] {
    auto e = New<LaunchEffect>();
    e->SerialNumber(910001);
    e->Name = "fx/hit";
    return e;
  }();
  return effect;
}

const Ref<LaunchSpell>& SampleLaunchSpell() {
  static const Ref<LaunchSpell> launch = [] {
    auto l = New<LaunchSpell>();
    l->SerialNumber(910002);
    l->SpellID = 3001;
    return l;
  }();
  return launch;
}

// The catalogue that resolves them.
TemplateManager& Catalogue() {
  // Allocated once and never deleted, so the reference stays valid until the process ends,
  // whatever the order in which other statics are destroyed.
  static TemplateManager* templates = [] {
    auto* t = new TemplateManager();
    auto records = New<CommonLang::List<Ref<ISNData>>>();
    records->Add(SampleEffect());
    records->Add(SampleLaunchSpell());
    // Both records have to be in the list before this call, which hands the list over. A new
    // sample record with a serial number needs an Add above.
    t->Rehash(CommonLang::ToDyn(records));
    return t;
  }();
  return *templates;
}

Ref<AddUnitEvent> AddUnit() {
  return New<AddUnitEvent>(UnitFull());
}

Ref<AddItemEvent> AddItem() {
  return New<AddItemEvent>(ItemFull());
}

Ref<AddEffectEvent> AddEffect() {
  return New<AddEffectEvent>(1.5f, 2.5f, 0.75f, SampleEffect());
}

// 70000 is above 65535, so an id cut to 16 bits would come back as 4464 and fail the comparison.
Ref<RemoveObjectEvent> RemoveObject() {
  return New<RemoveObjectEvent>(70000);
}

// Switches on each optional part that the three spell samples use: target object, target position,
// synced position and height. Sender and launcher differ, so IsLauncherSender stays off.
Ref<AddSpellEvent> AddSpellFull() {
  auto e = New<AddSpellEvent>();
  e->spell_id = 501;
  e->launch_data = SampleLaunchSpell();
  e->sender_unit_id = 11;
  e->launcher_unit_id = 12;
  e->IsTargetObject(true);
  e->target_obj_id = 13;
  e->IsTargetPos(true);
  e->target_pos = New<CommonLang::Vector::Vector2>(4.5f, 6.25f);
  e->IsSyncPos(true);
  e->x = 7.5f;
  e->y = 8.25f;
  e->direction = 1.0f;
  e->IsHeight(true);
  e->height = 2.0f;
  return e;
}

Ref<AddSpellEvent> AddSpellHalf() {
  auto e = New<AddSpellEvent>();
  e->IsHalf(true);
  e->IsLauncherSender(true);
  e->spell_id = 502;
  e->launch_data = SampleLaunchSpell();
  // Both ids have to be equal here, because IsLauncherSender(true) above states that one unit
  // plays both roles.
  e->sender_unit_id = 21;
  e->launcher_unit_id = 21;
  e->IsTargetPos(true);
  e->target_pos = New<CommonLang::Vector::Vector2>(3.0f, 10.0f);
  e->IsSyncPos(true);
  e->x = 3.0f;
  e->y = 10.0f;
  e->IsHeight(true);
  e->height = 1.0f;
  return e;
}

// The opposite end from AddSpellFull(): no flag is set and launch_data stays null, so the frame
// has to cope with an event that names no launch record.
Ref<AddSpellEvent> AddSpellBare() {
  auto e = New<AddSpellEvent>();
  e->spell_id = 503;
  e->sender_unit_id = 31;
  e->launcher_unit_id = 32;
  return e;
}

SyncPosEvent::UnitPos Pos(uint32_t id, float x, float y, float z) {
  SyncPosEvent::UnitPos p;
  p.m_ID = id;
  p.X(x);
  p.Y(y);
  p.Z(z);
  return p;
}

SyncPosEvent::UnitState State(uint32_t id, UnitActionStatus main, uint8_t sub) {
  SyncPosEvent::UnitState s;
  s.m_ID = id;
  s.m_UnitMainState = static_cast<uint8_t>(main);
  s.m_UnitSubState = sub;
  return s;
}

// The same two units appear in both arrays. Unit 300 and the coordinate 257 do not fit in one
// byte, while unit 1 and its coordinates 3 and 10 do, so both sizes are covered.
Ref<SyncPosEvent> SyncPosHalfZ() {
  auto e = New<SyncPosEvent>(true, true, 33);
  e->units_pos =
      New<CommonLang::Array<SyncPosEvent::UnitPos>>(std::initializer_list<SyncPosEvent::UnitPos>{
          Pos(1, 3.0f, 10.0f, 1.0f), Pos(300, 0.0f, 257.0f, 0.0f)});
  e->units_st = New<CommonLang::Array<SyncPosEvent::UnitState>>(
      std::initializer_list<SyncPosEvent::UnitState>{State(1, UnitActionStatus::Move, 0),
                                                     State(300, UnitActionStatus::Skill, 4)});
  return e;
}

Ref<SyncPosEvent> SyncPosFull() {
  // The time 1234567890123 is above 4294967295 and therefore needs a 64-bit field; the 33 of the
  // half sample would not reveal a cut to 32 bits.
  auto e = New<SyncPosEvent>(false, false, 1234567890123);
  e->units_pos = New<CommonLang::Array<SyncPosEvent::UnitPos>>(
      std::initializer_list<SyncPosEvent::UnitPos>{Pos(5, 1.25f, -2.5f, 0.0f)});
  // This sample has a position but no states, so the two arrays need not have the same length.
  e->units_st = New<CommonLang::Array<SyncPosEvent::UnitState>>(0);
  return e;
}

Ref<DoScriptEvent> DoScript() {
  return New<DoScriptEvent>("scripts/intro.lua");
}
Ref<ScriptCommandEvent> ScriptCommand() {
  return New<ScriptCommandEvent>("shake");
}
Ref<GameOverEvent> GameOver() {
  // Two characters that take six bytes in UTF-8, so a length counted in characters instead of
  // bytes shows up. TitleVar() does the same inside a variable's value.
  return New<GameOverEvent>(2, "胜利");
}
Ref<DecorationChangedEvent> DecorationChanged() {
  return New<DecorationChangedEvent>("gate_1", true);
}
Ref<SyncEnvironmentVarEvent> SyncEnvironmentVar() {
  // The literal is wrapped in Str first, so that the Dyn is made from the library's string type
  // and not from a character pointer.
  return New<SyncEnvironmentVarEvent>("weather", CommonLang::Dyn(Str("rain")));
}
Ref<ChangeBGMEvent> ChangeBGM() {
  return New<ChangeBGMEvent>("bgm/battle.mp3");
}
Ref<FlagTagChangedEvent> FlagTagChanged() {
  return New<FlagTagChangedEvent>("flag_a", "red");
}

// One list with three different record types and a null entry, so each element has to bring its
// own type and the null has to keep its place at the end.
Ref<SyncObjectsEvent> SyncObjects() {
  auto e = New<SyncObjectsEvent>(4);
  e->Objects->Add(UnitHalfExt());
  e->Objects->Add(ItemFull());
  e->Objects->Add(SpellSpeed());
  e->Objects->Add(nullptr);
  return e;
}

Ref<ClientStruct::ZoneEnvironmentVar> TitleVar() {
  auto v = New<ClientStruct::ZoneEnvironmentVar>();
  v->Key = "title";
  v->Value = CommonLang::Dyn(Str("勇者"));
  return v;
}

Ref<LockActorEvent> LockActor() {
  auto e = New<LockActorEvent>();
  e->UnitData = UnitHalfExt();
  // Comes from the factory and not from New, so the concrete type is the one the factory builds.
  e->GameServerProp = TemplateManager::Factory().CreateUnitProperties();
  e->ServerUpdateInterval = 33;
  e->ClientSyncObjectRange = 20.5f;
  e->ClientSyncObjectOutRange = 25.0f;
  e->Skills = New<PlayerSkillChangedEvent>(1002);
  e->Skills->unitFastCastRate = 0.5f;
  e->CurrentSkillStatus = New<CommonLang::Array<ClientStruct::UnitSkillStatus>>(
      std::initializer_list<ClientStruct::UnitSkillStatus>{SkillStatus()});
  e->CurrentItemStatus = New<CommonLang::Array<ClientStruct::UnitItemStatus>>(
      std::initializer_list<ClientStruct::UnitItemStatus>{ItemStatus(), {4002, 0}});
  e->CurrentPlayerVars = New<CommonLang::Array<Ref<ClientStruct::ZoneEnvironmentVar>>>(
      std::initializer_list<Ref<ClientStruct::ZoneEnvironmentVar>>{ZoneVarSample(), TitleVar()});
  return e;
}

Ref<ConnectToProxy> Connect() {
  return New<ConnectToProxy>("tcp://10.0.0.1:9000");
}
Ref<DisconnectFromProxy> Disconnect() {
  return New<DisconnectFromProxy>();
}

Ref<SyncFlagsEvent> SyncFlags() {
  auto e = New<SyncFlagsEvent>();
  // The golden bytes are compared in order, so the order in which the two doors are added is part
  // of the sample.
  e->ClosedDecorations->Add("door_a");
  e->ClosedDecorations->Add("door_b");
  e->ChangedTags->Put("flag_a", "red");
  e->ChangedTags->Put("flag_b", "blue");
  return e;
}

Ref<ClientEnterScene> EnterScene() {
  auto e = New<ClientEnterScene>(101, 8, "1.0.3");
  e->bgmRes = "bgm/town.mp3";
  return e;
}

Ref<PlayerLeaveScene> LeaveScene() {
  return New<PlayerLeaveScene>(1001);
}

// ---- The table ----

struct GoldenCase {
  // Used as the key of the golden entry in SyncGolden() and as the trace label of a failure, so it
  // must match the generator's name exactly.
  const char* name;
  // Encodes the sample.
  std::function<std::vector<uint8_t>()> encode;
  // Decodes `bytes` and returns the names of the members that differ from
  // the sample's, plus "<bytes>" when the decoded value does not encode to
  // `bytes` again (this also reaches arrays of value records, which the
  // member comparison cannot see into).
  std::function<std::vector<std::string>(const std::vector<uint8_t>&)> decode;
};

// A message or snapshot, as its frame.
template <class T>
GoldenCase Framed(const char* name, Ref<T> (*make)()) {
  // The lambdas capture the plain function pointer and call it each time, so every encode and
  // decode works on a fresh sample and flags left by an earlier write do not leak into the next
  // one.
  return {name, [make] { return EncodeSyncFrame(make(), Catalogue()); },
          [make](const std::vector<uint8_t>& bytes) {
            const Ref<Object> back = DecodeSyncFrame(bytes, Catalogue());
            const Ref<T> sample = make();
            EXPECT_NE(back, nullptr);
            // EXPECT_NE records the failure but carries on, and the ASSERT macros cannot be used
            // in a function that returns a value, so this return is what keeps the null from being
            // dereferenced below.
            if (back == nullptr) return std::vector<std::string>{"<none>"};
            EXPECT_EQ(&back->GetTypeMeta(), &sample->GetTypeMeta());
            // BeforeWrite runs inside this call and completes the sample. The decoded message got
            // those flags from the bytes, so without this step they would be reported as
            // differences.
            EncodeSyncFrame(sample, Catalogue());  // the flags a write derives
            auto diffs = testing::DifferingMembers(*back, *sample);
            // Has to come after the member comparison: encoding runs BeforeWrite on the decoded
            // message too, which could change members before they were compared.
            if (EncodeSyncFrame(back, Catalogue()) != bytes) diffs.push_back("<bytes>");
            return diffs;
          }};
}

// A record that travels without type id, as its body.
template <class T>
GoldenCase Body(const char* name, Ref<T> (*make)()) {
  // No catalogue and no null check here: the type is fixed by T, and the body is read into an
  // object that already exists.
  return {name, [make] { return EncodeBody(*make()); },
          [make](const std::vector<uint8_t>& bytes) {
            auto back = New<T>();
            DecodeBody(bytes, *back);
            auto diffs = testing::DifferingMembers(*back, *make());
            if (EncodeBody(*back) != bytes) diffs.push_back("<bytes>");
            return diffs;
          }};
}

// A value record, as its body; compared through its boxed form.
template <class T>
GoldenCase Value(const char* name, T (*make)()) {
  return {name,
          [make] {
            T v = make();
            return EncodeBody(v);
          },
          [make](const std::vector<uint8_t>& bytes) {
            // The braces zero the plain members, so one that the decoder fails to set compares as
            // zero and not as a random leftover.
            T back{};
            DecodeBody(bytes, back);
            const CommonLang::Box<T> a(back), b(make());
            auto diffs = testing::DifferingMembers(a, b);
            if (EncodeBody(back) != bytes) diffs.push_back("<bytes>");
            return diffs;
          }};
}

// The table takes functions without parameters, so this fixes the id of the plain case.
Ref<SyncSpellInfo> SpellExt301() {
  return SpellExt(301);
}

// A new row needs a sample above and an entry of the same name in the generated golden data.
const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      Value("unit_buff_status", BuffStatus),
      Value("unit_skill_status", SkillStatus),
      Value("unit_item_status", ItemStatus),
      Body("zone_environment_var", ZoneVarSample),
      Framed("sync_item_full", ItemFull),
      Framed("sync_item_half_ext", ItemHalfExt),
      Framed("sync_spell_speed", SpellSpeed),
      Framed("sync_spell_ext", SpellExt301),
      Framed("sync_spell_speed_ext", SpellSpeedExt),
      Framed("sync_unit_full", UnitFull),
      Framed("sync_unit_half_ext", UnitHalfExt),
      Framed("add_unit", AddUnit),
      Framed("add_item", AddItem),
      Framed("add_effect", AddEffect),
      Framed("remove_object", RemoveObject),
      Framed("add_spell_full", AddSpellFull),
      Framed("add_spell_half", AddSpellHalf),
      Framed("add_spell_bare", AddSpellBare),
      Framed("sync_pos_half_z", SyncPosHalfZ),
      Framed("sync_pos_full", SyncPosFull),
      Framed("do_script", DoScript),
      Framed("script_command", ScriptCommand),
      Framed("game_over", GameOver),
      Framed("decoration_changed", DecorationChanged),
      Framed("sync_environment_var", SyncEnvironmentVar),
      Framed("change_bgm", ChangeBGM),
      Framed("flag_tag_changed", FlagTagChanged),
      Framed("sync_objects", SyncObjects),
      Framed("lock_actor", LockActor),
      Framed("connect_to_proxy", Connect),
      Framed("disconnect_from_proxy", Disconnect),
      Framed("sync_flags", SyncFlags),
      Framed("client_enter_scene", EnterScene),
      Framed("player_leave_scene", LeaveScene),
  };
  return cases;
}

TEST(SyncMessageGoldenTest, EncodesToGoldenBytesAndDecodesBack) {
  for (const GoldenCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const auto golden = SyncGolden(c.name);
    const auto bytes = c.encode();
    // EXPECT and not ASSERT, so one bad case does not hide the rest of the table. On a mismatch
    // the actual bytes are printed as hex.
    EXPECT_EQ(bytes, golden) << CommonLang::testing::Hex(bytes);
    // Decodes the golden bytes, not the ones just encoded. If writer and reader both swapped x and
    // y, a plain round trip would still pass; against fixed bytes both halves fail.
    EXPECT_EQ(c.decode(golden), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace CommonAI::Zone
