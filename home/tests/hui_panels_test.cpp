// The home UI panels: the information panel's show and hide, the
// construction menu, the bubble registry and the chest progress bars.

#include <gtest/gtest.h>

#include "home/home_construction_comp.h"
#include "home/home_map_event.h"
#include "home/home_reward_box.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/tests/hui_fixture.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"

namespace HuiTesting {
namespace {

using BldTesting::kDecor;
using BldTesting::kGoldLv1;
using BldTesting::kGoldTop;

// Compares axis by axis with a tolerance, since tweened values need not land on the exact float.
bool Near(const Platform::Engine::Vector3& a, const Platform::Engine::Vector3& b) {
  return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

TEST_F(HuiTest, LoadParksBothPanelsHiddenUnderTheCacheRoot) {
  HomeUI& home = LoadUI();
  ASSERT_NE(home.infoUI.Get(), nullptr);
  ASSERT_NE(home.constructionMenu.Get(), nullptr);
  // The cache root is where a panel waits while no building holds it; later tests use the same
  // parent to tell that a panel is parked.
  EXPECT_EQ(home.infoUI->GetTransform().GetParent().Get(), CacheTrans());
  EXPECT_EQ(home.constructionMenu->GetTransform().GetParent().Get(), CacheTrans());
  EXPECT_FALSE(home.infoUI->IsShow());
  EXPECT_NE(home.UITrans(), nullptr);
  // The pool of chest bars is reached through a static accessor and has to exist once the load is
  // done.
  EXPECT_NE(UIHomeCleanChestProgress::CleanChestPrgsPool(), nullptr);
}

TEST_F(HuiTest, TemplatesThatDoNotLoadLeaveThePanelsNullAndEveryCallHarmless) {
  // The loader must be replaced before LoadUI, because the load is what asks it for the templates.
  // An empty handle stands for a template that did not load.
  HomeUI::TemplateLoader = [](std::string_view, Platform::Engine::Transform*) { return ObjectHandle{}; };
  HomeUI& home = LoadUI();
  EXPECT_EQ(home.infoUI.Get(), nullptr);
  EXPECT_EQ(home.constructionMenu.Get(), nullptr);
  auto b = Exist(1, kGoldLv1);
  // With both panels null, each of these calls has to return without touching one.
  home.ShowConstructionMenu(&View(b), false);
  home.HideConstructionMenu();
  home.CancelConstruction(true);
  // TearDown disposes the same UI again afterwards.
  home.Dispose();
}

TEST_F(HuiTest, ShowIgnoresTheHeldBuildingAndAnotherWhileShown) {
  HomeUI& home = LoadUI();
  auto a = Exist(1, kGoldLv1, 2, 2);
  auto b = Exist(2, kGoldLv1, 6, 6);
  HomeBuildingObj& va = View(a);
  HomeBuildingObj& vb = View(b);
  BuildingInfoUI& info = *home.infoUI;
  info.Show(a.get(), MenuTrans(va));
  // Show takes effect within the call: the flag, the parent and the layer are checked without
  // stepping a frame.
  ASSERT_TRUE(info.IsShow());
  EXPECT_EQ(info.GetTransform().GetParent().Get(), MenuTrans(va));
  // The layer changes along with the parent, from the cache layer to the root layer.
  EXPECT_EQ(info.GetSceneObject().GetLayer(), HomeTesting::HomeMapRoots::kRootLayer);
  // While the panel is shown, neither the same building nor another one moves it. To go from a to
  // b it must be hidden first.
  info.Show(a.get(), MenuTrans(va));
  info.Show(b.get(), MenuTrans(vb));
  EXPECT_EQ(info.GetHomeBuildingDE(), a.get());
  EXPECT_EQ(info.GetTransform().GetParent().Get(), MenuTrans(va));
  // A null building or a null parent leaves the held building in place as well.
  info.Show(nullptr, MenuTrans(vb));
  info.Show(b.get(), nullptr);
  EXPECT_EQ(info.GetHomeBuildingDE(), a.get());
}

TEST_F(HuiTest, ShowAnimationEndsOpaqueAtRestScale) {
  HomeUI& home = LoadUI();
  auto a = Exist(1, kGoldLv1);
  HomeBuildingObj& va = View(a);
  BuildingInfoUI& info = *home.infoUI;
  info.Show(a.get(), MenuTrans(va));
  // The starting pose is set inside Show itself: transparent, at InitScale and InitPos. No frame
  // has run yet, so a panel that only took this pose on its first tween step would fail here.
  EXPECT_FLOAT_EQ(info.ContainerGroup()->GetAlpha(), 0);
  EXPECT_TRUE(Near(info.GetTransform().GetLocalScale(), info.InitScale));
  EXPECT_TRUE(Near(info.GetTransform().GetLocalPosition(), info.InitPos));
  // The animation runs in two stages one after the other, so both times are added, with a frame to
  // spare for the hand-over.
  StepSeconds(info.StageTime_1 + info.StageTime_2 + kFrame);
  EXPECT_FLOAT_EQ(info.ContainerGroup()->GetAlpha(), 1);
  EXPECT_TRUE(Near(info.GetTransform().GetLocalScale(), {1, 1, 1}));
  EXPECT_TRUE(Near(info.GetTransform().GetLocalPosition(), {0, 0, 0}));
}

// Level ribbon and count text, in the panel and in the construction menu.
TEST_F(HuiTest, LevelRibbonAndCountFollowTheTopLevelAndTheSingleCount) {
  // The ribbon depends only on the level and the count only on MaxNum, so the four rows pair each
  // level with each limit. The ribbon disappears at the top level, and the count disappears when
  // just one such building is allowed.
  struct Case {
    int32_t upgrade;
    int32_t maxNum;
    float levelAlpha;
    bool countShown;
  };
  const Case cases[] = {
      {kGoldLv1, 5, 1, true},
      {kGoldTop, 5, 0, true},
      {kGoldLv1, 1, 1, false},
      {kGoldTop, 1, 0, false},
  };
  HomeUI& home = LoadUI();
  int64_t uid = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.upgrade << " max " << c.maxNum);
    // Spreads the buildings over three columns: uid 10 gives 2 + 1 * 3 = 5, uid 11 gives 8, uid 12
    // gives 2 and uid 13 gives 5 again. It is worked out before uid is incremented in the next
    // statement.
    const int32_t col = 2 + static_cast<int32_t>(uid % 3) * 3;
    auto b = Exist(uid++, c.upgrade, col, 2);
    ASSERT_NE(b->BaseConfig(), nullptr);
    // Written into the building's config before the panel and the menu read it, since both decide
    // from MaxNum whether the count is shown.
    b->BaseConfig()->MaxNum = c.maxNum;
    BuildingInfoUI& info = *home.infoUI;
    // Fills in the texts without showing the panel, so no animation plays and the alpha can be
    // read at once.
    info.SetBuildingInfo(b.get());
    EXPECT_FLOAT_EQ(info.LevelGroup()->GetAlpha(), c.levelAlpha);
    EXPECT_EQ(info.TotalCountText()->IsEnabled(), c.countShown);
    if (c.levelAlpha == 1) {
      EXPECT_EQ(info.LvText()->GetText(), "Lv." + std::to_string(b->Lv()));
    }
    if (c.countShown) {
      EXPECT_EQ(info.TotalCountText()->GetText(), "x0");  // no home data
    }

    ConstructionMenu& menu = *home.constructionMenu;
    menu.Show(&View(b), false);
    EXPECT_EQ(menu.BuildingCountText()->IsEnabled(), c.countShown);
    // Hidden so that the next row starts with a menu that holds no building.
    menu.Hide();
  }
}

TEST_F(HuiTest, ConstructionMenuCountsPlacedBuildingsOfTheSameUpgrade) {
  HomeUI& home = LoadUI();
  auto placed = Exist(1, kGoldLv1, 2, 2);
  // The count is taken from the buildings appended to the construction component. Creating a
  // building with Exist is not enough to be counted.
  HomeConstructionComp::Of(h.home)->AppendBuilding(placed, nullptr);
  auto b = Exist(2, kGoldLv1, 7, 7);
  // A limit above one keeps the count text enabled.
  b->BaseConfig()->MaxNum = 5;
  home.ShowConstructionMenu(&View(b), false);
  // Only the appended building is counted. The one being placed has the same upgrade but was not
  // appended, so the text is "x1" and not "x2".
  EXPECT_EQ(home.constructionMenu->BuildingCountText()->GetText(), "x1");
}

TEST_F(HuiTest, HidingADecorationParksThePanelAtOnce) {
  HomeUI& home = LoadUI();
  auto d = Exist(1, kDecor);
  // Guards the premise: Hide takes its immediate path for this building type only, so the test
  // would prove nothing with another type.
  ASSERT_EQ(d->BuildingType(), BuildingInfoUI::kDecorationType);
  HomeBuildingObj& vd = View(d);
  BuildingInfoUI& info = *home.infoUI;
  info.Show(d.get(), MenuTrans(vd));
  StepSeconds(0.3f);
  info.Hide();
  // No frame is stepped after Hide, so the parking cannot have waited for an animation.
  EXPECT_FALSE(info.IsShow());
  EXPECT_EQ(info.GetHomeBuildingDE(), nullptr);
  EXPECT_EQ(info.GetTransform().GetParent().Get(), CacheTrans());
  EXPECT_EQ(info.GetSceneObject().GetLayer(), HomeTesting::HomeMapRoots::kCacheLayer);
}

TEST_F(HuiTest, HidingAnotherBuildingParksThePanelWhenTheAnimationEnds) {
  HomeUI& home = LoadUI();
  auto a = Exist(1, kGoldLv1);
  HomeBuildingObj& va = View(a);
  BuildingInfoUI& info = *home.infoUI;
  info.Show(a.get(), MenuTrans(va));
  StepSeconds(0.3f);
  info.Hide();
  // For other building types the panel stays under the building's view while it animates out, and
  // goes to the cache root only after both stages.
  EXPECT_EQ(info.GetTransform().GetParent().Get(), MenuTrans(va));
  StepSeconds(info.StageTime_1 + info.StageTime_2 + kFrame);
  EXPECT_EQ(info.GetTransform().GetParent().Get(), CacheTrans());
  EXPECT_FLOAT_EQ(info.ContainerGroup()->GetAlpha(), 0);
}

// Shown again in the hide's first stage (its fade killed) and in its
// second stage (its fade runs out): the overtaken hide never parks it.
TEST_F(HuiTest, ShowDuringTheHideAnimationWinsOverTheNewBuilding) {
  HomeUI& home = LoadUI();
  BuildingInfoUI& info = *home.infoUI;
  int64_t uid = 1;
  // With frames of 1/32 s, the second Show comes about 0.03 s or 0.16 s into the hide.
  for (int framesIntoHide : {1, 5}) {
    SCOPED_TRACE(framesIntoHide);
    // New uids in each pass give each building its own entry in the host's views.
    auto a = Exist(uid++, kGoldLv1, 2, 2);
    auto b = Exist(uid++, kGoldLv1, 6, 6);
    HomeBuildingObj& va = View(a);
    HomeBuildingObj& vb = View(b);
    info.Show(a.get(), MenuTrans(va));
    StepSeconds(0.3f);
    info.Hide();
    Step(framesIntoHide);
    info.Show(b.get(), MenuTrans(vb));
    EXPECT_TRUE(info.IsShow());
    // Runs 34 frames, long enough for the overtaken hide to have ended. If its completion still
    // parked the panel, the parent and layer checks below would catch it.
    StepSeconds(1.0f);
    EXPECT_EQ(info.GetHomeBuildingDE(), b.get());
    EXPECT_EQ(info.GetTransform().GetParent().Get(), MenuTrans(vb));
    EXPECT_EQ(info.GetSceneObject().GetLayer(), HomeTesting::HomeMapRoots::kRootLayer);
    EXPECT_FLOAT_EQ(info.ContainerGroup()->GetAlpha(), 1);
    EXPECT_TRUE(Near(info.GetTransform().GetLocalScale(), {1, 1, 1}));
    // A normal hide must still park the panel after an interrupted one, and it returns the panel
    // to the cache for the next pass.
    info.Hide();
    StepSeconds(1.0f);
    EXPECT_EQ(info.GetTransform().GetParent().Get(), CacheTrans());
  }
}

TEST_F(HuiTest, CancelButtonTakesTouchesOnlyOutsideTheLocalHome) {
  HomeUI& home = LoadUI();
  auto b = Exist(1, kGoldLv1);
  HomeBuildingObj& vb = View(b);
  ConstructionMenu& menu = *home.constructionMenu;
  // Going from true to false and back shows that the flag is written both ways, not just switched
  // off once. The menu is not hidden in between, so unlike the information panel it accepts a new
  // Show while it is up.
  for (bool isLocal : {true, false, true}) {
    home.ShowConstructionMenu(&vb, isLocal);
    EXPECT_EQ(menu.CancelImage()->GetRaycastTarget(), !isLocal) << isLocal;
    EXPECT_EQ(menu.GetTransform().GetParent().Get(), MenuTrans(vb));
    EXPECT_EQ(menu.GetHomeBuildingDE(), b.get());
  }
}

TEST_F(HuiTest, CancelButtonRunsTheHookCancelsInTheModelAndParks) {
  HomeUI& home = LoadUI();
  std::vector<bool> cancels;
  // Records the argument of each call, so the test checks both how often the hook ran and what it
  // was told.
  host.cancelBuild = [&](bool isConstruction) { cancels.push_back(isConstruction); };
  HomeSelectedBuildingComp& selected = *h.home.Selected();
  selected.SetConstructionBuildingDE(kGoldLv1, 3, 3, false, false);
  ASSERT_TRUE(selected.IsConstruction());
  // Fetched before the cancel, which ends the construction in the model. View then keeps the
  // building alive for the checks that follow.
  auto b = selected.ConstructionBuildingDE();
  home.ShowConstructionMenu(&View(b), false);
  ConstructionMenu& menu = *home.constructionMenu;
  ASSERT_TRUE(menu.CancelButton()->Press());
  // One press reaches the hook once, with true, and also clears the model and the menu.
  EXPECT_EQ(cancels, std::vector<bool>{true});
  EXPECT_FALSE(selected.IsConstruction());
  EXPECT_EQ(menu.GetHomeBuildingDE(), nullptr);
  EXPECT_EQ(menu.GetTransform().GetParent().Get(), CacheTrans());
}

TEST_F(HuiTest, RefusedPlacementCancelsWarnsAndSendsNothing) {
  HomeUI& home = LoadUI();
  std::vector<bool> cancels;
  host.cancelBuild = [&](bool isConstruction) { cancels.push_back(isConstruction); };
  HomeSelectedBuildingComp& selected = *h.home.Selected();
  selected.SetConstructionBuildingDE(kGoldLv1, 3, 3, false, false);
  auto b = selected.ConstructionBuildingDE();
  home.ShowConstructionMenu(&View(b), false);
  // The handler answers for a grid cell. True makes the placement refused; the next test returns
  // false and the placement goes through.
  HomeConstructionComp::Of(h.home)->RegistBuildingDragConstructionCheckGridHandler([](int32_t, int32_t) { return true; });
  // Events from the setup are delivered and dropped first, so whatever is found later was caused
  // by the confirm button.
  h.Deliver();
  h.events.clear();
  ASSERT_TRUE(home.constructionMenu->ConfirmButton()->Press());
  // A refusal goes the same way as a cancel: the hook runs with true and the construction ends in
  // the model. The warning tip is added to that, and no create request is sent.
  EXPECT_EQ(cancels, std::vector<bool>{true});
  ASSERT_EQ(tips->shown.size(), 1u);
  EXPECT_EQ(tips->shown[0].lang, ConstructionMenu::kRefusedLang);
  EXPECT_FLOAT_EQ(tips->shown[0].time, 0.25f);
  EXPECT_EQ(tips->shown[0].type, "Warning");
  EXPECT_TRUE(h.EventsOf<HomeMapEvent::RequestCreateBuildingEvent>().empty());
  EXPECT_FALSE(selected.IsConstruction());
}

TEST_F(HuiTest, AcceptedPlacementAsksTheModelAndKeepsTheMenu) {
  HomeUI& home = LoadUI();
  HomeSelectedBuildingComp& selected = *h.home.Selected();
  selected.SetConstructionBuildingDE(kGoldLv1, 3, 3, false, false);
  auto b = selected.ConstructionBuildingDE();
  HomeBuildingObj& vb = View(b);
  home.ShowConstructionMenu(&vb, false);
  HomeConstructionComp::Of(h.home)->RegistBuildingDragConstructionCheckGridHandler([](int32_t, int32_t) { return false; });
  h.Deliver();
  h.events.clear();
  // Called directly with an empty callback instead of through the button.
  home.constructionMenu->SubmitConstruction([] {});
  EXPECT_TRUE(tips->shown.empty());
  // Exactly one create request goes out, and the menu stays under the building's view: submitting
  // alone does not park it.
  EXPECT_EQ(h.EventsOf<HomeMapEvent::RequestCreateBuildingEvent>().size(), 1u);
  EXPECT_EQ(home.constructionMenu->GetTransform().GetParent().Get(), MenuTrans(vb));
}

TEST_F(HuiTest, ConfirmAndCancelDoNothingForADestroyedView) {
  HomeUI& home = LoadUI();
  int cancels = 0;
  host.cancelBuild = [&](bool) { ++cancels; };
  auto b = Exist(1, kGoldLv1);
  HomeBuildingObj& vb = View(b);
  home.ShowConstructionMenu(&vb, false);
  // Set after the menu is shown, so the menu already holds a building when its host reports itself
  // destroyed.
  host.destroyed = true;
  home.CancelConstruction(true);
  home.constructionMenu->SubmitConstruction([] {});
  EXPECT_EQ(cancels, 0);
  EXPECT_TRUE(tips->shown.empty());
  // Both calls return before they change anything: no hook, no tip, and the building is still
  // held.
  EXPECT_EQ(home.constructionMenu->GetHomeBuildingDE(), b.get());
}

TEST_F(HuiTest, BubblesOnePerUidBackToThePoolAndReKeyedWhenValid) {
  // The pool has to be in place before the first append, which takes its bubble from there.
  MakeBubblePool(true);
  HomeUI& home = LoadUI();
  auto temp = Exist(-1, kGoldLv1, 2, 2);
  HomeBuildingObj& vt = View(temp);
  home.OnAppendBuildingFunMenus(&vt);
  // The second append for the same uid must not take another bubble or replace the first.
  home.OnAppendBuildingFunMenus(&vt);
  ASSERT_EQ(home.AllBuildingFunMenus().size(), 1u);
  BuildingFunMenusUI* bubble = home.GetBuildingFunMenusUI(-1);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetTransform().GetParent().Get(), MenuTrans(vt));
  ASSERT_NE(home.GetBuildingRewardsTrans(-1), nullptr);
  // The rewards node is found inside the uid's own bubble; a uid without a bubble gives null.
  EXPECT_TRUE(home.GetBuildingRewardsTrans(-1)->IsChildOf(bubble->GetTransform()));
  EXPECT_EQ(home.GetBuildingRewardsTrans(7), nullptr);

  auto real = Exist(7, kGoldLv1, 6, 6);
  // The view for uid 7 is bound before the re-keying, because the new bubble is placed under the
  // view that the host finds for that uid.
  HomeBuildingObj& vr = View(real);
  home.OnBuildingFunMenusValid(-1, 7);
  // The entry moves from the temporary uid -1 to 7, so the old key finds nothing and the bubble
  // now hangs under the new building's view.
  EXPECT_EQ(home.GetBuildingFunMenusUI(-1), nullptr);
  ASSERT_NE(home.GetBuildingFunMenusUI(7), nullptr);
  EXPECT_EQ(home.GetBuildingFunMenusUI(7)->GetTransform().GetParent().Get(), MenuTrans(vr));
  EXPECT_EQ(host.pool->IdleCount(), 0);  // the temporary bubble was reused

  home.OnRemoveBuildingFunMenus(7);
  EXPECT_TRUE(home.AllBuildingFunMenus().empty());
  EXPECT_EQ(host.pool->IdleCount(), 1);
  // Removing a uid that is already gone must not return its bubble twice, so the idle count stays
  // at 1.
  home.OnRemoveBuildingFunMenus(7);
  EXPECT_EQ(host.pool->IdleCount(), 1);
}

TEST_F(HuiTest, BubbleWithoutItsComponentIsNotRegistered) {
  MakeBubblePool(false);
  HomeUI& home = LoadUI();
  auto b = Exist(1, kGoldLv1);
  home.OnAppendBuildingFunMenus(&View(b));
  // The pool does hand out an object here, but the registry maps a uid to the component, so there
  // is nothing to enter.
  EXPECT_TRUE(home.AllBuildingFunMenus().empty());
}

TEST_F(HuiTest, NoFunctionButtonForAnyBuildingOrFunction) {
  MakeBubblePool(true);
  HomeUI& home = LoadUI();
  auto b = Exist(1, kGoldLv1);
  home.OnAppendBuildingFunMenus(&View(b));
  ASSERT_NE(home.GetBuildingFunMenusUI(1), nullptr);
  // Uid 1 has a bubble and uid 2 has none; the answer is null for both, whatever the function.
  for (int64_t uid : {int64_t{1}, int64_t{2}})
    for (int32_t function : {0, 1, 5, 99}) EXPECT_EQ(home.GetBuildingMenusBtnByFunction(uid, function), nullptr);
  bool called = false;
  home.OnChangeBubbleSelectStatus(1, true, [&] { called = true; });
  // With no button to select, the callback is not run.
  EXPECT_FALSE(called);
}

TEST_F(HuiTest, HideKeepsTheAlphaShowFadesInFromZero) {
  HomeUI& home = LoadUI();
  ASSERT_NE(home.GetCanvasGroup(), nullptr);
  // A value other than 0 or 1 makes it visible if Hide writes the alpha.
  home.ChangeCanvasGroupAlpha(0.4f);
  home.Hide();
  EXPECT_FALSE(home.IsVisible());
  // Runs 21 frames, about 0.66 s, so a fade started by Hide would have shown up in the alpha.
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(home.GetCanvasGroup()->GetAlpha(), 0.4f);
  home.Show();
  EXPECT_TRUE(home.IsVisible());
  // Show starts from zero and not from the 0.4 left behind.
  EXPECT_FLOAT_EQ(home.GetCanvasGroup()->GetAlpha(), 0);
  Step(8);  // 0.25 s
  const float mid = home.GetCanvasGroup()->GetAlpha();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  // Another 11 frames bring the total to 19, about 0.59 s, by which time the fade has ended.
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(home.GetCanvasGroup()->GetAlpha(), 1);
}

class HuiChestTest : public HuiTest {
 protected:
  // Builds a box whose opening starts at 1000 ms and lasts totalMs. With totalMs 4000 it ends at
  // 5000, and passMs is the part already elapsed.
  std::shared_ptr<HomeRewardBox> Box(int64_t id, int64_t totalMs, int64_t passMs) {
    auto box = std::make_shared<HomeRewardBox>(&h.home, id, 3000);
    box->startOpeningMS = 1000;
    box->finalOpeningMS = 1000 + totalMs;
    box->passMS = passMs;
    box->mapPos = {1.5f, 2.0f, 0};
    return box;
  }
  MapBasicData& Data() { return *h.home.GetMapBasicData(); }
};

TEST_F(HuiChestTest, BarFillsWithThePassedShareCappedAtFull) {
  LoadUI();
  ObjectHandle parent = world.engine.CreateObject("ChestParent", &roots.root->GetTransform());
  auto box = Box(5, 4000, 1000);
  UIHomeCleanChestProgress::ShowCleanChestProgress(Data(), box, &parent->GetTransform());
  ASSERT_EQ(UIHomeCleanChestProgress::allShowUI.size(), 1u);
  UIHomeCleanChestProgress& bar = *UIHomeCleanChestProgress::allShowUI.at(5);
  // The bar's range is the length of the opening, 5000 - 1000 = 4000, so 1000 ms passed fills a
  // quarter.
  EXPECT_EQ(bar.Max(), 4000);
  EXPECT_EQ(bar.Current(), 1000);
  EXPECT_FLOAT_EQ(bar.ImgPrgs()->GetFillAmount(), 0.25f);
  // The bar sits at the box's map position, raised by viewTiledH.
  EXPECT_TRUE(Near(bar.MyPos(), {1.5f, 2.0f + Data().viewTiledH, 0}));
  EXPECT_EQ(bar.GetTransform().GetParent().Get(), &parent->GetTransform());
  // The bar shares the box and reads it again as frames run, so changing passMS is enough: 2000 of
  // 4000 gives 0.5.
  box->passMS = 2000;
  Step(2);
  EXPECT_FLOAT_EQ(bar.Prgs(), 0.5f);
  // 9000 of 4000 would be 2.25; both the share and the fill amount stop at 1.
  box->passMS = 9000;  // past the end
  Step(2);
  EXPECT_FLOAT_EQ(bar.Prgs(), 1);
  EXPECT_FLOAT_EQ(bar.ImgPrgs()->GetFillAmount(), 1);
}

TEST_F(HuiChestTest, HiddenBarsAreResetPooledAndReused) {
  LoadUI();
  ObjectHandle parent = world.engine.CreateObject("ChestParent", &roots.root->GetTransform());
  UIHomeCleanChestProgress::ShowCleanChestProgress(Data(), Box(1, 3000, 0), &parent->GetTransform());
  UIHomeCleanChestProgress::ShowCleanChestProgress(Data(), Box(2, 3000, 0), &parent->GetTransform());
  // Copied out of the map, because hiding erases the entry and the test goes on looking at the
  // same bar.
  auto first = UIHomeCleanChestProgress::allShowUI.at(1);
  UIHomeCleanChestProgress::HideCleanChestProgress(1);
  UIHomeCleanChestProgress::HideCleanChestProgress(1);  // no longer shown: nothing
  ASSERT_EQ(UIHomeCleanChestProgress::allShowUI.size(), 1u);
  // A pooled bar lets go of its box and is switched off, so it neither follows nor keeps alive a
  // box it no longer shows.
  EXPECT_EQ(first->RewardBox(), nullptr);
  EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
  EXPECT_EQ(UIHomeCleanChestProgress::CleanChestPrgsPool()->CacheCount(), 1);

  UIHomeCleanChestProgress::ShowCleanChestProgress(Data(), Box(3, 3000, 1500), &parent->GetTransform());
  // The new bar is the one just returned, not a fresh copy, and it has been switched on again.
  EXPECT_EQ(UIHomeCleanChestProgress::allShowUI.at(3), first);
  EXPECT_TRUE(first->GetSceneObject().ActiveSelf());

  ui->Dispose();
  EXPECT_TRUE(UIHomeCleanChestProgress::allShowUI.empty());
  // Dispose hides the bars still shown, those for boxes 2 and 3, and both go back to the pool,
  // which is why it then holds two.
  EXPECT_EQ(UIHomeCleanChestProgress::CleanChestPrgsPool()->CacheCount(), 2);
  EXPECT_EQ(first->RewardBox(), nullptr);
}

}  // namespace
}  // namespace HuiTesting
