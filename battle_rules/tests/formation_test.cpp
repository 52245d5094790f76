// Formations and their views: slot order, lookups, the record form against
// the generator's bytes (testdata/gen/battle_formations.py), clones, the
// attribute totals and the text forms.

#include "battle_rules/scenes/formation.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/test_streams.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone/data/template_manager.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;

constexpr const char* kGolden = "battle/formations/formations.hex";

// Looks up one record of the golden file by its name. The bytes begin with the record's type id,
// so they compare directly with what EncodeExt gives.
std::vector<uint8_t> Golden(const char* name) {
  return CommonLang::testing::GoldenIn(kGolden, name);
}

template <class T>
std::vector<uint8_t> EncodeExt(const Ref<T>& record) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  out.PutExt(record);
  return CommonLang::testing::BytesOf(buffer);
}

template <class T>
Ref<T> DecodeExt(const std::vector<uint8_t>& bytes) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  auto record = in.GetExt<T>();
  // A failed expectation does not stop the function: the record is still returned, and the calling
  // test goes on with its own checks.
  EXPECT_EQ(buffer.Position(), buffer.Length()) << "bytes left after the record";
  return record;
}

// Reads `bytes` (a formation's fields, no type id) into `f`.
void ReadBody(const std::vector<uint8_t>& bytes, Formation& f) {
  CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
  CommonLang::InputStream in(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  // Reads into an object that already exists, which lets a test see what a failed read leaves
  // behind in it.
  f.ReadExternal(in);
}

void AppendS32(std::vector<uint8_t>& out, int32_t v) {
  // Lowest byte first: 0xABCDE becomes DE BC 0A 00. The cast to unsigned keeps the shift free of
  // sign extension for negative values.
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

std::string S(const CommonLang::Str& s) {
  return std::string(s.view());
}

// Sets just the two fields that ordering and lookup tests need. The rest keep their defaults, and
// the view has no attributes.
Ref<HalvoUnitView> View(int32_t templateId, int32_t index) {
  auto v = New<HalvoUnitView>();
  v->TemplateID = templateId;
  v->Index = index;
  return v;
}

// The generator's HERO_PROP, HERO, BOSS and PET.
Ref<HalvoActorProp> HeroProp() {
  auto p = New<HalvoActorProp>();
  p->Lv = 30;
  p->Quality = 4;
  p->StarLv = 3;
  p->Race = RaceEnum::RaceFire;
  p->Prof = ProfEnum::ProfMage;
  // Larger than 32 bits can hold, so a field cut to 32 bits on its way through the record would
  // show up.
  p->InitHP = 5000000000;
  p->MaxHP = 5000000001;
  p->HpRate = 1500;
  p->Atk = 812;
  p->AtkRate = 300;
  p->Def = 245;
  p->DefRate = -200;
  p->CriRate = 1200;
  p->ResCriRate = 100;
  p->CriMultRate = 5000;
  p->HitRate = 9000;
  p->DodgeRate = 700;
  p->HPRec = 5;
  p->SuckBloodRate = 250;
  p->CureUpRate = 40;
  p->AttackSpeedRate = 12000;
  p->MaxSP = 800;
  p->SPRec = 20;
  p->BackDamRate = 60;
  p->RedDamRate = 70;
  p->CDMS = 1500;
  p->StageHP = 100;
  p->StageSP = 50;
  p->AddSkill(1001, 3);
  p->AddSkill(1002, 1);
  // The queue holds one skill twice and is not in the order the skills were added, so a record
  // that sorted it or dropped repeats would not match.
  for (int32_t s : {1002, 1001, 1001}) p->SkillQueue->Add(s);
  p->DesNameWR = "火焰法师";
  p->HpPerDamUpRate = 11;
  p->MpPerDamUpRate = 12;
  p->IgnoreTargetDefRate = 13;
  return p;
}

// IconName is left unset on purpose, and the decoding test expects it to come back null.
Ref<HalvoUnitView> Hero() {
  auto v = View(1001, 1);
  v->BigSkillID = 50011;
  v->Name = "Hero";
  v->Prof = 3;
  v->Type = 1;
  v->Quality = 4;
  v->Level = 30;
  v->StarLevel = 3;
  v->BreakLevel = 2;
  v->CurExp = 150;
  v->MaxExp = 900;
  v->Prop = HeroProp();
  v->DropItemScale = 1.5f;
  v->EnterFormateIndex = 1;
  return v;
}

// Prop stays null, which makes this the view for the paths without attributes: the record, the
// clone, the totals and the texts. The negative EnterFormateIndex checks that the sign survives.
Ref<HalvoUnitView> Boss() {
  auto v = View(1002, 4);
  v->Name = "";
  v->IconName = "icon/boss";
  v->IsBoss = true;
  v->Level = 60;
  v->EnterFormateIndex = -4;
  return v;
}

Ref<HalvoUnitView> Pet() {
  auto v = View(3001, 0);
  v->Name = "Pet";
  // Attributes that are present but hold defaults, which is a different case from the null
  // attributes of Boss().
  v->Prop = New<HalvoActorProp>();
  return v;
}

Ref<HalvoRoleView> Role() {
  auto r = New<HalvoRoleView>();
  r->ID = 9000000001;
  r->Name = "玩家一";
  r->IconName = "icon/r1";
  r->IconNameFrame = "";
  r->Level = 45;
  r->VIPLevel = 3;
  r->CombatPower = 123456;
  r->ServerID = 7;
  r->GroupId = 12;
  return r;
}

Ref<Formation> FullFormation() {
  auto f = New<Formation>();
  f->Index = 2;
  f->RoleView = Role();
  // The boss has index 4 and the hero index 1, so adding the boss first makes addUnit reorder
  // them. The hero ends up at position 0, which the tests below rely on. No trigger is added, so
  // that list is present but empty.
  f->addUnit(Boss());
  f->addUnit(Hero());
  f->addPet(Pet());
  return f;
}

std::vector<int32_t> TemplatesOf(const Ref<UnitViewList>& list) {
  std::vector<int32_t> ids;
  for (const auto& v : *list) ids.push_back(v->TemplateID);
  return ids;
}

TEST(FormationTest, AddKeepsAscendingIndexAndEqualIndicesInArrivalOrder) {
  using Add = void (Formation::*)(const Ref<HalvoUnitView>&);
  using ListOf = Ref<UnitViewList> Formation::*;
  // Pairs each add method with the list it must fill, so a method that wrote to another list would
  // fail its own row.
  const std::pair<Add, ListOf> kinds[] = {{&Formation::addUnit, &Formation::UnitList},
                                          {&Formation::addPet, &Formation::PetList},
                                          {&Formation::addTrigger, &Formation::TriggerList}};
  for (const auto& [add, list] : kinds) {
    Formation f;
    // Template ids tell the two views of index 3 apart.
    for (const auto& [id, index] : {std::pair{31, 3}, {11, 1}, {32, 3}, {21, 2}})
      (f.*add)(View(id, index));
    // View 31 comes first, 11 goes before it, 32 shares index 3 and so lands behind 31, and 21
    // with index 2 goes between 11 and 31.
    EXPECT_EQ(TemplatesOf(f.*list), (std::vector<int32_t>{11, 21, 31, 32}));
  }
}

TEST(FormationTest, AddingToAMissingListMakesOne) {
  Formation f;
  f.UnitList = nullptr;
  f.addUnit(View(1, 1));
  ASSERT_NE(f.UnitList, nullptr);
  EXPECT_EQ(f.UnitList->Count(), 1);
  // A null view is refused with an exception and is not stored as an empty entry.
  EXPECT_THROW(f.addUnit(nullptr), CommonLang::ArgumentNullException);
}

TEST(FormationTest, GetUnitFindsTheFirstFightingUnitAndSkipsPets) {
  Formation f;
  f.addUnit(View(10, 1));
  f.addUnit(View(11, 1));
  f.addPet(View(50, 5));
  f.addTrigger(View(60, 6));
  // Both views have index 1, and the one added first is found.
  EXPECT_EQ(f.GetUnit(1)->TemplateID, 10);
  // Indices 5 and 6 are in use, but by a pet and a trigger, and the lookup covers neither of those
  // lists.
  EXPECT_EQ(f.GetUnit(5), nullptr);
  EXPECT_EQ(f.GetUnit(6), nullptr);
}

TEST(FormationTest, ANewFormationHasThreeEmptyListsAndNoRoleView) {
  Formation f;
  EXPECT_EQ(f.Index, 0);
  EXPECT_EQ(f.RoleView, nullptr);
  for (const auto& list : {f.UnitList, f.PetList, f.TriggerList}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 0);
  }
  // The scale starts at 1 and not at 0.
  EXPECT_FLOAT_EQ(HalvoUnitView().DropItemScale, 1.0f);
}

TEST(FormationRecordTest, EncodesToTheGoldenBytes) {
  EXPECT_EQ(EncodeExt(FullFormation()), Golden("formation_full"));
  // The pet list is left present and empty while the other two are null, so this record covers
  // both forms side by side. The role view of a new formation is null already.
  auto missing = New<Formation>();
  missing->UnitList = nullptr;
  missing->TriggerList = nullptr;
  EXPECT_EQ(EncodeExt(missing), Golden("formation_missing"));
  EXPECT_EQ(EncodeExt(Pet()), Golden("unit_view_default_prop"));
}

TEST(FormationRecordTest, DecodesTheGoldenBytesFieldByField) {
  const auto bytes = Golden("formation_full");
  auto f = DecodeExt<Formation>(bytes);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Index, 2);
  ASSERT_NE(f->RoleView, nullptr);
  EXPECT_EQ(f->RoleView->ID, 9000000001);
  EXPECT_EQ(f->RoleView->Name, "玩家一");
  // Role() never sets a guild name, and it must decode as null.
  EXPECT_TRUE(f->RoleView->GuildName.IsNull());
  EXPECT_EQ(f->RoleView->GroupId, 12);
  // The record holds the units in slot order, so the hero comes first although the boss was added
  // first.
  EXPECT_EQ(TemplatesOf(f->UnitList), (std::vector<int32_t>{1001, 1002}));
  const auto& hero = (*f->UnitList)[0];
  EXPECT_EQ(hero->BigSkillID, 50011);
  EXPECT_TRUE(hero->IconName.IsNull());
  EXPECT_FLOAT_EQ(hero->DropItemScale, 1.5f);
  EXPECT_EQ(hero->EnterFormateIndex, 1);
  ASSERT_NE(hero->Prop, nullptr);
  EXPECT_EQ(hero->Prop->InitHP, 5000000000);
  EXPECT_EQ(hero->Prop->Race, RaceEnum::RaceFire);
  EXPECT_EQ(hero->Prop->ToPropString(), "1001-3,1002-1");
  EXPECT_EQ(hero->Prop->DesNameWR, "火焰法师");
  const auto& boss = (*f->UnitList)[1];
  EXPECT_TRUE(boss->IsBoss);
  EXPECT_EQ(boss->Prop, nullptr);
  EXPECT_EQ(boss->EnterFormateIndex, -4);
  EXPECT_EQ(TemplatesOf(f->PetList), (std::vector<int32_t>{3001}));
  // An empty list has to come back as a list with no entries. Null is reserved for a list that was
  // missing when written.
  ASSERT_NE(f->TriggerList, nullptr);
  EXPECT_EQ(f->TriggerList->Count(), 0);
  // What was read writes the same bytes again.
  EXPECT_EQ(EncodeExt(f), bytes);
}

TEST(FormationRecordTest, MissingRoleViewAndListsStayMissing) {
  auto f = DecodeExt<Formation>(Golden("formation_missing"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->RoleView, nullptr);
  EXPECT_EQ(f->UnitList, nullptr);
  ASSERT_NE(f->PetList, nullptr);
  EXPECT_EQ(f->PetList->Count(), 0);
  EXPECT_EQ(f->TriggerList, nullptr);
}

TEST(FormationRecordTest, AnUnknownEmbeddedIdFailsAndLeavesTheFormationAsItWas) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
  };
  std::vector<uint8_t> badRole;
  // The index 7 differs from the 2 of FullFormation(), so a read that stored it before failing
  // would change the bytes compared at the end.
  AppendS32(badRole, 7);
  AppendS32(badRole, 0xABCDE);
  // Everything before the last number must be readable filler, so that the attributes' id, deep
  // inside the first unit view, is the first thing the read cannot resolve.
  std::vector<uint8_t> badProp;
  AppendS32(badProp, 7);
  AppendS32(badProp, 0);  // no role view
  AppendS32(badProp, 1);  // one unit view
  for (int i = 0; i < 2; ++i) AppendS32(badProp, 0);
  for (int i = 0; i < 2; ++i) badProp.insert(badProp.end(), {0xFF, 0xFF});
  for (int i = 0; i < 3; ++i) AppendS32(badProp, 0);
  badProp.push_back(0);
  for (int i = 0; i < 6; ++i) AppendS32(badProp, 0);
  AppendS32(badProp, 0xABCDE);  // the attributes' id
  for (const Case& c : {Case{"role view", badRole}, Case{"attributes", badProp}}) {
    SCOPED_TRACE(c.what);
    auto f = FullFormation();
    // The encoded form stands in for the whole state of the formation, so any changed field, list
    // or nested record would show in one comparison.
    const auto before = EncodeExt(f);
    try {
      ReadBody(c.body, *f);
      // Reached only when the read returns normally. Without it, a read that accepted the bad id
      // could pass unnoticed.
      ADD_FAILURE() << "read did not fail";
    } catch (const CommonLang::Exception& e) {
      EXPECT_STREQ(e.what(), "Can Not Resolve IExternalizable Message : 0xABCDE");
    }
    EXPECT_EQ(EncodeExt(f), before);
  }
}

TEST(FormationRecordTest, ARecordOfAnotherTypeInTheRoleViewFailsAsAWrongType) {
  std::vector<uint8_t> body;
  AppendS32(body, 1);
  // These bytes start with a type id the codec knows, so the record itself resolves and the
  // failure comes from its type, not from an unknown id.
  auto pet = Golden("unit_view_default_prop");  // a unit view where the role view belongs
  body.insert(body.end(), pet.begin(), pet.end());
  Formation f;
  EXPECT_THROW(ReadBody(body, f), CommonLang::InvalidCastException);
}

TEST(FormationCloneTest, ACloneSharesNothingAndWritesTheSameBytes) {
  auto f = FullFormation();
  auto copy = f->CloneFormation();
  EXPECT_EQ(EncodeExt(copy), EncodeExt(f));
  // Equal bytes alone would also hold for a copy that shares its parts, so the references are
  // compared at each level: role view, list, unit view and attributes.
  EXPECT_NE(copy->RoleView, f->RoleView);
  EXPECT_NE(copy->UnitList, f->UnitList);
  EXPECT_NE((*copy->UnitList)[0], (*f->UnitList)[0]);
  EXPECT_NE((*copy->UnitList)[0]->Prop, (*f->UnitList)[0]->Prop);
  EXPECT_NE(copy->TriggerList, f->TriggerList);
  // The generic Clone() is cast back because its result is not typed as a formation. A null cast
  // would mean that it produced another type.
  auto generic = std::dynamic_pointer_cast<Formation>(f->Clone());
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(EncodeExt(generic), EncodeExt(f));
}

TEST(FormationCloneTest, ARoleViewCloneKeepsItsGroup) {
  // The typed and the generic clone are both checked, since either could lose the group by copying
  // only some of the fields.
  auto copy = Role()->CloneHalvoRoleView();
  EXPECT_EQ(copy->GroupId, 12);
  EXPECT_EQ(std::dynamic_pointer_cast<HalvoRoleView>(Role()->Clone())->GroupId, 12);
}

TEST(FormationCloneTest, NoRoleViewNoAttributesAndMissingListsStayNone) {
  Formation f;
  f.addUnit(Boss());  // a view without attributes
  f.PetList = nullptr;
  auto copy = f.CloneFormation();
  EXPECT_EQ(copy->RoleView, nullptr);
  EXPECT_EQ((*copy->UnitList)[0]->Prop, nullptr);
  EXPECT_EQ(copy->PetList, nullptr);
  // Cloning a missing list gives a missing list, not an empty one.
  EXPECT_EQ(HalvoUnitView::CloneList(nullptr), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<HalvoUnitView>(Boss()->Clone())->Prop, nullptr);
}

TEST(FormationTotalsTest, SumTheFightingUnitsAttributesOnlyAndWrap) {
  Formation f;
  auto a = View(1, 1);
  a->Prop = New<HalvoActorProp>();
  // One more point of MaxHP from the second unit takes this past the largest value, and the total
  // wraps round to INT64_MIN.
  a->Prop->MaxHP = INT64_MAX;
  a->Prop->Atk = INT32_MAX;
  a->Prop->CriRate = 300;
  auto b = View(2, 2);
  // Atk is not set here and keeps its default of 100, which is what pushes the attack total over
  // its limit.
  b->Prop = New<HalvoActorProp>();
  b->Prop->MaxHP = 1;
  b->Prop->CriRate = 200;
  auto pet = Pet();
  // Large enough to stand out: if pets were counted, the total would be 5500 and not 500.
  pet->Prop->CriRate = 5000;
  f.addUnit(a);
  f.addUnit(b);
  f.addUnit(Boss());  // no attributes: adds nothing
  f.addPet(pet);
  EXPECT_EQ(f.TotalUnitMaxHp(), INT64_MIN);
  EXPECT_EQ(f.TotalUnitAtk(), INT32_MIN + 99);  // INT32_MAX + 100 wrapped
  EXPECT_EQ(f.TotalUnitCriRate(), 500);
  EXPECT_EQ(f.TotalUnitCurrentHp(), 2000);  // InitHP 1000 twice
  EXPECT_EQ(f.TotalUnitRedDamRate(), 0);
}

TEST(FormationTextTest, UnitViewLinesAndIdentities) {
  auto hero = Hero();
  EXPECT_EQ(
      S(hero->ToUnitViewString()),
      "Unit:  id = 1001 index = 1 level = 30 quality = 4 starLv = 3 skills = 1001-3,1002-1\n");
  EXPECT_EQ(S(Boss()->ToUnitViewString()),
            "Unit:  id = 1002 index = 4 level = 60 quality = 0 starLv = 0 skills = \n");
  // The identity joins index, template id, level, quality and star level without separators, here
  // 1, 1001, 30, 4 and 3, followed by the digest of the attributes. A view without attributes ends
  // after the star level.
  EXPECT_EQ(S(hero->ToString()),
            "11001304"
            "3" +
                std::string(hero->Prop->ToMd5().view()));
  EXPECT_EQ(S(Boss()->ToString()),
            "41002600"
            "0");
  EXPECT_EQ(S(Role()->ToString()), "9000000001玩家一123456");
}

TEST(FormationTextTest, FormationTextsListPetsAndTriggersOnlyWhenPresent) {
  Formation bare;
  bare.Index = 3;
  bare.addUnit(Boss());
  // The bare formation has neither pets nor triggers, so their headings must not appear.
  EXPECT_EQ(S(bare.ToFormationString()),
            "Formation_3\n" + std::string(Boss()->ToUnitViewString().view()));

  auto f = FullFormation();
  f->addTrigger(View(7001, 100));
  // The texts are copied into strings because the temporaries that the views point into are gone
  // after this statement.
  const std::string hero(Hero()->ToUnitViewString().view()),
      boss(Boss()->ToUnitViewString().view());
  const std::string pet(Pet()->ToUnitViewString().view()),
      trigger(View(7001, 100)->ToUnitViewString().view());
  EXPECT_EQ(S(f->ToFormationString()),
            "Formation_2\n" + hero + boss + "Pet:\n" + pet + "Trigger:\n" + trigger);

  std::string views;
  // Units in slot order, then pets, then triggers, with no headings between them. Each temporary
  // text lives until its append is finished.
  for (const auto& v : {Hero(), Boss(), Pet(), View(7001, 100)}) views += v->ToString().view();
  EXPECT_EQ(S(f->FormationStr()), views);
  // The full text puts the formation's index, 2, and the role's text in front of the same run of
  // views.
  EXPECT_EQ(S(f->ToString()), "2" + std::string(Role()->ToString().view()) + views);
}

TEST(FormationEventTest, WritingTheEventFailsAsAnUnregisteredType) {
  auto event = New<HalvoFormationEvent>("forest", FullFormation(), New<Formation>());
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  try {
    out.PutExt(event);
    ADD_FAILURE() << "write did not fail";
  } catch (const CommonLang::IOException& e) {
    EXPECT_STREQ(e.what(),
                 "Can Not Resolve IExternalizable Message : HalvoCommon.HalvoFormationEvent");
  }
  // The failed write still leaves a 32-bit zero in the buffer, the same bytes that stand for a
  // null record.
  EXPECT_EQ(CommonLang::testing::BytesOf(buffer), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(FormationEventTest, ItsFieldsAreTheNameAndBothFormationsAsTypedRecords) {
  HalvoFormationEvent event("forest", FullFormation(), nullptr);
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  // Calling WriteExternal directly skips the type lookup that makes PutExt fail, so the fields can
  // be checked on their own.
  event.WriteExternal(out);
  // A string is written as a 16-bit length, low byte first, followed by its characters.
  std::vector<uint8_t> expected{6, 0, 'f', 'o', 'r', 'e', 's', 't'};
  const auto full = Golden("formation_full");
  expected.insert(expected.end(), full.begin(), full.end());
  // The second formation is null, and a null record is written as a type id of zero with nothing
  // after it.
  AppendS32(expected, 0);
  EXPECT_EQ(CommonLang::testing::BytesOf(buffer), expected);
}

}  // namespace
}  // namespace HalvoCommon
