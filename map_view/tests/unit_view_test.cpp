// A map unit's view: set-up from a logic unit or a cell, facing and turns,
// visibility by view area and zoom layer, sorting with bound effects, the
// tap box, deferred acts with the stored facing, and the tap kinds.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "account/local_data_manager.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_do_action.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/tests/unit_fixture.h"
#include "map_view/unit_march_line.h"
#include "platform/device/preferences.h"

namespace UnitTesting {
namespace {

TEST_F(UnitViewTest, SetUpFromALogicUnitPlacesScalesAndNamesTheView) {
  // On the 20 cells wide test map this is 3 + 4 * 20 = 83, which the column, row and location
  // checks below take apart again.
  auto unit = MakeUnit(42, 3 + 4 * ObjTesting::kMapSize);
  BaseUnitObj& view = MakeView(unit);
  const float base = mapObject->configParam.ScaleBaseUnit();
  EXPECT_EQ(view.GetSceneObject().GetName(), "42");
  EXPECT_TRUE(view.IsActive());
  EXPECT_FLOAT_EQ(view.MScale(), base);
  EXPECT_EQ(view.LocalScale().y, base);
  EXPECT_EQ(view.SortItemID(), 42);
  EXPECT_EQ(view.GridCol(), 3);
  EXPECT_EQ(view.GridRow(), 4);
  EXPECT_EQ(view.MapLocation(), 83);
  EXPECT_EQ(view.LTBlockIndex(), 0);  // one 25 x 25 block covers the map
  EXPECT_EQ(view.RBBlockIndex(), 0);
  EXPECT_EQ(view.X(), unit->Location()->Position().x);
  // A higher z order gives a smaller z: an order of 100000 would stand at -1.
  EXPECT_FLOAT_EQ(view.Z(), static_cast<float>(unit->Location()->ZOrder()) / -100000.0f);
  EXPECT_EQ(view.GetTransform().GetPosition().x, view.X());
  EXPECT_EQ(animation->lastTimeScale, BaseUnitObj::TimeScale);
  EXPECT_EQ(view.ItemType(), 1);
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{}));  // idle status: no act asked
}

// A march line follows a unit view from the cell it stands on.
TEST_F(UnitViewTest, AMarchLineKeepsTheRouteFromTheViewsCell) {
  auto unit = MakeUnit(42, 5);
  BaseUnitObj& view = MakeView(unit);
  UnitMarchLine line(view);
  EXPECT_EQ(line.MapUnitID(), 42);
  // The view stands on cell 5, so the 4 already passed is cut off and the route kept starts with
  // the view's own cell.
  line.SetRoute({4, 5, 6, 7});
  EXPECT_EQ(line.CurrentLines(), (std::vector<int32_t>{5, 6, 7}));
}

// A logic unit may go before its view: the view then answers as one on
// its own cell and goes without reaching the unit.
TEST_F(UnitViewTest, AViewOutlivesItsLogicUnit) {
  auto unit = MakeUnit(42, 3 + 4 * ObjTesting::kMapSize);
  BaseUnitObj& view = MakeView(unit);
  // Both owners have to let go, the fixture's list and the local pointer. While either holds the
  // unit, the view would still find it and the test would show nothing.
  units.clear();
  unit.reset();
  EXPECT_EQ(view.BaseMapUnit(), nullptr);
  EXPECT_EQ(view.SortItemID(), -1);
  view.Disable();
  // Disable leaves the object in place until the next step, so the view's destruction also runs
  // here without a unit.
  world.Step();
}

TEST_F(UnitViewTest, AViewOnItsOwnCellReportsNoSortIdAndStandsOnTheCell) {
  // Cell 25 on a map 20 wide is column 5, row 1.
  BaseUnitObj& view = MakeView(nullptr, ActorAnimationResType::Skelan, 25);
  EXPECT_EQ(view.SortItemID(), -1);
  EXPECT_EQ(view.LTBlockIndex(), -1);
  EXPECT_EQ(view.RBBlockIndex(), -1);
  EXPECT_EQ(view.GridCol(), 5);
  EXPECT_EQ(view.GridRow(), 1);
  EXPECT_EQ(view.GridIndex(), 25);
  // Without a logic unit there is no block range, both indices being -1, so the view area test
  // compares with the view's own cell.
  EXPECT_TRUE(view.IsInViewArea(25));
  EXPECT_FALSE(view.IsInViewArea(26));
  EXPECT_EQ(view.X(), ctrl.grid->PosX(25));
  // An idle act is asked for here, unlike the set-up from a logic unit in idle status, which asks
  // for none.
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{"idle"}));
}

TEST_F(UnitViewTest, FacingFollowsTheForceMasks) {
  struct Case {
    ActorAnimationResType type;
    int32_t force;
    float signAfter;  // of scale x, right after SetForce
    bool turnOwed;
  };
  const ActorAnimationResType skel = ActorAnimationResType::Skelan;
  const ActorAnimationResType frames = ActorAnimationResType::Frames;
  // Forces 2, 3, 6 and 7 face left. A skeleton animation mirrors at once, while a frame animation
  // keeps its positive scale and owes a turn. The values 0 and 9 belong to neither side and leave
  // the scale as it was.
  const std::vector<Case> cases = {
      {skel, 2, -1, false},  {skel, 3, -1, false},   {skel, 6, -1, false},  {skel, 7, -1, false},
      {skel, 1, 1, false},   {skel, 4, 1, false},    {skel, 5, 1, false},   {skel, 8, 1, false},
      {skel, 0, 1, false},   {skel, 9, 1, false},    {frames, 7, 1, true},  {frames, 2, 1, true},
      {frames, 8, 1, false}, {frames, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("force " + std::to_string(c.force) + " frames " + std::to_string(c.type == frames));
    auto unit = MakeUnit(100 + c.force, 21, static_cast<ForceEnum>(c.force));
    BaseUnitObj& view = MakeView(unit, c.type);
    EXPECT_EQ(std::copysign(1.0f, view.LocalScale().x), c.signAfter);
    // The scale the view stores and the one on its transform must agree, or a later write of the
    // stored scale would undo the flip.
    EXPECT_EQ(view.GetTransform().GetLocalScale().x, view.LocalScale().x);
    EXPECT_EQ(view.IsSameForce(), !c.turnOwed);
  }
  // Values just outside the known forces must answer false on both sides.
  EXPECT_FALSE(BaseUnitObj::IsLeftForce(-1));
  EXPECT_FALSE(BaseUnitObj::IsRightForce(9));
}

TEST_F(UnitViewTest, AFrameAnimationTurnsOnlyWhenItsTurnActFinishes) {
  auto unit = MakeUnit(7, 21, ForceEnum::ForceLeft);
  BaseUnitObj& view = MakeView(unit, ActorAnimationResType::Frames);
  // Clears the set-up acts, so the list checked below starts with the run.
  TakeActs();
  view.OnPlayMoveAct();
  ASSERT_TRUE(animation->lastKeyFrame);
  EXPECT_FALSE(animation->lastKeyFrame());  // the run key frame starts the turn
  // The sprite stays unmirrored while the turn act plays; the flip belongs to the end of that act.
  EXPECT_GT(view.LocalScale().x, 0);
  animation->lastKeyFrame();  // a turn under way is not asked again
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{"run", "turn RunTurn"}));
  // Ending the turn act is what writes the mirrored scale, and from then on no turn is owed.
  animation->FinishTurn();
  EXPECT_FLOAT_EQ(view.LocalScale().x, -view.MScale());
  EXPECT_FLOAT_EQ(view.GetTransform().GetLocalScale().x, -view.MScale());
  EXPECT_TRUE(view.IsSameForce());

  unit->SetForce(ForceEnum::ForceRight);
  view.SetForce();  // right flips at once, the idle key frame still owes a turn
  EXPECT_FLOAT_EQ(view.LocalScale().x, view.MScale());
  view.PlayIdleAct();
  // The turn act goes with the act being played: RunTurn came from the run's key frame, IdleTurn
  // comes from the idle's.
  animation->lastKeyFrame();
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{"idle", "turn IdleTurn"}));
}

TEST_F(UnitViewTest, ViewAreaAndZoomLayerDecideWhatShows) {
  auto unit = MakeUnit(9, 21);
  BaseUnitObj& view = MakeView(unit);
  MapEffectObject& fx = MakeEffect();
  view.BindEffect(&fx);
  std::vector<std::string> hook;
  view.RegistOnEnterViewHandler([&](bool enter) { hook.push_back(enter ? "enter" : "outer"); });

  struct Step {
    std::string action;
    int32_t layer;
    bool rendered;
    bool effectShown;
    std::vector<std::string> hook;
  };
  // The steps build on each other, so their order matters. View and effect show only while the
  // view is inside and the layer is 0. The hook reports changes of inside and outside alone:
  // entering at layer 1 calls it though nothing shows, and the later zoom to layer 0 shows the
  // view without calling it.
  const std::vector<Step> steps = {
      {"enter", 0, true, true, {}},  // a fresh view counts as inside
      {"outer", 0, false, false, {"outer"}},
      {"outer", 0, false, false, {}},
      {"enter", 1, false, false, {"enter"}},  // zoomed out: stays hidden
      {"layer", 0, true, true, {}},
      {"layer", 2, false, false, {}},
      {"outer", 2, false, false, {"outer"}},
      {"layer", 0, false, false, {}},  // outside: the zoom changes nothing
      {"enter", 0, true, true, {"enter"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + " " + s.action);
    hook.clear();
    // The layer is set before the action because EnterViewArea takes no layer argument, and
    // entering at layer 1 must leave the view hidden.
    ctrl.CameraLayer = s.layer;
    if (s.action == "enter") view.EnterViewArea();
    if (s.action == "outer") view.OuterViewArea();
    if (s.action == "layer") view.OnCameraLayerChanged(s.layer);
    EXPECT_EQ(animation->render, s.rendered);
    EXPECT_EQ(CompOf(fx).rendered, s.effectShown);
    EXPECT_EQ(hook, s.hook);
  }
}

TEST_F(UnitViewTest, SortingOrderReturnsTheNextOrderAndCarriesBoundEffects) {
  auto unit = MakeUnit(11, 21);
  BaseUnitObj& view = MakeView(unit);
  MapEffectObject& fx = MakeEffect(2);
  MapEffectObject& other = MakeEffect();
  view.BindEffect(&fx);
  // Binding the same effect again changes nothing: three calls leave two bound effects.
  view.BindEffect(&fx);
  view.BindEffect(&other);
  EXPECT_EQ(view.BindEffectCount(), 2u);
  // A bound effect's own scale is multiplied by the unit's base scale, here 2 times the configured
  // value.
  EXPECT_FLOAT_EQ(fx.GetTransform().GetLocalScale().x, 2 * mapObject->configParam.ScaleBaseUnit());
  EXPECT_EQ(fx.bindUnitId, 11);

  // The return value is the next free order, so a caller can hand 341 to the next item. Bound
  // effects share the view's 340 and take no order of their own.
  EXPECT_EQ(view.SetSortingOrder(340), 341);
  EXPECT_EQ(view.SortingOrder(), 340);
  EXPECT_EQ(view.ItemSortingOrder(), 340);
  EXPECT_EQ(animation->GetRenderer()->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(CompOf(fx).order, 340);
  EXPECT_EQ(CompOf(other).order, 340);
  EXPECT_EQ(CompOf(fx).sortingLayer, "MapSorting");

  view.RemoveEffect(&other);
  EXPECT_EQ(view.BindEffectCount(), 1u);
  view.DisposeEffect();
  EXPECT_EQ(view.BindEffectCount(), 0u);
}

TEST_F(UnitViewTest, BoundEffectsWhoseLifeEndsAreDisposedOnUpdate) {
  auto unit = MakeUnit(12, 21);
  BaseUnitObj& view = MakeView(unit);
  MapEffectObject& shortLived = MakeEffect();
  shortLived.lifeTime = 0.5f;
  MapEffectObject& endless = MakeEffect();
  view.BindEffect(&shortLived);
  view.BindEffect(&endless);
  view.UpdateUnit(0.25f);
  EXPECT_EQ(view.BindEffectCount(), 2u);
  // The updates add up to 0.75 s, past the 0.5 s life of the first effect. The other, whose life
  // was left as created, stays bound.
  view.UpdateUnit(0.5f);
  EXPECT_EQ(view.BindEffectCount(), 1u);
}

TEST_F(UnitViewTest, TheTapBoxIsOpenAtItsEdges) {
  BaseUnitObj& view = MakeView(nullptr);
  view.SetPosition({10, 20, 0});
  view.ItemW(4);
  view.ItemH(6);
  struct Case {
    float x, y;
    bool inside;
  };
  // The position is the middle of the box's lower edge: at (10, 20) with width 4 and height 6 it
  // spans x 8 to 12 and y 20 to 26. The edges do not count, so a tap exactly on the view's
  // position misses.
  const std::vector<Case> cases = {
      {10, 23, true},  {8.01f, 20.01f, true}, {11.99f, 25.99f, true}, {8, 23, false},
      {12, 23, false}, {10, 20, false},       {10, 26, false},        {13, 23, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(view.IsInChoiceRange(c.x, c.y), c.inside);
  }
}

TEST_F(UnitViewTest, AnActionDuringAMovePlaysAtItsEndAndStoresTheFacing) {
  Platform::Device::InstallPreferences(nullptr);
  auto store = world.Runtime().CreateObject("LocalData");
  // The component type is registered before AddComponent asks the runtime to create one.
  LocalDataManager::RegisterType(world.Runtime().Registry());
  store->AddComponent<LocalDataManager>();
  ASSERT_NE(LocalDataManager::Instance, nullptr);

  auto unit = MakeUnit(31, 21, ForceEnum::ForceLeftDown);
  BaseUnitObj& view = MakeView(unit);
  UnitObjPosComp& pos = *view.PosComp();
  pos.SetUnitObj(&view);
  pos.SetSpeedTime(500);
  // The step from cell 21 to 22 is left unfinished, so the act change below arrives in the middle
  // of a move.
  pos.AppendMovePoint(22, 1);
  ASSERT_TRUE(pos.IsMove());

  auto doAction = std::make_shared<UnitStatusDoAction>(*unit->Status());
  doAction->ActionName = CommonLang::Str("Wave");
  doAction->IsLoop = true;
  unit->Status()->ChangeStatus(doAction);
  // Throws away the run act and whatever the status change asked for, so the next check concerns
  // changeAct alone.
  TakeActs();
  view.changeAct(UnitStatusEnum::DoAction);
  EXPECT_EQ(view.WillAct(), UnitStatusEnum::DoAction);
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{}));

  // Without an end cell the view would reach 22 and go on waiting for more cells. With it the move
  // completes after four updates of 0.125 s; the bound of 10 only guards the loop.
  pos.SetCompletePoint(22);
  for (int i = 0; i < 10 && pos.IsMove(); ++i) pos.UpdateMovePos(0.125f);
  // Completion plays idle first and the deferred act after it, then clears WillAct so that the act
  // is not played again at the next stop.
  EXPECT_EQ(TakeActs(), (std::vector<std::string>{"idle", "act Wave loop"}));
  EXPECT_EQ(view.WillAct(), UnitStatusEnum::None);
  EXPECT_EQ(LocalDataManager::Instance->GetTeamForce(31), 6);

  // A move completed with nothing deferred stores nothing.
  auto other = MakeUnit(32, 40, ForceEnum::ForceLeft);
  BaseUnitObj& plain = MakeView(other);
  plain.OnMoveComplete();
  // The 1 is the answer for a unit with nothing stored; the unit itself faces left, and 1 is not a
  // left force.
  EXPECT_EQ(LocalDataManager::Instance->GetTeamForce(32), 1);
  world.Runtime().DestroyImmediate(store.Get());
}

TEST_F(UnitViewTest, DisableDetachesFromTheLogicUnit) {
  auto unit = MakeUnit(51, 21);
  BaseUnitObj& view = MakeView(unit);
  view.WorkerChoiceType = ChoiceMapItemType::HomeWorker;
  // The handle does not keep the view alive, so it can show below when the object is really gone.
  Handle<BaseUnitObj> handle = Platform::Engine::HandleOf(&view);
  view.Disable();
  EXPECT_EQ(view.ItemType(), 1);
  EXPECT_FALSE(view.IsActive());
  EXPECT_EQ(view.BaseMapUnit(), nullptr);
  EXPECT_EQ(view.MapObject(), nullptr);
  // The unit outlives the view here, so its status callback must be empty or a later status change
  // would call into a destroyed view.
  EXPECT_FALSE(unit->Status()->ChangeStatusAction);
  // Destruction waits for this step, which is why the reference could still be read after Disable.
  world.Step();
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST(UnitChoiceTypeTest, EveryTapKindHasAValueOfItsOwn) {
  const std::vector<int32_t> kinds = {ChoiceMapItemType::HomeBuilding, ChoiceMapItemType::HomeWorker,
                                      ChoiceMapItemType::HomeFishingSpot, ChoiceMapItemType::HomeRewardBox,
                                      ChoiceMapItemType::HomeGuideBonfire, ChoiceMapItemType::StageTeam};
  // Comparing the whole list pins the numbers themselves, so renumbering a kind fails here even if
  // all values stay distinct.
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 4, 5, 101}));
}

}  // namespace
}  // namespace UnitTesting
