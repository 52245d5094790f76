#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/zone_run_record.h"
#include "app/cli/zone_run_units.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/unit_data.h"
#include "zone/instance/instance_zone_listener.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

using namespace CommonAI::Zone;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::New;
using CommonLang::Ref;

class FoeIndexQuietListener : public Instance::InstanceZoneListener {
 public:
  void onEventHandler(const Ref<Event>&) override {}
};

struct FoeIndexPlace {
  float x;
  float y;
  uint8_t force;
};

Ref<ZoneEditor::UnitData> FoeIndexUnit(int32_t i, const FoeIndexPlace& p) {
  auto u = New<ZoneEditor::UnitData>();
  u->Name = "u" + std::to_string(i);
  u->UnitTemplateID = p.force == 0 ? 1001 : 1002;
  u->Force = p.force;
  u->X = p.x;
  u->Y = p.y;
  return u;
}

class FoeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loaded = LoadXmlRootScene(std::string(TOLVANE_TESTDATA) + "/zone/editor_min", 1);
  }
  void TearDown() override {
    if (scene != nullptr) scene->Dispose();
  }

  void Make(const std::vector<FoeIndexPlace>& places, int32_t castIntervalMS = 1000) {
    auto data = New<ZoneEditor::SceneData>();
    data->ID = 1;
    data->Name = "foes";
    data->MaxUnit = static_cast<int32_t>(places.size()) + 8;
    for (size_t i = 0; i < places.size(); ++i) data->Units->Add(FoeIndexUnit(static_cast<int32_t>(i), places[i]));
    CasterSettings settings;
    settings.castIntervalMS = castIntervalMS;
    scene = MakeRunScene(loaded.loader->Templates(), &listener, data, 7, settings);
    PlaceSceneObjects(*scene);
  }

  InstanceUnit& Unit(int32_t i) { return *scene->AllUnits()[i]; }

  // Units whose indexed answer differs from the walk's.
  int32_t Disagreements() {
    int32_t bad = 0;
    for (const Ref<InstanceUnit>& u : scene->AllUnits())
      if (scene->Foes().Nearest(*u) != WalkNearestLivingFoe(*u)) ++bad;
    return bad;
  }

  XmlRootScene loaded;
  FoeIndexQuietListener listener;
  Ref<RunScene> scene;
};

// Two blocks of `count` units facing each other as in the tick benchmark,
// `rows` a column, on equal distances so that ties are common.
std::vector<FoeIndexPlace> FacingBlocks(int32_t count, int32_t rows) {
  std::vector<FoeIndexPlace> places;
  for (int32_t i = 0; i < count; ++i) {
    const auto side = static_cast<uint8_t>(i % 2);
    const int32_t n = i / 2;
    const float column = static_cast<float>(n / rows) * 2.0f;
    places.push_back({side == 0 ? 100.0f - column : 108.0f + column, static_cast<float>(n % rows) * 2.0f, side});
  }
  return places;
}

TEST_F(FoeIndexTest, AgreesWithTheWalkThroughABattle) {
  Make(FacingBlocks(240, 12), 300);
  const int32_t alive = AliveUnitCount(*scene);
  for (int32_t tick = 0; tick < 240; ++tick) {
    scene->Update(33);
    ASSERT_EQ(Disagreements(), 0) << "tick " << tick;
  }
  EXPECT_LT(AliveUnitCount(*scene), alive);  // dead units were passed over
  EXPECT_EQ(scene->Foes().Builds(), 1);
}

TEST_F(FoeIndexTest, TiesDeathMovesSidesAndNewUnitsChangeTheAnswer) {
  // Casts wait long enough for the checks below not to meet a bolt.
  Make({{0, 0, 0}, {0, 10, 1}, {10, 0, 1}, {50, 50, 2}}, 1000000);
  scene->Update(33);
  InstanceUnit& a = Unit(0);
  InstanceUnit& b = Unit(1);
  InstanceUnit& c = Unit(2);
  InstanceUnit& far = Unit(3);
  // B and C are equally near; the first in unit order wins.
  EXPECT_EQ(NearestLivingFoe(a), &b);
  EXPECT_EQ(NearestLivingFoe(b), &a);  // A is nearer than the third side
  b.CurrentHP(0);
  EXPECT_EQ(NearestLivingFoe(a), &c);
  b.SetCurrentHPWhitoutDead(static_cast<int32_t>(b.MaxHP()));  // back to life
  EXPECT_EQ(NearestLivingFoe(a), &b);

  c.setPos(3, 0);
  scene->Update(33);
  EXPECT_EQ(NearestLivingFoe(a), &c);
  c.Force(0);
  scene->Update(33);
  EXPECT_EQ(NearestLivingFoe(a), &b);
  EXPECT_EQ(NearestLivingFoe(c), &b);

  // A unit added within a tick is seen at once.
  scene->AddEditUnit(FoeIndexUnit(4, {1, 0, 1}));
  InstanceUnit& added = Unit(4);
  EXPECT_EQ(NearestLivingFoe(a), &added);
  EXPECT_EQ(NearestLivingFoe(far), &b);
  EXPECT_EQ(Disagreements(), 0);
  b.CurrentHP(0);
  c.CurrentHP(0);
  a.CurrentHP(0);
  EXPECT_EQ(NearestLivingFoe(added), &far);
  EXPECT_EQ(NearestLivingFoe(far), &added);
  added.CurrentHP(0);
  EXPECT_EQ(NearestLivingFoe(far), nullptr);
}

TEST_F(FoeIndexTest, AUnitTakenOutAndAnotherPutInWithinATickAreSeen) {
  Make({{0, 0, 0}, {10, 0, 1}}, 1000000);
  scene->Update(33);
  InstanceUnit& a = Unit(0);
  EXPECT_EQ(NearestLivingFoe(a), &Unit(1));
  scene->RemoveObject(Unit(1));
  scene->AddEditUnit(FoeIndexUnit(2, {5, 0, 1}));
  ASSERT_EQ(scene->AllUnits().Count(), 2);
  const InstanceUnit* added = nullptr;
  for (const Ref<InstanceUnit>& u : scene->AllUnits())
    if (u.get() != &a) added = u.get();
  EXPECT_EQ(NearestLivingFoe(a), added);
}

TEST_F(FoeIndexTest, UnitsLeavingAreTakenOutWithoutARebuild) {
  Make(FacingBlocks(120, 6), 1000000);
  scene->Update(33);
  ASSERT_EQ(Disagreements(), 0);
  const int32_t builds = scene->Foes().Builds();
  // The first, a front one, one of a tie and the last in unit order; the
  // answers agree after each, before and after the next tick.
  const std::vector<int32_t> picks = {0, 1, 10, 11, 57, 113};
  for (size_t k = 0; k < picks.size(); ++k) {
    const int32_t at = picks[k] - static_cast<int32_t>(k);
    scene->RemoveObject(Unit(at));
    ASSERT_EQ(Disagreements(), 0) << "removal " << k;
    scene->Update(33);
    ASSERT_EQ(Disagreements(), 0) << "tick after removal " << k;
  }
  EXPECT_EQ(scene->Foes().Builds(), builds);
  // An entry still rebuilds.
  scene->AddEditUnit(FoeIndexUnit(200, {104, 0, 1}));
  EXPECT_EQ(Disagreements(), 0);
  EXPECT_EQ(scene->Foes().Builds(), builds + 1);
}

}  // namespace
}  // namespace tolvane
