// Formations from the server's battle data: where units, triggers and the
// pet go, which bonuses reach which view, and formations read back from a
// saved record's base64 text.

#include "account/formation_create_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/tests/battle_prop_recorder.h"
#include "base/ext/base64.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/arena_artifact.pb.h"

namespace {

using Bonuses = RecordingPropPort::Bonuses;
using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;
using HalvoCommon::HalvoUnitView;

// The skill id comes from the config id: cfg 11 at level 10 gets skill 11 * 100 + 1 = 1101 at
// level 10. The row checks below recompute that id and also expect the fixed star level 2 and
// quality 3, so a change here has to be made there too.
void FchAddUnit(gamepb::ArenaBattleUnitInfo& unit, int32_t cfg, int32_t index, int32_t level, Bonuses equips = {}) {
  unit.set_herocfgid(cfg);
  unit.set_index(index);
  unit.set_level(level);
  unit.set_starlv(2);
  unit.set_quality(3);
  auto* skill = unit.add_skills();
  skill->set_id(cfg * 100 + 1);
  skill->set_lv(level);
  for (const auto& [attr, value] : equips) {
    auto* equip = unit.add_equips();
    equip->set_passiveattr(attr);
    equip->set_value(value);
  }
}

template <class TList>
void FchAddBuff(TList& list, int32_t attr, int32_t value) {
  auto* buff = list.Add();
  buff->set_passiveattr(attr);
  buff->set_value(value);
}

// Units at 1 and 0, a trigger at 100, a pet; team buff attr 7, formation
// buff attr 8, an equipment entry attr 5 on the first unit.
gamepb::ArenaBattlePlayerData FchTeamWithEverything() {
  gamepb::ArenaBattlePlayerData team;
  team.mutable_sketch()->set_id(4242);
  auto* army = team.mutable_formations();
  army->set_strongratio(8000);
  // The unit for slot 1 is added before the one for slot 0 on purpose: only then does the expected
  // list order, 12 before 11, show that units are sorted by index and not kept in message order.
  FchAddUnit(*army->add_units(), 11, 1, 10, {{5, 50}});
  FchAddUnit(*army->add_units(), 12, 0, 20);
  FchAddUnit(*army->add_units(), 13, 100, 30);
  // The pet starts with index 3 so that its renumbering to 99 is visible both in the view and in
  // the message itself.
  FchAddUnit(*army->mutable_pet(), 14, 3, 40);
  FchAddBuff(*team.mutable_buffs(), 7, 70);
  FchAddBuff(*army->mutable_formationbuffs(), 8, 80);
  return team;
}

std::string FchEncodeFormation(const Ref<Formation>& formation) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  // A null reference can be written as well as a formation, which is how the test of bad texts
  // gets its text for "no record".
  out.PutExt(formation);
  return CommonLang::EncodeBase64(buffer.Bytes());
}

class FormationCreateHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureBattleTypesForReports(); }
  // Records the bonuses added to each property set; tests read them back by the view's Prop, so a
  // view without a property set has nothing to look up.
  ScopedPropRecorder props;
};

TEST_F(FormationCreateHelperTest, UnitsTriggersAndPetGoToTheirListsWithTheirBonuses) {
  // The team is not const because building the formation writes to it: the pet's index changes in
  // this very message, which is checked below.
  gamepb::ArenaBattlePlayerData team = FchTeamWithEverything();
  const auto formation = FormationCreateHelper::CreateFormationToBattle(team, "Ann", "icon", "frame", 999);

  ASSERT_NE(formation->RoleView, nullptr);
  EXPECT_EQ(formation->RoleView->ID, 4242);
  EXPECT_EQ(std::string(formation->RoleView->Name.view()), "Ann");
  EXPECT_EQ(std::string(formation->RoleView->IconNameFrame.view()), "frame");
  EXPECT_EQ(formation->RoleView->CombatPower, 999);
  ASSERT_EQ(formation->UnitList->Count(), 2);
  ASSERT_EQ(formation->TriggerList->Count(), 1);
  ASSERT_EQ(formation->PetList->Count(), 1);
  EXPECT_EQ(team.formations().pet().index(), 99) << "the pet message is renumbered";

  struct Row {
    const char* what;
    Ref<HalvoUnitView> view;
    int32_t cfg, index, prof;
    const char* hook;
    Bonuses bonuses;
  };
  // Each row lists the whole set of bonuses, so one that reaches the wrong view fails as surely as
  // one that is missing. The formation buff 8 belongs to the two units alone, while the team buff
  // 7 reaches all four views. The trigger's Prof of 30 equals the level it was given; the units
  // and the pet keep 0.
  const Row rows[] = {
      {"unit at slot 0 sorts first", (*formation->UnitList)[0], 12, 0, 0, "hero", {{7, 70}, {8, 80}}},
      {"unit with equipment", (*formation->UnitList)[1], 11, 1, 0, "hero", {{5, 50}, {7, 70}, {8, 80}}},
      {"trigger: team buff, no formation buff", (*formation->TriggerList)[0], 13, 100, 30, "hero", {{7, 70}}},
      {"pet: pet hook, team buff only", (*formation->PetList)[0], 14, 99, 0, "pet", {{7, 70}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(row.view->Prop, nullptr);
    EXPECT_EQ(row.view->TemplateID, row.cfg);
    EXPECT_EQ(row.view->Index, row.index);
    EXPECT_EQ(row.view->Prof, row.prof);
    EXPECT_EQ(std::string(row.view->Prop->DesNameWR.view()), row.hook);
    EXPECT_EQ(row.view->Prop->StrongRate, 8000);
    EXPECT_EQ(row.view->Prop->Quality, 3);
    EXPECT_EQ(row.view->Prop->StarLv, 2);
    EXPECT_EQ(row.view->Prop->GetSkillLv(row.cfg * 100 + 1), row.view->Level);
    EXPECT_EQ(props.port->Of(row.view->Prop), row.bonuses);
  }
}

TEST_F(FormationCreateHelperTest, WithoutPetThePetListStaysEmptyAndNothingIsAdded) {
  gamepb::ArenaBattlePlayerData team = FchTeamWithEverything();
  team.mutable_formations()->clear_pet();
  const auto formation = FormationCreateHelper::CreateFormationToBattle(team, "", "", "", 0);
  EXPECT_EQ(formation->PetList->Count(), 0);
  // Adding a pet from a team that has none must leave the formation as it is, not append an empty
  // view.
  FormationCreateHelper::CreatePetToFormation(team, formation);
  EXPECT_EQ(formation->PetList->Count(), 0);

  FormationCreateHelper::CreatePetToFormation(FchTeamWithEverything(), formation);
  ASSERT_EQ(formation->PetList->Count(), 1);
  const auto pet = (*formation->PetList)[0];
  EXPECT_EQ(pet->TemplateID, 14);
  EXPECT_EQ(std::string(pet->Prop->DesNameWR.view()), "pet");
  // The same pet message gave ratio 8000 and quality 3 when the whole formation was built in the
  // test above. Added on its own it gets 10000 and 0, although this team's strongratio is 8000
  // too, so the two ways of adding a pet are not interchangeable.
  EXPECT_EQ(pet->Prop->StrongRate, 10000);
  EXPECT_EQ(pet->Prop->Quality, 0) << "pet views ask the hook with quality 0";
}

TEST_F(FormationCreateHelperTest, UnitViewTakesOptionalEquipmentAndBuffs) {
  gamepb::ArenaBattleUnitInfo unit;
  FchAddUnit(unit, 21, 2, 5, {{1, 10}});
  google::protobuf::RepeatedPtrField<gamepb::BuffEffect> buffs;
  FchAddBuff(buffs, 2, 20);
  const auto both = FormationCreateHelper::CreateUnitViewToBattle(21, 5, 2, 3, 2, unit.skills(), &unit.equips(),
                                                                  &buffs, 10000);
  const auto neither =
      FormationCreateHelper::CreateUnitViewToBattle(21, 5, 2, 3, 2, unit.skills(), nullptr, nullptr, 10000);
  EXPECT_EQ(props.port->Of(both->Prop), (Bonuses{{1, 10}, {2, 20}}));
  EXPECT_EQ(props.port->Of(neither->Prop), Bonuses{});
}

TEST_F(FormationCreateHelperTest, WithoutPropertyPortViewsHaveNoPropertySet) {
  // Takes away the port the fixture's recorder serves, for this test alone. The views must still
  // be created, sorted and given their template ids; only Prop stays null, so code that reads Prop
  // has to allow for that.
  BattlePropPort::Reset();
  gamepb::ArenaBattlePlayerData team = FchTeamWithEverything();
  const auto formation = FormationCreateHelper::CreateFormationToBattle(team, "", "", "", 0);
  ASSERT_EQ(formation->UnitList->Count(), 2);
  EXPECT_EQ((*formation->UnitList)[0]->Prop, nullptr);
  EXPECT_EQ((*formation->UnitList)[0]->TemplateID, 12);
}

TEST_F(FormationCreateHelperTest, FormationReadsBackFromItsBase64Record) {
  gamepb::ArenaBattlePlayerData team = FchTeamWithEverything();
  const auto formation = FormationCreateHelper::CreateFormationToBattle(team, "Ann", "icon", "frame", 999);
  const std::string text = FchEncodeFormation(formation);
  const auto back = FormationCreateHelper::CreateFormationByString(text);
  ASSERT_NE(back, nullptr);
  // Skill ids and the strength ratio do not travel; everything written does.
  EXPECT_EQ(FchEncodeFormation(back), text);
  EXPECT_EQ(std::string(back->ToFormationString().view()), std::string(formation->ToFormationString().view()));
}

TEST_F(FormationCreateHelperTest, TextThatIsNotOneFormationRecordGivesNone) {
  const std::string good = FchEncodeFormation(New<Formation>());
  const std::string viewRecord = FchEncodeFormation(Ref<Formation>());  // type id 0: no record
  struct Case {
    const char* what;
    std::string text;
    bool logged;
  };
  // Dropping the last four characters removes one whole base64 group, so the text still decodes
  // and it is the record inside that ends too early. A written null is a valid answer of "none"
  // and stays silent, while the broken texts also return null but must leave a log line.
  const Case cases[] = {
      {"no record", viewRecord, false},
      {"not base64", "%%%%", true},
      {"cut short", good.substr(0, good.size() - 4), true},
      {"unknown type id", CommonLang::EncodeBase64(std::vector<uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}), true},
      {"empty", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so a line logged by one broken text cannot count for the next.
    Platform::Engine::LogCapture logs;
    EXPECT_EQ(FormationCreateHelper::CreateFormationByString(c.text), nullptr);
    EXPECT_EQ(!logs.Lines().empty(), c.logged);
  }
}

}  // namespace
