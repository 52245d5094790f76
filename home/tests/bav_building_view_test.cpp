/*
 * Checks a building's view against its model and the fixture's host: sorting orders, light,
 * working effect, zoom, tap test, placement and disposal. SetBuildingDE ties the two together: for
 * a real building it sets the location's SyncAction and follows status changes, while a preview
 * gets neither. From then on, a test changes the model or calls the view, and reads the result
 * from the renderers or from the host's records of lights, map effects and worker orders. Dispose
 * cuts these ties, and later model changes no longer reach the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/tests/bav_fixture.h"
#include "map/element_area.h"
#include "map_data/map_basic_data.h"

namespace {

using BavTesting::BavTest;
using Platform::Engine::SpriteRenderer;
using Status = BuildingStatusComp::StatusEnum;
using namespace BldTesting;

class BavViewTest : public BavTest {};

TEST_F(BavViewTest, RegistersBothViewsAsEngineComponents) {
  // The components are added by name, which works only if the view classes have been registered
  // with the engine under exactly these strings.
  EXPECT_TRUE(MakeTemplate("a")->AddComponent("HomeBuildingObj"));
  EXPECT_TRUE(MakeTemplate("b")->AddComponent("FarmBuildingObject"));
}

TEST_F(BavViewTest, SortingOrdersFollowTheBuildingsState) {
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  const SpriteRenderer* image = view.Avatar()->BuildingRenderer();
  const SpriteRenderer* floor = view.Avatar()->FloorRenderer();
  struct Step {
    const char* what;
    void (HomeBuildingObj::*op)();
    int32_t order;
    int32_t menu;  // -1: not checked
  };
  // The steps run in order on one view, so each leaves the state that the next one ends. The other
  // orders hang on the building's own: the floor lies 19 below it (330 gives 311) and the menu 60
  // above it (330 gives 390).
  const Step steps[] = {
      {"chosen", &HomeBuildingObj::ShowBack, 330, 390},
      {"back at rest", &HomeBuildingObj::HideBack, 320, 380},
      {"dragged", &HomeBuildingObj::StartDrag, 350, -1},
      {"drag cancelled", &HomeBuildingObj::CancelDrag, 320, 380},
  };
  EXPECT_EQ(Order(image), 320);
  EXPECT_EQ(Order(floor), 301);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    (view.*s.op)();
    EXPECT_EQ(Order(image), s.order);
    EXPECT_EQ(Order(floor), s.order - 19);
    EXPECT_EQ(view.ItemSortingOrder(), s.order);
    if (s.menu >= 0) {
      EXPECT_EQ(view.MenusCanvas()->GetSortingOrder(), s.menu);
    }
  }
  // Workers follow the chosen state.
  const std::vector<std::pair<int64_t, int32_t>> workers{{5, 330}, {5, 320}, {5, 320}};
  // There are three entries for four steps and none of them is 350: a drag raises the building but
  // does not pass its order on to the workers.
  EXPECT_EQ(host.workerOrders, workers);
  EXPECT_EQ(image->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(image->GetSceneObject().GetLayer(), kRootLayer);
}

TEST_F(BavViewTest, TheSortingLayerNeverChangesTheBuildingsOwnOrder) {
  ornaments[kGoldLv1] = Ornaments(2);
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  view.ShowBack();
  // One ornament is put out of line on purpose, to show that the next call brings it back to the
  // building's 330.
  view.Avatar()->OrnamentRenderers()[0]->SetSortingOrder(1);
  // The call returns the 777 it was given, but no renderer takes it; the image and the ornaments
  // stay on the order of the chosen state.
  EXPECT_EQ(view.SetSortingOrder(777), 777);
  EXPECT_EQ(Order(view.Avatar()->BuildingRenderer()), 330);
  for (const auto& ornament : view.Avatar()->OrnamentRenderers()) EXPECT_EQ(ornament->GetSortingOrder(), 330);
}

TEST_F(BavViewTest, APreviewFloatsTranslucentWithoutListenersOrLight) {
  // A light is configured here, so its absence below comes from the preview state and not from
  // missing config.
  host.skins[kGoldLv1].lightPos = {0, 0, 1, 2};
  auto building = Preview(kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  EXPECT_EQ(Order(view.Avatar()->BuildingRenderer()), 350);  // the float started at once
  ASSERT_TRUE(view.DragTweener());
  EXPECT_EQ(view.DragTweener()->Loops(), -1);
  EXPECT_FLOAT_EQ(view.Avatar()->BuildingRenderer()->GetColor().a, 0.65f);
  EXPECT_TRUE(host.lights.empty());
  EXPECT_FALSE(view.IsLight());
  EXPECT_FALSE(building->Location()->SyncAction);
  // This would show the working effect on a real building; a preview does not listen to its
  // status, so the host sees no request.
  building->StatusComp()->ChangeStatus(Status::Working);
  EXPECT_TRUE(host.mapEffects.empty());

  // Bound again as a real building, the same look is kept and rests at 320.
  BuildingAvatar* avatar = view.Avatar();
  // The same model turns from preview to real. Status and id have to be set before it is bound
  // again, since binding decides on the listeners and files the light under the id, here 8.
  building->SetBuildingStatus(BuildingStatusEnum::Exist);
  building->SetInstanceId(8);
  view.SetBuildingDE(&host, building.get());
  EXPECT_EQ(view.Avatar(), avatar);
  EXPECT_FALSE(view.DragTweener());
  EXPECT_EQ(Order(avatar->BuildingRenderer()), 320);
  EXPECT_FLOAT_EQ(avatar->BuildingRenderer()->GetColor().a, 1.0f);
  EXPECT_TRUE(building->Location()->SyncAction);
  EXPECT_EQ(host.lights.count(8), 1u);
}

TEST_F(BavViewTest, TheLightIsKeyedByTheInstanceId) {
  host.skins[kGoldLv1].lightPos = {0.5f, -0.25f, 1.5f, 2};
  // An instance id of -1 means the building has no id yet. The light has no key to be filed under,
  // so none is added until an id arrives.
  auto unnamed = Exist(-1, kGoldLv1, 2, 2);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, unnamed.get());
  EXPECT_FALSE(view.IsLight());
  EXPECT_TRUE(host.lights.empty());

  unnamed->SetInstanceId(42);
  // The argument is the old id; the new one is read from the model, which must therefore be
  // changed first. Going from 42 to 43 removes the light under 42 and adds it under 43.
  view.OnChangeInstanceId(-1);
  EXPECT_TRUE(view.IsLight());
  ASSERT_EQ(host.lights.count(42), 1u);
  const auto& light = host.lights.at(42);
  // lightPos holds an offset from the view's centre, then the radius value and the type: 0.5 to
  // the right and 0.25 down.
  EXPECT_FLOAT_EQ(light.x, view.CenterPosX() + 0.5f);
  EXPECT_FLOAT_EQ(light.y, view.CenterPosY() - 0.25f);
  EXPECT_FLOAT_EQ(light.r, 1.5f);
  EXPECT_EQ(light.type, 2);

  unnamed->SetInstanceId(43);
  view.OnChangeInstanceId(42);
  EXPECT_EQ(host.lights.count(42), 0u);
  EXPECT_EQ(host.lights.count(43), 1u);
  view.LightOff();
  EXPECT_TRUE(host.lights.empty());
  EXPECT_FALSE(view.IsLight());
}

TEST_F(BavViewTest, TheWorkingEffectDependsOnTheSubKind) {
  struct Case {
    int32_t upgrade;
    std::string effect;  // "" for none
  };
  const Case cases[] = {
      {kGoldLv1, "Building_Work_Gold"},   {kFarm, "Building_Work_Farmland"},
      {kKitchen, "Building_Work_Kitchen"}, {kSmithy, "Building_Work_Smithy"},
      {kFishGround, ""},
  };
  int64_t id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upgrade);
    host.mapEffects.clear();
    ++id;
    auto building = Exist(id, c.upgrade, 2 + static_cast<int32_t>(id % 3) * 3, 2);
    HomeBuildingObj& view = MakeView("BuildingObj_" + std::to_string(id));
    view.SetBuildingDE(&host, building.get());
    // A status component must exist even for kFishGround, so that its empty result shows a sub
    // kind without an effect and not a building without a status.
    ASSERT_NE(building->StatusComp(), nullptr);
    building->StatusComp()->ChangeStatus(Status::Working);
    if (c.effect.empty()) {
      EXPECT_TRUE(host.mapEffects.empty());
      EXPECT_FALSE(view.StatusEffect());
      continue;
    }
    ASSERT_EQ(host.mapEffects.size(), 1u);
    EXPECT_EQ(host.mapEffects[0].first, c.effect);
    EXPECT_EQ(host.mapEffects[0].second, id);
    ASSERT_TRUE(view.StatusEffect());
    // The effect sits at 331, just above the 330 of a chosen building, so choosing the building
    // does not cover it.
    for (auto& r : view.StatusEffect()->GetComponentsInChildren<Platform::Engine::Renderer>())
      EXPECT_EQ(r->GetSortingOrder(), 331);
    const int32_t disposed = host.disposedMapEffects;
    building->StatusComp()->ChangeStatus(Status::Idle);
    EXPECT_EQ(host.disposedMapEffects, disposed + 1);
    EXPECT_FALSE(view.StatusEffect());
  }
}

TEST_F(BavViewTest, ZoomLayersFromFiveHideTheBuilding) {
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  Platform::Engine::SceneObject& object = view.GetSceneObject();
  struct Step {
    int32_t layer;
    bool active;
  };
  // The limit lies between 4 and 5: layer 4 still shows the building, 5 hides it, and going back
  // to 0 shows it again.
  for (const Step& s : {Step{4, true}, Step{5, false}, Step{7, false}, Step{0, true}}) {
    view.OnCameraLayerChanged(s.layer);
    EXPECT_EQ(object.ActiveSelf(), s.active) << s.layer;
  }
  // Outside the view area the zoom is not followed; entering catches up.
  view.OuterViewArea();
  EXPECT_FALSE(object.ActiveSelf());
  view.OnCameraLayerChanged(2);
  EXPECT_FALSE(object.ActiveSelf());
  // Entering asks the host for the current layer. With 6 there the building stays hidden, although
  // the last layer sent to the view was 2, which would have shown it.
  host.cameraLayer = 6;
  view.EnterViewArea();
  EXPECT_FALSE(object.ActiveSelf());
  view.OuterViewArea();
  host.cameraLayer = 3;
  view.EnterViewArea();
  EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(BavViewTest, TheTapTestAsksTheBuildingsCells) {
  auto building = Exist(5, kGoldLv1, 4, 4);
  HomeBuildingObj& view = MakeView();
  // An unbound view must answer the tap test without a model: it is never hit, and its column
  // reads -1.
  EXPECT_FALSE(view.IsInChoiceRange(0, 0));  // nothing bound
  EXPECT_EQ(view.GridCol(), -1);
  view.SetBuildingDE(&host, building.get());
  const MapBasicData& grid = *h.home.GetMapBasicData();
  const ElementArea& area = building->Location()->GetElementArea();
  // The view's grid position is the area's RB corner, not its LT corner.
  EXPECT_EQ(view.GridCol(), area.RBCol());
  EXPECT_EQ(view.GridRow(), area.RBRow());
  struct Case {
    int32_t col, row;
    bool inside;
  };
  // Both corners of the area belong to it, and one column past the RB corner is already outside.
  const Case cases[] = {{area.LTCol(), area.LTRow(), true},
                        {area.RBCol(), area.RBRow(), true},
                        {area.RBCol() + 1, area.RBRow(), false},
                        {0, 0, false}};
  for (const Case& c : cases) {
    const float x = grid.PosX(c.col, c.row), y = grid.PosY(c.col, c.row);
    EXPECT_EQ(view.IsInChoiceRange(x, y), c.inside) << c.col << "," << c.row;
    // The cell found for the tap is kept even when the tap misses the building, so it is checked
    // for the outside cases too.
    EXPECT_EQ(view.TempGrid().x, c.col);
    EXPECT_EQ(view.TempGrid().y, c.row);
  }
  EXPECT_FLOAT_EQ(view.ItemW(), 2 * grid.viewTiledW);
  EXPECT_FLOAT_EQ(view.ItemH(), 2 * grid.viewTiledH);
}

TEST_F(BavViewTest, PlacementFollowsTheLocation) {
  auto building = Exist(5, kGoldLv1, 4, 4);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  const BuildingLocationComp& location = *building->Location();
  const MapBasicData& grid = *h.home.GetMapBasicData();
  EXPECT_FLOAT_EQ(view.Position().x, location.ObjectPosX());
  // The view is placed viewTiledHH below the location's own y, while x is taken over as it is.
  // Depth is the negated ZOrder in steps of 1e-5.
  EXPECT_FLOAT_EQ(view.Position().y, location.ObjectPosY() - grid.viewTiledHH);
  EXPECT_FLOAT_EQ(view.Position().z, -static_cast<float>(location.ZOrder()) / 100000.0f);
  EXPECT_FLOAT_EQ(view.GetTransform().GetPosition().x, view.Position().x);
  building->Location()->SetLocation(grid.ToIndex(7, 7));
  // The hook is called here directly, so the check rests on what SyncAction does and not on
  // whether SetLocation calls it.
  if (location.SyncAction) location.SyncAction();
  EXPECT_FLOAT_EQ(view.Position().x, location.ObjectPosX());
}

TEST_F(BavViewTest, DisposeLetsGoOfTheModelAndTheLight) {
  host.skins[kGoldLv1].lightPos = {0, 0, 1, 1};
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  // An effect has to be showing before Dispose, or the empty StatusEffect below would prove
  // nothing.
  building->StatusComp()->ChangeStatus(Status::Working);
  view.Dispose();
  EXPECT_TRUE(host.lights.empty());
  EXPECT_FALSE(building->Location()->SyncAction);
  EXPECT_FALSE(view.StatusEffect());
  const size_t shown = host.mapEffects.size();
  // The status goes to Idle first because the building is still Working; setting Working again
  // might not count as a change.
  building->StatusComp()->ChangeStatus(Status::Idle);
  building->StatusComp()->ChangeStatus(Status::Working);
  EXPECT_EQ(host.mapEffects.size(), shown);
}

TEST_F(BavViewTest, ComposeFeedbackDimsTheLookAndTheUi) {
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  view.ShowCannotCompose();
  // The UI fades through its canvas group and the sprites through their colour, so both have to be
  // dimmed and both restored.
  EXPECT_FLOAT_EQ(view.GetCanvasGroup()->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(view.Avatar()->BuildingRenderer()->GetColor().a, 0.5f);
  view.HideCannotCompose();
  EXPECT_FLOAT_EQ(view.GetCanvasGroup()->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(view.Avatar()->FloorRenderer()->GetColor().a, 1.0f);
}

TEST_F(BavViewTest, TheDayNightMaterialGoesOnBothSprites) {
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  auto material = std::make_shared<Platform::Engine::Material>(nullptr, "DayNight");
  view.SetDayNightMaterial(material);
  EXPECT_EQ(view.Avatar()->BuildingRenderer()->GetSharedMaterial(), material);
  EXPECT_EQ(view.Avatar()->FloorRenderer()->GetSharedMaterial(), material);
}

}  // namespace
