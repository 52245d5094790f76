#include <gtest/gtest.h>

#include <vector>

#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/tests/kit/game_unit_scene.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using Testing::GameUnitScene;
using Testing::RecordingGameUnit;

class FormationStatisticsTest : public ::testing::Test {
 protected:
  void TearDown() override { scene->Dispose(); }

  // A view at `index` linked to a new unit of the scene with `hp`.
  Ref<HalvoUnitView> Placed(int32_t index, int32_t templateId, int64_t hp) {
    auto view = New<HalvoUnitView>();
    view->Index = index;
    view->TemplateID = templateId;
    RecordingGameUnit* u = scene->AddGameUnit(templateId, 0, index);
    u->CurrentHP(hp);
    view->unit = std::dynamic_pointer_cast<HalvoUnit>(CommonLang::RefOf(static_cast<CommonLang::Object*>(u)));
    units.push_back(u);
    return view;
  }

  Ref<GameUnitScene> scene = New<GameUnitScene>();
  std::vector<RecordingGameUnit*> units;
};

TEST_F(FormationStatisticsTest, ReportsComeInSlotOrderWithPetsAndTriggersStamped) {
  Formation f;
  f.addUnit(Placed(4, 1004, 70));
  f.addUnit(Placed(1, 1001, 0));
  f.addPet(Placed(2, 2001, 30));
  f.addTrigger(Placed(3, 3001, 5));
  units[0]->ReportData()->AttackDamage->total = 100;
  units[0]->ReportData()->AttackDamage->killCount = 2;
  units[2]->ReportData()->AttackDamage->total = 7;
  units[3]->ReportData()->AttackDamage->killCount = 1;

  const auto reports = f.GetUnitStatistic();
  ASSERT_EQ(reports->Count(), 4);
  const std::vector<std::pair<int32_t, int64_t>> expect = {{1, 0}, {4, 70}, {99, 30}, {100, 5}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*reports)[i]->index, expect[i].first) << i;
    EXPECT_EQ((*reports)[i]->remainHP, expect[i].second) << i;
  }
  // The units' own reports, not copies.
  EXPECT_EQ((*reports)[1], units[0]->ReportData());

  EXPECT_EQ(f.GetRemainCount(), 1);  // the unit at 0 HP is dead; pets and triggers do not count
  EXPECT_TRUE(f.CanContinue());
  EXPECT_EQ(f.GetAttackDamage(), 107);
  EXPECT_EQ(f.GetAllUnitKillTargetCount(), 3);

  // Remaining HP is read again at each call.
  units[0]->CurrentHP(20);
  EXPECT_EQ((*f.GetUnitStatistic())[1]->remainHP, 20);
}

TEST_F(FormationStatisticsTest, NoLivingUnitMeansNoContinueAndViewsWithoutUnitsCountForNothing) {
  Formation empty;
  EXPECT_FALSE(empty.CanContinue());
  EXPECT_EQ(empty.GetUnitStatistic()->Count(), 0);

  Formation f;
  f.addUnit(Placed(1, 1001, 0));
  f.addUnit(New<HalvoUnitView>());  // never linked
  EXPECT_FALSE(f.CanContinue());
  EXPECT_EQ(f.GetRemainCount(), 0);
  EXPECT_EQ(f.GetUnitStatistic()->Count(), 1);

  // A unit that left the zone still reports: its slot holds it.
  auto gone = New<HalvoUnitView>();
  {
    auto holder = CommonAI::Zone::Instance::InstanceUnit::Create<RecordingGameUnit>(
        *scene, CommonAI::Zone::testing::UnitBuilder(9).HP(10).Build(), CommonLang::Str("gone"),
        uint8_t{0}, 1);
    gone->unit = holder;
  }
  f.addUnit(gone);
  EXPECT_EQ(f.GetUnitStatistic()->Count(), 2);
}

}  // namespace
}  // namespace HalvoCommon
