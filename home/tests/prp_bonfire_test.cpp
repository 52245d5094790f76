// Tutorial bonfires (copies of one model, their own tap kind, idle and lit
// fires, the light, the reward flight) and the selection arrows.

#include <memory>
#include <tuple>
#include <vector>

#include "account/reward_data.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/tests/prp_fixture.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/selected_layer.h"
#include "map/element_area.h"
#include "platform/engine/render/renderer.h"

namespace PrpTesting {
namespace {

using Platform::Engine::Vector3;

// Drives bonfires and selection arrows through a stepped engine and reads the outcome from the
// recording host and the fake effects. A bonfire test gets its object from Bonfire(), which hands
// over the id, cell and radius before anything is shown, then lights it and advances time with
// Run(). Lights land in host.lights under the bonfire's id, and the fires are effects made by the
// host whose names carry the lamp kind. The arrow tests use a second fixture that builds the node
// tree for a SelectedLayer by hand and compares scales and positions.
class PrpBonfireTest : public PrpTest {
 protected:
  void TearDown() override {
    // The hook is static and a test's lambda captures a local list by reference, so it has to go
    // before that list's address could be used again.
    ConfigTools::ShowRewardFly = nullptr;
    PrpTest::TearDown();
  }
  HomeBonfireObject& Bonfire(int64_t id, int32_t cell, float radio) {
    HomeBonfireObject* bonfire = HomeBonfireObject::CreateObject(&host, host.sortingNode);
    EXPECT_NE(bonfire, nullptr);
    bonfire->SetBonfireData(id, cell, radio);
    return *bonfire;
  }
  // Keeps the order given and keeps entries with a count of 0, so leaving those out is up to the
  // bonfire and not to this helper.
  static HomeBonfireObject::Rewards Rewards(std::vector<std::pair<int32_t, int32_t>> items) {
    auto list = std::make_shared<std::vector<std::shared_ptr<RewardData>>>();
    for (auto [id, num] : items) {
      auto reward = std::make_shared<RewardData>();
      reward->ID = id;
      reward->Num = num;
      list->push_back(reward);
    }
    return list;
  }
};

TEST_F(PrpBonfireTest, BonfiresAreCopiesOfOneModelTappedOnTheirCell) {
  HomeBonfireObject& a = Bonfire(11, Cell(2, 3), 1.5f);
  // Read after the first bonfire exists and compared again after the second, which shows that the
  // second creation reuses the model instead of making another.
  const auto model = HomeBonfireObject::ModuleObject();
  HomeBonfireObject& b = Bonfire(12, Cell(6, 6), 1.5f);
  EXPECT_EQ(HomeBonfireObject::ModuleObject(), model);
  EXPECT_NE(&a, &b);
  // The model is only a source for copies: its own renderer stays off while the renderer of each
  // copy is on.
  EXPECT_FALSE(model->GetComponent<Platform::Engine::SpriteRenderer>()->IsEnabled());
  ASSERT_NE(a.SpRender(), nullptr);
  EXPECT_TRUE(a.SpRender()->IsEnabled());
  EXPECT_EQ(a.SpRender()->GetSortingOrder(), 320);
  // 9 is what PrpHost::ViewLayer() returns, so the object's layer has to follow the host.
  EXPECT_EQ(a.GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(a.ItemType(), ChoiceMapItemType::HomeGuideBonfire);
  EXPECT_NE(a.ItemType(), ChoiceMapItemType::HomeRewardBox);
  EXPECT_EQ(a.ChoiceMapItemId(), 11);
  EXPECT_EQ(a.MapLocation(), Cell(2, 3));
  EXPECT_NE(a.VertexArea(), nullptr);
  struct Case {
    int32_t col, row;
    bool hit;
  };
  // The misses are a neighbour by column, a neighbour by row and a diagonal one. Each position
  // comes from PosOf, so the hit test must map a map position back to exactly the cell (2, 3).
  for (const Case& c : {Case{2, 3, true}, Case{3, 3, false}, Case{2, 4, false}, Case{1, 2, false}}) {
    const auto p = PosOf(Cell(c.col, c.row));
    EXPECT_EQ(a.IsInChoiceRange(p.x, p.y), c.hit) << c.col << "," << c.row;
  }
}

TEST_F(PrpBonfireTest, LightingGrowsTheFireRegistersTheLightAndFliesRewardsLater) {
  HomeBonfireObject& bonfire = Bonfire(21, Cell(3, 3), 2.0f);
  // The z of 0.5 matters below: the reward flights are expected to start at z 0, not at the
  // bonfire's own depth.
  bonfire.Pos({1.0f, 2.0f, 0.5f});
  bonfire.ShowDefaultBonfire();
  // The cast gives null both for no effect and for an effect of another class, so the one assert
  // covers both.
  auto* idle = dynamic_cast<PrpFakeEffect*>(bonfire.DefaultEffectComp());
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->rendered);
  EXPECT_EQ(idle->GetTransform().GetParent().Get(), &bonfire.GetTransform());
  EXPECT_EQ(idle->GetTransform().GetLocalPosition(), HomeBonfireObject::DefaultEffectLocalPos);

  std::vector<std::tuple<int32_t, int64_t, float>> flown;
  ConfigTools::ShowRewardFly = [&](Vector3 pos, int32_t id, int64_t num, auto, bool, auto, bool, bool) {
    flown.emplace_back(id, num, pos.z);
  };
  // The lamp kind has to be set before lighting, because the host builds the effect from it: kind
  // 2 gives an effect named "lit2".
  bonfire.LampType(2);
  bonfire.ShowLightBonfire(0, Rewards({{101, 3}, {102, 0}, {103, 1}}));
  EXPECT_FALSE(idle->rendered);  // never lit before: the idle fire goes
  EXPECT_EQ(bonfire.DefaultEffectComp(), nullptr);
  auto* lit = dynamic_cast<PrpFakeEffect*>(bonfire.LightEffectComp());
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->GetSceneObject().GetName(), "lit2");
  // One above the sprite's 320, so the fire is drawn over the wood.
  EXPECT_EQ(lit->order, 321);
  // Growth starts from zero; the full scale is only reached in the frames run below.
  EXPECT_EQ(lit->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));

  // Three frames of 0.125 s. By 0.375 s the light is registered but no reward has flown; two more
  // frames, 0.625 s in all, bring the full scale and the flights.
  Run(0.375f);
  EXPECT_TRUE(flown.empty());
  // Only a lower bound, since the host counts every add or update while host.lights keeps one
  // entry for the id.
  EXPECT_GT(host.lightUpdates, 0);
  ASSERT_EQ(host.lights.count(21), 1u);
  EXPECT_EQ(host.lights[21].x, 1.0f);
  EXPECT_EQ(host.lights[21].r, 2.0f);
  EXPECT_EQ(host.lights[21].type, 2);
  Run(0.25f);
  EXPECT_EQ(lit->GetTransform().GetLocalScale(), HomeBonfireObject::FireEffectLocalScale);
  // In list order, nothing for a count of 0.
  EXPECT_EQ(flown, (std::vector<std::tuple<int32_t, int64_t, float>>{{101, 3, 0.0f}, {103, 1, 0.0f}}));

  // Disposing a lit bonfire takes its light back by id. The effect is not destroyed but switched
  // off and parked under the UI node, which is why it can still be inspected.
  bonfire.Dispose();
  EXPECT_EQ(host.lights.count(21), 0u);
  EXPECT_FALSE(lit->rendered);
  EXPECT_EQ(lit->GetTransform().GetParent().Get(), host.uiNode);
}

TEST_F(PrpBonfireTest, RelightingShrinksTheOldFireFirst) {
  HomeBonfireObject& bonfire = Bonfire(31, Cell(1, 1), 1.0f);
  bonfire.AlightBonfire(false, nullptr);
  auto* first = dynamic_cast<PrpFakeEffect*>(bonfire.LightEffectComp());
  ASSERT_NE(first, nullptr);
  bonfire.LampType(3);
  bonfire.ShowLightBonfire(1, nullptr);
  // The old fire stays the current one while it shrinks; the new effect is not made at the moment
  // of the call.
  EXPECT_EQ(bonfire.LightEffectComp(), first);
  Run(0.125f);
  EXPECT_TRUE(first->rendered);
  Run(0.125f);  // 0.2 s passed: the new fire starts
  EXPECT_FALSE(first->rendered);
  ASSERT_NE(bonfire.LightEffectComp(), nullptr);
  EXPECT_EQ(bonfire.LightEffectComp()->GetSceneObject().GetName(), "lit3");
}

TEST_F(PrpBonfireTest, NoLightWithoutRadiusOrLampKind) {
  // Each row breaks one condition and keeps the other valid: radius 0, a negative radius, then
  // lamp kind 0 with a good radius. The host is shared by the rounds, so a light left by one would
  // also fail the next.
  for (auto [radio, lamp] : std::vector<std::pair<float, int32_t>>{{0.0f, 1}, {-1.0f, 1}, {2.0f, 0}}) {
    HomeBonfireObject& bonfire = Bonfire(41, Cell(1, 1), radio);
    bonfire.LampType(lamp);
    bonfire.AddLightToRenderer();
    EXPECT_TRUE(host.lights.empty()) << radio << " " << lamp;
  }
}

class PrpArrowsTest : public PrpTest {
 protected:
  void SetUp() override {
    PrpTest::SetUp();
    layer = runtime.CreateObject("SelectedLayer", host.sortingNode);
    // The arrows are told apart by these names and start inactive, so being active later is the
    // layer's doing.
    for (const char* name : {"Arrow_T", "Arrow_L", "Arrow_R", "Arrow_B"})
      runtime.CreateObject(name, &layer->GetTransform())->SetActive(false);
    arrows = std::make_unique<SelectedLayer>(&host, &layer->GetTransform());
  }
  void TearDown() override {
    // Drops the layer while the UI manager and the map roots are still in place; the base TearDown
    // resets both.
    arrows.reset();
    PrpTest::TearDown();
  }
  std::vector<Platform::Engine::Transform*> All() const {
    return {arrows->arrow_T.Get(), arrows->arrow_L.Get(), arrows->arrow_R.Get(), arrows->arrow_B.Get()};
  }

  ObjectHandle layer;
  std::unique_ptr<SelectedLayer> arrows;
};

TEST_F(PrpArrowsTest, ArrowsPulseBetweenTheBuildingsScalesAndRestWhenHidden) {
  auto building = HomeBuildingDE::CreateExistBuilding(h.home, 5, BldTesting::kGoldLv1, 2, 2, false);
  ASSERT_NE(building->FunPosConfig(), nullptr);
  // The config holds percentages: 50 becomes a scale of 0.5 and 80 a scale of 0.8. Both are set
  // before the building is selected, as the arrows take the smaller one at once.
  building->FunPosConfig()->DirectArrowMinScale = 50;
  building->FunPosConfig()->DirectArrowScale = 80;
  arrows->SetSelectedBuilding(building.get());
  for (auto* arrow : All()) {
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetSceneObject().ActiveSelf());
    EXPECT_EQ(arrow->GetLocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  }
  // Five frames bring the pulse near its top, between 0.7 and 0.8. Four more, 1.125 s in all, find
  // it below 0.7 again, so it turns round rather than stopping at the top.
  Run(0.625f);
  for (auto* arrow : All()) {
    EXPECT_GT(arrow->GetLocalScale().x, 0.7f);
    EXPECT_LE(arrow->GetLocalScale().x, 0.8f);
  }
  Run(0.5f);  // on the way back
  EXPECT_LT(arrows->arrow_T->GetLocalScale().x, 0.7f);

  arrows->HideSelectedBuilding();
  // A pulse still running would move the scale away from the resting value during these two
  // frames.
  Run(0.25f);
  for (auto* arrow : All()) {
    EXPECT_FALSE(arrow->GetSceneObject().ActiveSelf());
    EXPECT_EQ(arrow->GetLocalScale(), SelectedLayer::Scale);
  }
}

TEST_F(PrpArrowsTest, ArrowsSitOffTheMiddlesOfTheFootprintsEdges) {
  auto building = HomeBuildingDE::CreateExistBuilding(h.home, 6, BldTesting::kGoldLv1, 3, 3, false);
  const ElementArea& area = building->Location()->GetElementArea();
  arrows->ShowArrows(area);
  const MapBasicData& g = *host.grid;
  const auto p = [&g](int32_t col, int32_t row) { return Vector3{g.PosX(col, row), g.PosY(col, row), 0}; };
  // The arrows stand off the edge by half a tile divided by 1.35 on each axis; a half width of
  // 1.35 would give an offset of 1.
  const float dx = g.viewTiledHW / 1.35f, dy = g.viewTiledHH / 1.35f;
  const auto mid = [](Vector3 a, Vector3 b, float ox, float oy) {
    return Vector3{(a.x + b.x) / 2 + ox, (a.y + b.y) / 2 + oy, 0};
  };
  const Vector3 lt = p(area.LTCol(), area.LTRow()), rt = p(area.RTCol(), area.RTRow());
  const Vector3 rb = p(area.RBCol(), area.RBRow()), lb = p(area.LBCol(), area.LBRow());
  // The corners are walked round the footprint, each edge sharing one corner with the next. The
  // sign pairs (+,+), (+,-), (-,-) and (-,+) push each arrow away in its own direction.
  EXPECT_EQ(arrows->arrow_T->GetPosition(), mid(lt, rt, dx, dy));
  EXPECT_EQ(arrows->arrow_R->GetPosition(), mid(rt, rb, dx, -dy));
  EXPECT_EQ(arrows->arrow_B->GetPosition(), mid(rb, lb, -dx, -dy));
  EXPECT_EQ(arrows->arrow_L->GetPosition(), mid(lb, lt, -dx, dy));
  EXPECT_NE(arrows->arrow_T->GetPosition(), arrows->arrow_B->GetPosition());
}

}  // namespace
}  // namespace PrpTesting
