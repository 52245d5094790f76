/*
 * Pins the wire format and the small derived rules of the Halvo extension records. Builder
 * functions fill records with chosen values, and Encode and Decode pass them through the shared
 * message codec, where the results are compared with stored golden bytes. A table of cases drives
 * the round trip, and the same builders feed the copy tests, so one set of values backs both. The
 * remaining tests work on records directly: type ids, text forms, copy ownership, skill lookup on
 * a unit, the fingerprint, and the yes/no questions that attacks, targets, buffs, skills and
 * scenes answer. A change to a builder value therefore has to be matched in the golden bytes and
 * in the tests that quote it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_of.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_item_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit_trigger_prop.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/formula/attack_source.h"
#include "zone/messages/sync_records.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::TemplateManager;
using CommonLang::IExternalizable;
using CommonLang::New;
using CommonLang::Ref;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using Bytes = std::vector<uint8_t>;

// Copies the entries out so that a comparison looks at contents and order. Comparing two Refs with
// each other tells whether they are the same list object, which the copy tests check separately.
// The list must not be null.
std::vector<int32_t> Ids(const Ref<IntList>& list) {
  return std::vector<int32_t>(list->begin(), list->end());
}

// The name selects one entry in the shared hex file, so the case names in the tables below have to
// match the names used there.
Bytes Golden(std::string_view name) {
  return CommonLang::testing::GoldenIn("battle/props/props.hex", name);
}

// Writes the fields through WriteExternal directly, with no type id put in front by this helper.
// It uses the same codec as Decode, which nested typed records need in order to resolve to the
// same ids both ways. An exception from WriteExternal passes through to the caller, and the
// refusal tests rely on that.
Bytes Encode(IExternalizable& record) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  record.WriteExternal(out);
  return CommonLang::testing::BytesOf(buffer);
}

// Reads into an existing record, so whatever the record held before is still there unless
// ReadExternal replaces it. Several tests fill fields first to see which of the two happens.
void Decode(const Bytes& bytes, IExternalizable& record) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &TemplateManager::MessageCodec());
  record.ReadExternal(in);
  // A reader that skips a trailing field would still fill the earlier fields correctly. Comparing
  // the position with the length exposes that.
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the record";
}

// ---- The values of the generator's cases ----

Ref<HalvoTargetSelectProp> TargetSet() {
  auto t = New<HalvoTargetSelectProp>();
  t->TarCamp = CastTarget::AlliesIncludeSelf;
  t->TarType = TargetType::FormationIndexFromIndex;
  t->CanRepeated = true;
  t->ScenePosX = -2.5f;
  t->ScenePosY = 3.75f;
  t->Radio = 1.5f;
  t->fromFormateIndex = 4;
  // Above the largest signed 32-bit value, so the id has to be handled as unsigned the whole way.
  t->BindUnitId = 0xFFFFFFFEu;
  t->AbsolutelyFormateUnit = true;
  t->OnlyHeroFormateOrder = false;
  t->ScenePosType = ScenePosType::EnemyFormateIndex;
  t->ScenePosSelectFormateIndex = 2;
  t->CheckBuffUnitHas = false;
  // The test that remakes missing nested selections looks for this 5001, as proof that the buff's
  // selection came from the bytes.
  t->CheckBuffTemplateId = 5001;
  return t;
}

// Assigns the fields into the object the owner already holds and leaves the owner's Ref as it is.
// The caller must pass a selection that exists; freshly made buffs and skills have one.
void SetTarget(HalvoTargetSelectProp& into) {
  into = *TargetSet();
}

// Most of the rates get values different from their neighbours, so two fields written in swapped
// order change the bytes. Both the golden bytes and the literal ids and levels in later tests
// depend on this record.
Ref<HalvoActorProp> ActorSet() {
  auto a = New<HalvoActorProp>();
  a->Lv = 60;
  a->Quality = 5;
  a->StarLv = 3;
  a->Race = RaceEnum::RaceLight;
  a->Prof = ProfEnum::ProfMage;
  // This and MaxHP are larger than 4294967295, so cutting either to 32 bits on the way changes the
  // result.
  a->InitHP = 123456789012;
  a->MaxHP = 5000000000;
  a->HpRate = 150;
  a->Atk = 2345;
  a->AtkRate = 300;
  a->Def = 678;
  a->DefRate = 20;
  a->CriRate = 1500;
  a->ResCriRate = 200;
  a->CriMultRate = 5000;
  a->CriMultRedRate = 100;
  a->HitRate = 9000;
  a->DodgeRate = 800;
  a->HPRec = 12;
  a->APDamRedRate = 11;
  a->ADDamRedRate = 12;
  a->APDamUpRate = 13;
  a->ADDamUpRate = 14;
  a->SuckBloodRate = 15;
  a->InsightRate = 16;
  a->TenacityRate = 17;
  a->CureUpRate = 18;
  a->BeCureUpRate = 19;
  a->AttackSpeedRate = 12000;
  a->MoveRate = 8000;
  a->ActSpaceRate = 700;
  a->MaxSP = 1200;
  a->SPRec = 5;
  a->SPRecRate = 6;
  a->SPGetRate = 7;
  // A negative rate among positive ones, so the sign has to survive the trip.
  a->BackDamRate = -21;
  a->RedDamRate = 22;
  a->CDMS = 1500;
  a->StageHP = 300;
  a->StageSP = 40;
  // AddSkill fills both SkillList and SkillLevel. The level entries travel, while the skill list
  // does not, as the reading test below shows.
  a->AddSkill(100101, 3);
  a->AddSkill(100102, 1);
  // The queue holds 100102, 100101, 100102: out of numeric order and with a repeat. A writer or
  // copy that sorts or removes duplicates would be caught.
  a->SkillQueue->Add(100102);
  a->SkillQueue->Add(100101);
  a->SkillQueue->Add(100102);
  a->DesNameWR = "剑士";
  a->HpPerDamUpRate = 31;
  a->MpPerDamUpRate = 32;
  a->IgnoreTargetDefRate = 33;
  // A default unit has no binding effect, so one is made here to cover the nested record.
  a->BindingEffect = New<CommonAI::Zone::LaunchEffect>();
  a->BindingEffect->SerialNumber(7001);
  a->BindingEffect->Name = "fx/aura";
  return a;
}

Ref<HalvoBuffProp> BuffSet() {
  auto b = New<HalvoBuffProp>();
  b->BuffConfigID = 20001;
  b->Dispelled = false;
  b->BuffType = BuffType::Statistics;
  b->PropType = BuffPropType::BackDamRate;
  b->ConType = BuffConType::Link;
  b->DamType = BuffDamType::ShiftDamage;
  b->MaxLaunchCount = 3;
  b->CanChangeLifetime = true;
  b->FlyWord = FlyWordType::AllDamRed;
  b->IconId = 77;
  b->IsRecordWR = false;
  b->DesNameWR = "灼烧";
  b->TriggerCD = 1500;
  // Every other trigger on, starting with the first.
  bool* triggers[] = {&b->OnSkillDamagedTrigger, &b->OnAttackDamagedTrigger,
                      &b->OnBeAttackedTrigger, &b->OnCuredUnitTrigger,
                      &b->OnUnitControlStateTrigger, &b->OnUnitTryLaunchSkillTrigger,
                      &b->OnUnitLaunchSkillTrigger, &b->OnKillUnitTrigger, &b->OnDeadTrigger,
                      &b->OnBeCuredTrigger, &b->OnBeRecoveredHpTrigger, &b->OnAddBuffTrigger,
                      &b->OnBlockTargetSkillTrigger, &b->OnBlockedSkillTrigger,
                      &b->OnDamageStateToTargetTrigger, &b->OnMissAttackTrigger,
                      &b->OnSummonedUnitCountChangeTrigger, &b->OnCritTrigger,
                      &b->OnUnitLaunchSpellTrigger};
  // With 19 flags the even positions 0, 2, up to 18 are set, which makes ten on and nine off.
  // Neighbours differ, so a flag shifted by one place changes the bytes. The order of the array
  // matters for the golden bytes, and a new flag put in the middle would flip all those after it.
  for (size_t i = 0; i < std::size(triggers); ++i) *triggers[i] = i % 2 == 0;
  b->SceneEventType = SceneEventType::EnemyUnitDead;
  b->StatisticsType = StatisticsType::OurUnitsBuff;
  b->StatisticsBuffID = 20002;
  b->LinkTypeTargetCount = 2;
  b->IsLinkTypeAssignTarget = true;
  // Fills the selection that the new buff already owns, so the nested record is written with
  // values other than its defaults.
  SetTarget(*b->LinkTypeTargetSelectProp);
  b->PlayerActionName = "n_hit";
  b->UseNormalEffect = false;
  return b;
}

Ref<HalvoSkillProp> SkillSet() {
  auto s = New<HalvoSkillProp>();
  s->LuaFileName = "1001";
  s->SkillType = HalvoSkillType::BigSkill;
  auto first = New<CommonAI::Zone::LaunchSkill>(100105);
  first->SerialNumber(8001);
  first->Priority = 2;
  first->AutoLaunch = false;
  // The second entry keeps its default Priority and AutoLaunch, so the list mixes a changed entry
  // with a nearly default one. The serial numbers differ to tell the two apart.
  auto second = New<CommonAI::Zone::LaunchSkill>(100106);
  second->SerialNumber(8002);
  s->ExpandSkillList->Add(first);
  s->ExpandSkillList->Add(second);
  s->PreCD = 250;
  s->FeatureTime = 1800;
  s->DisplayerFeatureStartTime = 600;
  s->FeatureTimeScale = 2500;
  s->FeatureCardEffectFileName = "fx/card";
  s->IsCostMP = false;
  SetTarget(*s->TargetProperties);
  s->LaunchPosType = LaunchPosEnum::Round;
  s->LaunchRange = 2.25f;
  s->TarCDFresh = true;
  // Negative on purpose as a value: the field has to carry a sign.
  s->GainMP = -5;
  s->IgnoralKillReward = true;
  s->BearSkill = 100107;
  s->ReplaceSkill = 100103;
  s->IsKillerCancel = true;
  s->IsAlwaysActive = true;
  s->IsRecordWR = false;
  s->DesNameWR = "雷霆";
  s->ExpandSkillSameLv = false;
  return s;
}

Ref<HalvoSceneProp> SceneSet() {
  auto s = New<HalvoSceneProp>();
  s->sceneName = "第一关";
  // A negative seed checks that the sign is kept.
  s->randomSeed = -7;
  s->UnitWaitToGuardMS = 500;
  s->LuaFileName = "Scene/9001";
  s->MapFileName = "map_01";
  s->SummonIsValidUnit = true;
  s->KillUnitAddMP = 150;
  s->OpenTouchDrag = false;
  s->ShowBorderSideEffect = true;
  s->OpenBigSkillFeature = false;
  return s;
}

// One row of the round trip. The two factories are separate because the read has to start from a
// default record: starting from the filled one would hide a field that the reader forgets.
struct RecordCase {
  const char* golden;
  std::function<Ref<IExternalizable>()> make;   // the case's values
  std::function<Ref<IExternalizable>()> fresh;  // a default record to read into
};

// Gives a default record behind the common interface. Its instances fit both factory columns, so a
// default case names the same function twice.
template <class T>
Ref<IExternalizable> Fresh() {
  return New<T>();
}

// Builds the table anew on each call. A row consists of the golden entry's name, the values to
// write and an empty record of the same type to read into; both factories of a row have to produce
// the same type, or the bytes would be read by the wrong reader.
std::vector<RecordCase> RecordCases() {
  return {
      {"actor_default", Fresh<HalvoActorProp>, Fresh<HalvoActorProp>},
      {"actor_set", ActorSet, Fresh<HalvoActorProp>},
      {"actor_null_lists",
       [] {
         auto a = New<HalvoActorProp>();
         // Null lists and a null string are accepted on writing, unlike the nested selections,
         // which throw. What is read back must again write these same bytes.
         a->SkillLevel = nullptr;
         a->SkillQueue = nullptr;
         a->DesNameWR = nullptr;
         return Ref<IExternalizable>(a);
       },
       Fresh<HalvoActorProp>},
      {"attack_default", Fresh<HalvoAttackProp>, Fresh<HalvoAttackProp>},
      {"attack_set",
       [] {
         auto a = New<HalvoAttackProp>();
         a->FromSkill = 100101;
         a->FuncName = "OH";
         a->IsDamage = false;
         a->AttackType = HalvoAttackType::Cure;
         a->IsDotDam = true;
         return Ref<IExternalizable>(a);
       },
       Fresh<HalvoAttackProp>},
      {"buff_default", Fresh<HalvoBuffProp>, Fresh<HalvoBuffProp>},
      {"buff_set", BuffSet, Fresh<HalvoBuffProp>},
      {"skill_default", Fresh<HalvoSkillProp>, Fresh<HalvoSkillProp>},
      {"skill_set", SkillSet, Fresh<HalvoSkillProp>},
      {"skill_null_expand",
       [] {
         auto s = New<HalvoSkillProp>();
         // A null list of expansion skills is allowed on the wire, whereas a null TargetProperties
         // in the same record is refused.
         s->ExpandSkillList = nullptr;
         return Ref<IExternalizable>(s);
       },
       Fresh<HalvoSkillProp>},
      {"spell_default", Fresh<HalvoSpellProp>, Fresh<HalvoSpellProp>},
      {"spell_set",
       [] {
         auto s = New<HalvoSpellProp>();
         s->HeightOffset = 1.25f;
         s->WidthOffset = -0.5f;
         return Ref<IExternalizable>(s);
       },
       Fresh<HalvoSpellProp>},
      {"scene_default", Fresh<HalvoSceneProp>, Fresh<HalvoSceneProp>},
      {"scene_set", SceneSet, Fresh<HalvoSceneProp>},
      {"item", Fresh<HalvoItemProp>, Fresh<HalvoItemProp>},
      {"trigger_default", Fresh<HalvoUnitTriggerProp>, Fresh<HalvoUnitTriggerProp>},
      {"trigger_set",
       [] {
         auto t = New<HalvoUnitTriggerProp>();
         t->FromSkillID = 100101;
         t->FromBuffID = 20001;
         return Ref<IExternalizable>(t);
       },
       Fresh<HalvoUnitTriggerProp>},
      {"target_default", Fresh<HalvoTargetSelectProp>, Fresh<HalvoTargetSelectProp>},
      {"target_set", [] { return Ref<IExternalizable>(TargetSet()); }, Fresh<HalvoTargetSelectProp>},
      {"target_unnamed",
       [] {
         auto t = New<HalvoTargetSelectProp>();
         // None of these three numbers has a named enumerator. 200 and 250 are also above 127, so
         // treating the byte as signed would turn them negative.
         t->TarCamp = static_cast<CastTarget>(200);
         t->TarType = static_cast<TargetType>(99);
         t->ScenePosType = static_cast<ScenePosType>(250);
         return Ref<IExternalizable>(t);
       },
       Fresh<HalvoTargetSelectProp>},
      {"sync_default", Fresh<HalvoSyncUnitInfo>, Fresh<HalvoSyncUnitInfo>},
      {"sync_level_minus_one",
       [] {
         auto s = New<HalvoSyncUnitInfo>();
         s->Level = -1;
         return Ref<IExternalizable>(s);
       },
       Fresh<HalvoSyncUnitInfo>},
      {"sync_set",
       [] {
         auto s = New<HalvoSyncUnitInfo>(100);
         s->IsSummon = true;
         s->IsTrigger = true;
         // 300 does not fit in one byte, so this covers a var-int longer than the single bytes of
         // the default record. Quality below covers a negative value.
         s->Level = 300;
         s->Quality = -64;
         s->StarLevel = 5;
         return Ref<IExternalizable>(s);
       },
       Fresh<HalvoSyncUnitInfo>},
  };
}

// Three steps for each row: the built record must write the golden bytes, a fresh record reads
// those bytes to their end, and that record must write them again. Reading the golden bytes and
// not the record's own output keeps a matching mistake in writer and reader from cancelling out.
// The hex form makes a mismatch readable.
TEST(ExtensionPropsTest, EveryRecordWritesAndReadsBackItsGoldenBytes) {
  for (const auto& c : RecordCases()) {
    SCOPED_TRACE(c.golden);
    const Bytes golden = Golden(c.golden);
    auto record = c.make();
    EXPECT_EQ(CommonLang::testing::Hex(Encode(*record)), CommonLang::testing::Hex(golden));
    auto read = c.fresh();
    Decode(golden, *read);
    EXPECT_EQ(CommonLang::testing::Hex(Encode(*read)), CommonLang::testing::Hex(golden));
  }
}

TEST(ExtensionPropsTest, DefaultUnitRecordIs188BytesAndReadsBackItsDefaults) {
  const Bytes golden = Golden("actor_default");
  EXPECT_EQ(golden.size(), 188u);
  auto read = New<HalvoActorProp>();
  // These three fields are moved away from their defaults first, so the checks below pass only if
  // reading writes the defaults back over them.
  read->InitHP = 5;
  read->Atk = 6;
  read->Race = RaceEnum::RaceDark;
  Decode(golden, *read);
  EXPECT_EQ(read->InitHP, 1000);
  EXPECT_EQ(read->MaxHP, 0);
  EXPECT_EQ(read->Atk, 100);
  EXPECT_EQ(read->MaxSP, 1000);
  EXPECT_EQ(read->AttackSpeedRate, 10000);
  EXPECT_EQ(read->MoveRate, 10000);
  EXPECT_EQ(read->Race, RaceEnum::RaceWater);
  EXPECT_EQ(read->Prof, ProfEnum::ProfSoldier);
  // An empty list is read back as a list with no entries, not as null, so callers can use Count at
  // once. The ASSERT stops the test before a null would be followed.
  ASSERT_NE(read->SkillLevel, nullptr);
  EXPECT_EQ(read->SkillLevel->Count(), 0);
  ASSERT_NE(read->SkillQueue, nullptr);
  EXPECT_EQ(read->SkillQueue->Count(), 0);
}

TEST(ExtensionPropsTest, ReadingAUnitKeepsTheFieldsThatDoNotTravel) {
  auto read = New<HalvoActorProp>();
  read->InitSP = 40;
  read->FinalDamageRate = 500;
  read->ReduceSpeedRate = 1;
  read->PromoteSpeedRate = 2;
  read->StrongRate = 3;
  // Puts 7 in both the skill list and the level list. Decoding then replaces the levels but leaves
  // the list, so the two disagree afterwards and the following checks use that.
  read->AddSkill(7, 2);
  Decode(Golden("actor_set"), *read);
  EXPECT_EQ(read->InitSP, 40);
  EXPECT_EQ(read->FinalDamageRate, 500);
  EXPECT_EQ(read->ReduceSpeedRate, 1);
  EXPECT_EQ(read->PromoteSpeedRate, 2);
  EXPECT_EQ(read->StrongRate, 3);
  EXPECT_EQ(Ids(read->SkillList), (std::vector<int32_t>{7}));
  // The level list is replaced by the one read.
  EXPECT_EQ(read->ToPropString(), "100101-3,100102-1");
  // 7 is still listed, but its level entry went with the old level list, so the answer is -1.
  // ToPropString still prints both levels read, because it goes through the level entries without
  // asking whether the skill is listed.
  EXPECT_EQ(read->GetSkillLv(7), -1);

  // A freshly made record that is read has no skill list, so no levels.
  auto fresh = New<HalvoActorProp>();
  // The bytes bring levels for 100101 and 100102 but no list entries. Code that needs GetSkillLv
  // after reading has to fill the skill list itself.
  Decode(Golden("actor_set"), *fresh);
  EXPECT_EQ(fresh->GetSkillLv(100101), -1);
  EXPECT_EQ(fresh->GetSkillLv(100102), -1);
}

// Reading neither refuses a number without a name nor replaces it with a default, so code that
// switches on these enums can meet unnamed values.
TEST(ExtensionPropsTest, UnnamedEnumerationBytesAreKeptAsRead) {
  auto read = New<HalvoTargetSelectProp>();
  Decode(Golden("target_unnamed"), *read);
  EXPECT_EQ(static_cast<int>(read->TarCamp), 200);
  EXPECT_EQ(static_cast<int>(read->TarType), 99);
  EXPECT_EQ(static_cast<int>(read->ScenePosType), 250);
}

TEST(ExtensionPropsTest, VisibleDataLevelMinusOneIsVarIntByte03) {
  HalvoSyncUnitInfo info(4);
  // The byte for -1 is 0x03, whereas the common zigzag form would give 0x01. The var-int code
  // therefore cannot be swapped for a zigzag one without breaking stored and sent data. The size
  // is 4 bytes of index, 3 flags and 3 one-byte var-ints, 10 in all.
  info.Level = -1;
  const Bytes bytes = Encode(info);
  ASSERT_EQ(bytes.size(), 10u);
  // index s32 4, three flags, then Level, Quality, StarLevel as var-ints.
  EXPECT_EQ(bytes, (Bytes{4, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0x00}));
}

// Here the record sits in a field of another record, so the reader has to create the right
// concrete type by itself. The cast to HalvoSyncUnitInfo fails if it comes back as anything else.
// One flag set and another clear shows that the flags are not mixed up.
TEST(ExtensionPropsTest, VisibleDataTravelsInsideAUnitSnapshot) {
  CommonAI::Zone::SyncUnitInfo sync;
  auto visible = New<HalvoSyncUnitInfo>(3);
  visible->IsPet = true;
  visible->Level = 42;
  visible->StarLevel = -2;
  sync.VisibleInfo = visible;
  const Bytes bytes = Encode(sync);

  CommonAI::Zone::SyncUnitInfo read;
  Decode(bytes, read);
  auto got = std::dynamic_pointer_cast<HalvoSyncUnitInfo>(read.VisibleInfo);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->index, 3);
  EXPECT_TRUE(got->IsPet);
  EXPECT_FALSE(got->IsSummon);
  EXPECT_EQ(got->Level, 42);
  EXPECT_EQ(got->StarLevel, -2);
}

// Checks the ids in both directions. GetType must return the very TypeMeta object that TypeOf
// gives, since addresses are compared. These numbers are part of the format, and changing one
// makes existing data unreadable.
TEST(ExtensionPropsTest, TypeIdsOfTheRecords) {
  auto& codec = TemplateManager::MessageCodec();
  const std::vector<std::pair<const CommonLang::TypeMeta*, int32_t>> ids = {
      {&CommonLang::TypeOf<HalvoActorProp>(), 0xB0001},
      {&CommonLang::TypeOf<HalvoAttackProp>(), 0xB0002},
      {&CommonLang::TypeOf<HalvoBuffProp>(), 0xB0003},
      {&CommonLang::TypeOf<HalvoItemProp>(), 0xB0004},
      {&CommonLang::TypeOf<HalvoSkillProp>(), 0xB0005},
      {&CommonLang::TypeOf<HalvoSpellProp>(), 0xB0006},
      {&CommonLang::TypeOf<HalvoSceneProp>(), 0xB0008},
      {&CommonLang::TypeOf<HalvoTargetSelectProp>(), 0xB0009},
      {&CommonLang::TypeOf<HalvoSyncUnitInfo>(), 0xC0004},
  };
  for (const auto& [type, id] : ids) {
    SCOPED_TRACE(type->FullName());
    EXPECT_EQ(codec.GetTypeID(*type), id);
    EXPECT_EQ(codec.GetType(id), type);
  }
  // The trigger block has no fixed id: the registry numbers it (bit 31).
  const int32_t trigger = codec.GetTypeID(CommonLang::TypeOf<HalvoUnitTriggerProp>());
  // With bit 31 set, a signed 32-bit id is negative, so the sign tells a number given by the
  // registry from the fixed ids above. The exact value is not tested.
  EXPECT_LT(trigger, 0);
  EXPECT_EQ(codec.GetType(trigger), &CommonLang::TypeOf<HalvoUnitTriggerProp>());
  // The level entry never travels as a typed record.
  EXPECT_EQ(codec.GetTypeID(CommonLang::TypeOf<SkillLevel>()), 0);
}

// The texts are compared exactly, including spacing: the target selection has no space after its
// first word, while the others with a Chinese text do.
TEST(ExtensionPropsTest, TextForms) {
  const std::vector<std::pair<Ref<CommonLang::Object>, std::string>> texts = {
      {New<HalvoActorProp>(), "HalvoActorProp"},
      {New<HalvoAttackProp>(), "Halvo 攻击扩展属性"},
      {New<HalvoBuffProp>(), "Halvo BUFF扩展属性"},
      {New<HalvoItemProp>(), "Zid 道具扩展属性"},
      {New<HalvoSceneProp>(), "Halvo 场景扩展属性"},
      {New<HalvoSpellProp>(), "Zid 法术扩展属性"},
      {New<HalvoTargetSelectProp>(), "Halvo目标选择"},
      {New<HalvoUnitTriggerProp>(), "Halvo 单位触发器扩展属性"},
      {New<SkillLevel>(1001, 3), "ID:1001 Lv:3"},
  };
  for (const auto& [record, text] : texts) EXPECT_EQ(std::string(record->ToString().view()), text);
}

// ---- Copies ----

TEST(ExtensionPropsTest, CopiesWriteTheSameBytesAsTheirSource) {
  const std::vector<std::pair<const char*, std::function<Ref<CommonLang::Object>()>>> sources = {
      {"actor_set", [] { return Ref<CommonLang::Object>(ActorSet()); }},
      {"buff_set", [] { return Ref<CommonLang::Object>(BuffSet()); }},
      {"skill_set", [] { return Ref<CommonLang::Object>(SkillSet()); }},
      {"scene_set", [] { return Ref<CommonLang::Object>(SceneSet()); }},
      {"target_set", [] { return Ref<CommonLang::Object>(TargetSet()); }},
  };
  for (const auto& [golden, make] : sources) {
    SCOPED_TRACE(golden);
    auto source = make();
    // The cast to a reference throws if the type cannot be cloned, so a missing interface fails
    // loudly. The type check after it catches a Clone that builds a base type, and the copy's
    // bytes are then held against the golden ones. Fields that do not travel are invisible to this
    // comparison and have their own tests below.
    auto copy = dynamic_cast<CommonLang::ICloneable&>(*source).Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(&copy->GetTypeMeta(), &source->GetTypeMeta());
    EXPECT_EQ(CommonLang::testing::Hex(Encode(dynamic_cast<IExternalizable&>(*copy))),
              CommonLang::testing::Hex(Golden(golden)));
  }
  // The small records: every field copied.
  HalvoAttackProp attack;
  attack.FromSkill = 9;
  attack.FuncName = "OH";
  attack.AttackType = HalvoAttackType::Magic;
  attack.IsDotDam = true;
  auto attackCopy = attack.CloneHalvoAttackProp();
  EXPECT_EQ(Encode(*attackCopy), Encode(attack));
  HalvoSpellProp spell;
  spell.HeightOffset = 2;
  EXPECT_EQ(Encode(dynamic_cast<IExternalizable&>(*spell.Clone())), Encode(spell));
  HalvoUnitTriggerProp trigger;
  trigger.FromBuffID = 4;
  EXPECT_EQ(Encode(dynamic_cast<IExternalizable&>(*trigger.Clone())), Encode(trigger));
  // Only the type of the clone is checked here; no field of the item record is set or compared.
  EXPECT_NE(std::dynamic_pointer_cast<HalvoItemProp>(HalvoItemProp().Clone()), nullptr);
}

// A copy and a read treat the rates differently. Reading leaves FinalDamageRate, ReduceSpeedRate
// and PromoteSpeedRate as they were in the target, whereas copying resets them to 0. InitSP and
// StrongRate do not travel either, yet a copy keeps them.
TEST(ExtensionPropsTest, UnitCopyDropsPerLaunchAndBuffRatesAndOwnsItsLists) {
  auto source = ActorSet();
  source->InitSP = 30;
  source->StrongRate = 9;
  source->FinalDamageRate = 500;
  source->ReduceSpeedRate = 600;
  source->PromoteSpeedRate = 700;
  auto copy = source->CloneHalvoActorProp();
  // Every field that travels, as the source has it.
  EXPECT_EQ(Encode(*copy), Encode(*source));
  EXPECT_EQ(copy->FinalDamageRate, 0);
  EXPECT_EQ(copy->ReduceSpeedRate, 0);
  EXPECT_EQ(copy->PromoteSpeedRate, 0);
  EXPECT_EQ(copy->InitSP, 30);
  EXPECT_EQ(copy->StrongRate, 9);
  // New lists of the same entries; the level entries themselves shared.
  EXPECT_NE(copy->SkillList, source->SkillList);
  EXPECT_EQ(Ids(copy->SkillList), Ids(source->SkillList));
  EXPECT_NE(copy->SkillQueue, source->SkillQueue);
  EXPECT_EQ(Ids(copy->SkillQueue), Ids(source->SkillQueue));
  ASSERT_NE(copy->SkillLevel, source->SkillLevel);
  ASSERT_EQ(copy->SkillLevel->Count(), 2);
  // Both lists point to the same level entries, so changing skillLv through the copy would also
  // change the source. Adding or removing entries stays separate: AddSkill on the copy leaves both
  // source lists at two.
  EXPECT_EQ((*copy->SkillLevel)[0], (*source->SkillLevel)[0]);
  copy->AddSkill(5, 1);
  EXPECT_EQ(source->SkillList->Count(), 2);
  EXPECT_EQ(source->SkillLevel->Count(), 2);
  // The binding effect is cloned; none stays none.
  ASSERT_NE(copy->BindingEffect, nullptr);
  EXPECT_NE(copy->BindingEffect, source->BindingEffect);
  EXPECT_EQ(std::string(copy->BindingEffect->Name.view()), "fx/aura");
  EXPECT_EQ(New<HalvoActorProp>()->CloneHalvoActorProp()->BindingEffect, nullptr);
}

// Unlike a skill copy, a buff copy holds the very same target selection object, so an edit made
// through one is seen by the other. BuffSet does not set the four fields assigned here, so the
// byte comparison of copies does not cover them.
TEST(ExtensionPropsTest, BuffCopySharesItsLinkSelectionAndKeepsRunTimeFields) {
  auto source = BuffSet();
  source->EffectValue = 11;
  source->FromSkillID = 12;
  source->IsHaloBuff = true;
  source->IsHaloEnemy = true;
  auto copy = source->CloneHalvoBuffProp();
  EXPECT_EQ(copy->LinkTypeTargetSelectProp, source->LinkTypeTargetSelectProp);
  EXPECT_EQ(copy->EffectValue, 11);
  EXPECT_EQ(copy->FromSkillID, 12);
  EXPECT_TRUE(copy->IsHaloBuff);
  EXPECT_TRUE(copy->IsHaloEnemy);
}

TEST(ExtensionPropsTest, SkillCopyClonesItsTargetSelectionAndListsTheSameExpandSkills) {
  auto source = SkillSet();
  auto copy = source->CloneHalvoSkillProp();
  EXPECT_EQ(Encode(*copy), Encode(*source));  // every field travels
  ASSERT_NE(copy->TargetProperties, nullptr);
  // The selection is a separate object with equal bytes, so it can be changed on the copy alone.
  // The expansion skill list is also new, but its entries are shared with the source.
  EXPECT_NE(copy->TargetProperties, source->TargetProperties);
  EXPECT_EQ(Encode(*copy->TargetProperties), Encode(*source->TargetProperties));
  ASSERT_NE(copy->ExpandSkillList, source->ExpandSkillList);
  ASSERT_EQ(copy->ExpandSkillList->Count(), 2);
  EXPECT_EQ((*copy->ExpandSkillList)[0], (*source->ExpandSkillList)[0]);
}

TEST(ExtensionPropsTest, NestedSelectionsSetToNoneAreRefusedOnWritingAndRemadeOnReading) {
  auto buff = New<HalvoBuffProp>();
  buff->LinkTypeTargetSelectProp = nullptr;
  // The writer throws on a missing selection; no placeholder is written for it.
  EXPECT_THROW(Encode(*buff), CommonLang::InvalidOperationException);
  // The same buff, still without a selection, is the target of the read. ReadExternal has to
  // create the object before filling it, and 5001 shows that it was filled.
  Decode(Golden("buff_set"), *buff);
  ASSERT_NE(buff->LinkTypeTargetSelectProp, nullptr);
  EXPECT_EQ(buff->LinkTypeTargetSelectProp->CheckBuffTemplateId, 5001);

  auto skill = New<HalvoSkillProp>();
  skill->TargetProperties = nullptr;
  EXPECT_THROW(Encode(*skill), CommonLang::InvalidOperationException);
  Decode(Golden("skill_set"), *skill);
  ASSERT_NE(skill->TargetProperties, nullptr);
  EXPECT_EQ(skill->TargetProperties->TarType, TargetType::FormationIndexFromIndex);
}

// ---- Unit operations ----

TEST(ExtensionPropsTest, SkillsAndLevelsOfAUnit) {
  HalvoActorProp a;
  EXPECT_EQ(std::string(a.ToPropString().view()), "");
  a.AddSkill(1001, 3);
  // Adding the same skill twice leaves one list entry and one level entry.
  a.AddSkill(1001, 3);
  EXPECT_EQ(Ids(a.SkillList), (std::vector<int32_t>{1001}));
  EXPECT_EQ(a.SkillLevel->Count(), 1);
  EXPECT_EQ(a.GetSkillLv(1001), 3);
  EXPECT_EQ(a.GetSkillLv(1002), -1);
  EXPECT_EQ(std::string(a.ToPropString().view()), "1001-3");
  a.AddSkill(1002, 1);
  EXPECT_EQ(std::string(a.ToPropString().view()), "1001-3,1002-1");
  // A level entry without its skill listed gives no level; the first entry
  // of an id wins.
  a.AddSkillLevel(1003, 4);
  EXPECT_EQ(a.GetSkillLv(1003), -1);
  a.AddSkillLevel(1001, 9);
  EXPECT_EQ(a.GetSkillLv(1001), 3);
  // A listed skill without a level entry.
  a.SkillList->Add(1004);
  EXPECT_EQ(a.GetSkillLv(1004), -1);

  auto level = HalvoActorProp::CreateSkillLevel();
  EXPECT_EQ(level->skillID, 0);
  EXPECT_EQ(level->skillLv, 0);
}

// The digest covers a plain joining of values with no separators. For the first unit it starts
// with 60, 5 and 3, then the race name, 1000 for InitHP and 100 for Atk; later come 50 for InitSP,
// 7 for StrongRate, and each skill id with its level. A race without a name is joined as its
// number, 9. Any change to the order, the defaults or the race names changes the fingerprint.
TEST(ExtensionPropsTest, FingerprintOfAUnit) {
  HalvoActorProp fire;
  fire.Lv = 60;
  fire.Quality = 5;
  fire.StarLv = 3;
  fire.Race = RaceEnum::RaceFire;
  fire.InitSP = 50;
  fire.StrongRate = 7;
  fire.AddSkill(1001, 3);
  fire.AddSkill(1002, 1);
  HalvoActorProp unnamed;
  unnamed.Lv = 1;
  unnamed.Race = static_cast<RaceEnum>(9);
  unnamed.InitHP = 123456789;
  unnamed.Atk = 25;
  // MD5 of "6053RaceFire10001000005071001310021", "000RaceWater100010000000"
  // and "10091234567892500000".
  EXPECT_EQ(std::string(fire.ToMd5().view()), "57a152c25888a0f26a1aa428197ac052");
  EXPECT_EQ(std::string(HalvoActorProp().ToMd5().view()), "6e1559a70a97129675df589a074f35d2");
  EXPECT_EQ(std::string(unnamed.ToMd5().view()), "1949a41400456b3856425b5262e95852");
}

// Gives each test its own template manager, since the framework builds a new fixture per test. The
// helper AddSkill registers a template here, while AddSkill on a unit merely lists an id for it; a
// lookup needs both.
class PropsTemplatesTest : public ::testing::Test {
 protected:
  void AddSkill(int32_t id, HalvoSkillType type) {
    auto skill = New<CommonAI::Zone::SkillTemplate>(id);
    auto prop = New<HalvoSkillProp>();
    prop->SkillType = type;
    skill->Properties = prop;
    templates.addSkill(skill);
  }
  TemplateManager templates;
};

TEST_F(PropsTemplatesTest, NormalSkillIsTheFirstListedNormalSkill) {
  AddSkill(1, HalvoSkillType::PassiveSkill);
  AddSkill(2, HalvoSkillType::NormalSkill);
  AddSkill(3, HalvoSkillType::NormalSkill);
  HalvoActorProp a;
  EXPECT_EQ(a.GetNormalSkill(templates), -1);
  a.AddSkill(1, 1);
  EXPECT_EQ(a.GetNormalSkill(templates), -1);
  // 3 is listed before 2, and the answer is 3. The order of the unit's own list decides, not the
  // size of the id or the order in which templates were registered. The passive skill 1 is passed
  // over, and a unit with no normal skill gives -1.
  a.AddSkill(3, 1);
  a.AddSkill(2, 1);
  EXPECT_EQ(a.GetNormalSkill(templates), 3);
}

TEST_F(PropsTemplatesTest, NormalSkillLookupRefusesAnUnknownSkill) {
  AddSkill(2, HalvoSkillType::NormalSkill);
  HalvoActorProp a;
  // The unknown id comes first, so the lookup reaches it before it could stop at the normal skill
  // 2. It throws instead of skipping the entry, and the message has to name the id.
  a.AddSkill(404, 1);
  a.AddSkill(2, 1);
  try {
    a.GetNormalSkill(templates);
    FAIL() << "no exception";
  } catch (const CommonLang::NullReferenceException& e) {
    EXPECT_NE(std::string(e.what()).find("404"), std::string::npos) << e.what();
  }
}

TEST_F(PropsTemplatesTest, AttackSourceForAScriptedDamageOverTime) {
  AddSkill(100101, HalvoSkillType::BigSkill);
  // No template has id 7, so no source is made and callers must be ready for null.
  EXPECT_EQ(HalvoAttackProp::CreateAttackSource(templates, 7, true, HalvoAttackType::Magic, 3),
            nullptr);
  auto source = HalvoAttackProp::CreateAttackSource(templates, 100101, false,
                                                    HalvoAttackType::Physical, 250);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->FromSkill, nullptr);
  // The source carries its own skill object with the same ID, not the registered template.
  EXPECT_NE(source->FromSkill, templates.getSkill(100101));
  EXPECT_EQ(source->FromSkill->ID, 100101);
  ASSERT_NE(source->Attack, nullptr);
  EXPECT_EQ(source->Attack->Attack, 250);
  auto prop = std::dynamic_pointer_cast<HalvoAttackProp>(source->Attack->Properties);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->FromSkill, 100101);
  // The false passed as the third argument ends up in IsDamage, whereas IsDotDam is true without
  // being asked for by the caller.
  EXPECT_FALSE(prop->IsDamage);
  EXPECT_EQ(prop->AttackType, HalvoAttackType::Physical);
  EXPECT_TRUE(prop->IsDotDam);
  // Handed over last, after the final read through source.
  CommonAI::Zone::Formula::AttackSource::Put(source);
}

// ---- Derived values ----

TEST(ExtensionPropsTest, ScriptNameOfAnAttack) {
  // An attack has a script only if FromSkill is above zero and FuncName is neither null nor empty.
  // The cases break one condition at a time, and the last one meets both.
  struct Case {
    int32_t skill;
    CommonLang::Str func;
    bool noLua;
  };
  for (const Case& c : std::vector<Case>{{0, "OH", true},
                                         {-3, "OH", true},
                                         {1, "", true},
                                         {1, CommonLang::Str(), true},
                                         {100101, "OH", false}}) {
    HalvoAttackProp a;
    a.FromSkill = c.skill;
    a.FuncName = c.func;
    EXPECT_EQ(a.IsNoLua(), c.noLua) << c.skill;
  }
  HalvoAttackProp a;
  a.FromSkill = 100101;
  a.FuncName = "OH";
  // The name is FuncName, an underscore and the skill id, so the same function name gives a
  // different script function for each skill.
  EXPECT_EQ(std::string(a.RealFunName().view()), "OH_100101");
}

// The kinds are given as numbers, which fixes the numeric values of the enum as well as the
// answers. The questions overlap: 13 and 19 are both IsScenePos and IsTypeScenePos, 16 is only the
// latter of the two, and 17 and 18 only the former. Adding a kind means deciding each column for
// it.
TEST(ExtensionPropsTest, TargetSelectionKinds) {
  struct Case {
    int type;
    bool bind, checkBuff, fromIndex, fromOrder, scenePos, typeScenePos, unitMove;
  };
  const std::vector<Case> cases = {
      {0, false, false, false, false, false, false, false},
      {2, false, false, false, false, false, false, false},
      {13, false, false, false, false, true, true, false},
      {16, false, false, true, false, false, true, false},
      {17, false, false, false, true, true, false, false},
      {18, false, false, false, true, true, false, false},
      {19, false, false, false, true, true, true, false},
      {20, true, false, false, false, false, false, false},
      {21, false, true, false, false, false, false, false},
      {22, false, false, false, false, false, true, true},
      {23, false, false, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    HalvoTargetSelectProp t;
    t.TarType = static_cast<TargetType>(c.type);
    EXPECT_EQ(t.IsBindUnit(), c.bind);
    EXPECT_EQ(t.IsCheckBuff(), c.checkBuff);
    EXPECT_EQ(t.IsFromFormateIndex(), c.fromIndex);
    EXPECT_EQ(t.IsFromFormateOrder(), c.fromOrder);
    EXPECT_EQ(t.IsScenePos(), c.scenePos);
    EXPECT_EQ(t.IsTypeScenePos(), c.typeScenePos);
    EXPECT_EQ(t.IsUnitMoveType(), c.unitMove);
  }
  for (const auto& [pos, formateIndex] : std::vector<std::pair<ScenePosType, bool>>{
           {ScenePosType::Center, false},
           {ScenePosType::OurFormateCenter, false},
           {ScenePosType::OurFormateIndex, true},
           {ScenePosType::EnemyFormateCenter, false},
           {ScenePosType::EnemyFormateIndex, true}}) {
    HalvoTargetSelectProp t;
    // TarType stays at its default, so this answer comes from ScenePosType alone. It is true for
    // the two values that name a formation index and false for the centres.
    t.ScenePosType = pos;
    EXPECT_EQ(t.IsTypeScenePosFormateIndex(), formateIndex) << static_cast<int>(pos);
  }
}

TEST(ExtensionPropsTest, BuffAndSkillKinds) {
  HalvoBuffProp b;
  EXPECT_TRUE(b.IsNormalType());
  EXPECT_FALSE(b.IsConBuff());
  // Despite the similar names, IsStatistics follows BuffType while IsStatisticsBuff follows
  // StatisticsType. In the loop below BuffType is still SceneEvent, and IsStatisticsBuff is true
  // all the same.
  EXPECT_FALSE(b.IsStatisticsBuff());
  b.BuffType = BuffType::LaunchCount;
  EXPECT_TRUE(b.IsLaunchCountType());
  b.BuffType = BuffType::Statistics;
  EXPECT_TRUE(b.IsStatistics());
  b.BuffType = BuffType::SceneEvent;
  EXPECT_TRUE(b.IsSceneEvent());
  EXPECT_FALSE(b.IsNormalType());
  // ConType is separate from BuffType: the buff remains a scene event and becomes a link buff as
  // well.
  b.ConType = BuffConType::Link;
  EXPECT_TRUE(b.IsLinkType());
  EXPECT_TRUE(b.IsConBuff());
  for (auto s : {StatisticsType::AllUnitsBuff, StatisticsType::OurUnitsBuff,
                 StatisticsType::EnemyUnitsBuff}) {
    b.StatisticsType = s;
    EXPECT_TRUE(b.IsStatisticsBuff());
  }

  HalvoSkillProp s;
  EXPECT_TRUE(s.IsNormalSkill());
  EXPECT_TRUE(s.IsUnitBaseSkill());
  EXPECT_FALSE(s.IsFeature());
  s.SkillType = HalvoSkillType::BigSkill;
  // A default skill is no feature; a big skill with even 1 as its FeatureTime is one.
  s.FeatureTime = 1;
  EXPECT_TRUE(s.IsBigSkill());
  EXPECT_FALSE(s.IsUnitBaseSkill());
  EXPECT_TRUE(s.IsFeature());
  s.SkillType = HalvoSkillType::PassiveSkill;
  EXPECT_TRUE(s.IsPassiveSkill());
  s.SkillType = HalvoSkillType::SmallSkill;
  EXPECT_TRUE(s.IsSmallSkill());
  s.SkillType = HalvoSkillType::ExpandSkill;
  EXPECT_TRUE(s.IsExpandSkill());
}

TEST(ExtensionPropsTest, MapBattleIsASceneNamingAMapFile) {
  HalvoSceneProp s;
  EXPECT_FALSE(s.IsMapBattle());
  // An empty name counts the same as the unset default, so clearing the field with an empty string
  // also ends the map battle.
  s.MapFileName = "";
  EXPECT_FALSE(s.IsMapBattle());
  s.MapFileName = "map_01";
  EXPECT_TRUE(s.IsMapBattle());
  EXPECT_TRUE(s.IsOpenBigSkillFeature());
  s.OpenBigSkillFeature = false;
  EXPECT_FALSE(s.IsOpenBigSkillFeature());
}

}  // namespace
}  // namespace HalvoCommon
