// Reward box views: made and removed with the box component's handlers,
// tappable on their cell, a progress tip while a box opens, the chest
// effect only for a box with an effect key.

#include <memory>
#include <vector>

#include "anim/effects/map_effect_components.h"
#include "anim/effects/map_effect_object.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/tests/prp_fixture.h"
#include "home/view/home_reward_box_object.h"

namespace PrpTesting {
namespace {

// Follows reward box views through the home's own box component. Tests append, open and time out
// boxes there, and HomeRewardBoxViews reacts by making or removing objects and by telling the host
// about tappable items, effects and progress tips. Install() connects the views to the home and
// Uninstall() cuts them off. Apart from the effect binding, the tests do not touch the view
// objects' state directly, so the checks show whether the views keep up with the boxes.
class PrpRewardBoxTest : public PrpTest {
 protected:
  std::shared_ptr<HomeRewardBox> Box(int64_t id, int32_t cell, const std::string& effect = "") {
    // The 2000 is the opening time in milliseconds: a box opened at 10'000 is done at 12'000, and
    // the host is given 2.0 seconds.
    auto box = std::make_shared<HomeRewardBox>(&h.home, id, 2000);
    box->SetMapGrid(cell);
    box->effectKey = effect;
    return box;
  }
  HomeMapRewardBoxComp& Boxes() { return *h.home.RewardBoxComp(); }
  // Runs the home's box timers at `ms`.
  void TickHome(int64_t ms) { Boxes().Update(ms, 0); }

  // Belongs to the derived class, so it is destroyed before the home and the host it was installed
  // with.
  HomeRewardBoxViews views;
};

TEST_F(PrpRewardBoxTest, ViewsFollowTheBoxesFromAppendToOpened) {
  Boxes().AppendRewardBox(Box(7, Cell(1, 2)));  // before the views: made at Install
  views.Install(h.home, host);
  Boxes().AppendRewardBox(Box(8, Cell(5, 5), "chest_fx"));
  ASSERT_EQ(views.Count(), 2u);

  HomeRewardBoxObject* seven = views.GetRewardBoxObject(7);
  HomeRewardBoxObject* eight = views.GetRewardBoxObject(8);
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(eight, nullptr);
  // Box 7 comes first because Install picks up existing boxes, and box 8 follows when it is
  // appended.
  EXPECT_EQ(host.choiceItems, (std::vector<IChoiceMapItem*>{seven, eight}));
  EXPECT_EQ(eight->GetSceneObject().GetName(), "chest_8");
  EXPECT_EQ(eight->GetTransform().GetPosition(), h.home.RewardBoxComp()->GetNotOpenBoxById(8)->mapPos);
  EXPECT_EQ(eight->GetTransform().GetLocalScale(), (Platform::Engine::Vector3{0.06f, 0.06f, 0.06f}));
  EXPECT_EQ(eight->ChoiceMapItemId(), 8);
  EXPECT_EQ(eight->ItemType(), ChoiceMapItemType::HomeRewardBox);
  EXPECT_EQ(eight->ItemSortingOrder(), 320);
  // The box with a key asks for that effect, bound to itself. (The other
  // box's key comes from the process-wide chest table, which earlier
  // tests of this binary may have filled.)
  const auto keyed = std::find_if(host.mapEffects.begin(), host.mapEffects.end(),
                                  [](const auto& e) { return e.first->bindItemId == 8; });
  ASSERT_NE(keyed, host.mapEffects.end());
  EXPECT_EQ(keyed->first->MapEffectId, "chest_fx");
  EXPECT_EQ(keyed->second, static_cast<IMapEffectItem*>(eight));
  for (const auto& [request, item] : host.mapEffects)
    EXPECT_EQ(item, request->bindItemId == 8 ? static_cast<IMapEffectItem*>(eight) : static_cast<IMapEffectItem*>(seven));

  // The home clock has to be set before opening, since the finish time is counted from it.
  h.home.InitCurrentTimeMS(10'000);
  Boxes().OpenRewardBox(8, {});
  ASSERT_EQ(host.progress.count(8), 1u);
  EXPECT_EQ(host.progress[8].first, &eight->GetTransform());
  EXPECT_EQ(host.progress[8].second, 2.0f);
  // Opening a box only starts the wait; its view stays until the time is up.
  EXPECT_EQ(views.Count(), 2u);

  // One millisecond short of the finish. The next tick lands exactly on 12'000, which already
  // counts as finished and takes away the view, the tip and the tappable item together.
  TickHome(11'999);
  EXPECT_EQ(views.Count(), 2u);
  TickHome(12'000);
  EXPECT_EQ(views.Count(), 1u);
  EXPECT_EQ(views.GetRewardBoxObject(8), nullptr);
  EXPECT_EQ(host.progress.count(8), 0u);
  EXPECT_EQ(host.choiceItems, (std::vector<IChoiceMapItem*>{seven}));
}

TEST_F(PrpRewardBoxTest, TapHitsTheBoxCellEvenWithoutATapSize) {
  views.Install(h.home, host);
  Boxes().AppendRewardBox(Box(3, Cell(4, 3)));
  HomeRewardBoxObject* box = views.GetRewardBoxObject(3);
  ASSERT_NE(box, nullptr);
  // The width is 0, so a hit test based on size could never succeed; the cell under the tap has to
  // decide.
  EXPECT_EQ(box->ItemW(), 0.0f);
  struct Case {
    int32_t col, row;
    bool hit;
  };
  for (const Case& c : {Case{4, 3, true}, Case{3, 3, false}, Case{4, 4, false}}) {
    const auto p = PosOf(Cell(c.col, c.row));
    EXPECT_EQ(box->IsInChoiceRange(p.x, p.y), c.hit) << c.col << "," << c.row;
  }
  EXPECT_EQ(box->MapLocation(), Cell(4, 3));
}

TEST_F(PrpRewardBoxTest, UninstallRemovesTheViewsAndStopsListening) {
  views.Install(h.home, host);
  Boxes().AppendRewardBox(Box(1, Cell(1, 1)));
  Boxes().AppendRewardBox(Box(2, Cell(2, 2)));
  // A handle taken before Uninstall, because the view can no longer be looked up by id afterwards.
  const auto object = views.GetRewardBoxObject(1)->ItemObject();
  views.Uninstall();
  EXPECT_EQ(views.Count(), 0u);
  EXPECT_TRUE(host.choiceItems.empty());
  // One frame lets the engine carry out the destruction before the handle is tested.
  Run(kStep);
  EXPECT_FALSE(object);  // destroyed by the engine
  // With the handlers gone, a new box must not bring a view back.
  Boxes().AppendRewardBox(Box(3, Cell(3, 3)));
  EXPECT_EQ(views.Count(), 0u);
}

TEST_F(PrpRewardBoxTest, BoundEffectIsScaledOnceAndRecoverDisposesIt) {
  // The shared fixture registers only the prop view components, so the map effect component has to
  // be added before one can be created.
  RegisterAnimMapEffectComponents(runtime.Registry());
  views.Install(h.home, host);
  Boxes().AppendRewardBox(Box(4, Cell(2, 2)));
  HomeRewardBoxObject* box = views.GetRewardBoxObject(4);
  ASSERT_NE(box, nullptr);
  auto effect = runtime.CreateObject("chest_fx")->AddComponent<MapEffectObject>();
  effect->mapEffect = std::make_shared<LaunchMapEffect>();
  effect->mapEffect->EffectParam->Scale = 2;
  effect->GetTransform().SetLocalScale({1, 1, 1});
  box->BindEffect(effect.Get());
  // Binding the same effect again must neither list it twice nor scale it again: the scale stays
  // at 2 * 0.06 = 0.12.
  box->BindEffect(effect.Get());
  EXPECT_EQ(box->BoundEffects().size(), 1u);
  EXPECT_EQ(effect->GetTransform().GetLocalScale(), (Platform::Engine::Vector3{2 * 0.06f, 2 * 0.06f, 2 * 0.06f}));
  // Recover lets go of the effects and the box and sets the id back to 0, leaving nothing of the
  // old box for a later use.
  box->Recover();
  EXPECT_TRUE(box->BoundEffects().empty());
  EXPECT_EQ(box->HomeRewardBox(), nullptr);
  EXPECT_EQ(box->BoxID(), 0);
}

}  // namespace
}  // namespace PrpTesting
