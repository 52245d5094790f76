// The battle map scene: the centre and corner cells of a map, the outline
// the touch camera asks about, and the touch camera made once.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle_view/battle_map_scene_object.h"
#include "battle_view/battle_map_suface_layer.h"
#include "battle_view/map_finger_touch.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "battle_view/tests/map/map_view_world.h"

namespace BattleViewTesting {
namespace {

using Platform::Engine::Vector2;

// Checks how a map scene turns grid data into geometry and hands that geometry to the touch
// camera. The tests make a map view through the installed factory and reach the scene through its
// sceneObject. Where geometry matters, they feed it a map built in code with SetMapData, which has
// to run before the centre, the corners or the touch camera are read. The expected positions
// follow from the 3.5 x 1.75 view tiles that MakeMap produces, so a change of tile size there
// moves them all.
class BattleMapSceneObjectTest : public MapViewWorld {};

// The centre is cell (cols / 2, rows / 2) in whole numbers: (2, 2) for 5 x 4, so y = -0.875 x 4 =
// -3.5. Corners run (0, 0), (last column, 0), (last column, last row), (0, last row); corner 2 of
// that map is cell (4, 3), at (1.75, -6.125).
TEST_F(BattleMapSceneObjectTest, CentreAndCornersAreTheirCellsWithoutTheStaggeredShift) {
  struct Case {
    int32_t cols, rows;
    bool staggered;
    Vector2 centre;
    std::array<Vector2, 4> corners;
  };
  // Cell (c, r) at (1.75 (c - r), -0.875 (c + r)); a staggered map would
  // move odd columns, so the 4-column map's last column (3) shows it.
  const Case cases[] = {
      {5, 4, false, {0, -3.5f}, {{{0, 0}, {7, -3.5f}, {1.75f, -6.125f}, {-5.25f, -2.625f}}}},
      {4, 4, true, {0, -3.5f}, {{{0, 0}, {5.25f, -2.625f}, {0, -5.25f}, {-5.25f, -2.625f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << (c.staggered ? " staggered" : ""));
    // A new view for each case, because a scene's touch camera keeps the outline of the first map
    // it was given.
    MapBattleObject* view = MakeMapView();
    ASSERT_NE(view, nullptr);
    BattleMapSceneObject& scene = *view->sceneObject;
    scene.SetMapData(view, MakeMap(c.cols, c.rows, c.staggered), std::make_shared<MapViewData>());
    EXPECT_FLOAT_EQ(scene.CenterX, c.centre.x);
    EXPECT_FLOAT_EQ(scene.CenterY, c.centre.y);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(scene.VixPos()[i].x, c.corners[i].x) << "corner " << i;
      EXPECT_FLOAT_EQ(scene.VixPos()[i].y, c.corners[i].y) << "corner " << i;
    }
    EXPECT_EQ(scene.BattleObject(), view);
  }
}

TEST_F(BattleMapSceneObjectTest, OutlineCrossingReportsTheFirstEdgeInCornerOrder) {
  MapBattleObject* view = MakeMapView();
  BattleMapSceneObject& scene = *view->sceneObject;
  // Corners (0, 0), (7, -3.5), (1.75, -6.125), (-5.25, -2.625).
  scene.SetMapData(view, MakeMap(5, 4), std::make_shared<MapViewData>());
  struct Case {
    const char* what;
    float ux, uy, tx, ty;
    bool crosses;
    float ox, oy;
  };
  // At y = -3, edge 0 → 1 (y = -x / 2) is met at x = 6 and edge 2 → 3 at x = -4.5. In the last
  // case edge 1 → 2 (y = x / 2 - 7) is met at x = 5.32.
  const Case cases[] = {
      {"inside", -1, -3, 1, -3.5f, false, 0, 0},
      // Left to right at y = -3: it meets edge 2 → 3 first on its way, but
      // edge 0 → 1 comes first in order.
      {"through edges 2 and 0", -10, -3, 10, -3, true, 6, -3},
      {"out through edge 1 only", 1, -3.5f, 10, -5.25f, true, 5.32f, -4.34f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a value that no case expects: the case without a crossing wants 0, 0, so the call
    // has to write both outputs on a miss as well.
    float ox = 99;
    float oy = 99;
    EXPECT_EQ(scene.LineMapGridIntersect(c.ux, c.uy, c.tx, c.ty, ox, oy), c.crosses);
    EXPECT_NEAR(ox, c.ox, 1e-4f);
    EXPECT_NEAR(oy, c.oy, 1e-4f);
  }
}

TEST_F(BattleMapSceneObjectTest, TheFirstMapDataMakesTheTouchCameraAndALaterOneKeepsIt) {
  MapBattleObject* view = MakeMapView();
  BattleMapSceneObject& scene = *view->sceneObject;
  ASSERT_TRUE(scene.sufaceLayer);
  EXPECT_EQ(&scene.sufaceLayer->GetSceneObject(), &scene.GetSceneObject());
  EXPECT_EQ(scene.FingerTouch(), nullptr);

  scene.SetMapData(view, MakeMap(5, 4), std::make_shared<MapViewData>());
  MapFingerTouch* touch = scene.FingerTouch();
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->fingerMap, &scene);
  EXPECT_EQ(touch->mapCamera, camera);
  EXPECT_TRUE(touch->Enable()) << "no scene: the properties' default";
  EXPECT_FLOAT_EQ(touch->limitScrollMax, 1.7f);
  EXPECT_FLOAT_EQ(touch->limitScrollMin, 0.5f);
  EXPECT_FLOAT_EQ(touch->limitDragMinDis, 3.5f) << "the map's view tile width";
  EXPECT_FLOAT_EQ(touch->limitDragMaxSpeed, 0.07f);
  ASSERT_EQ(touch->vixPos.size(), 4u);
  EXPECT_FLOAT_EQ(touch->vixPos[1].X, 7);
  EXPECT_FLOAT_EQ(touch->vixPos[2].Y, -6.125f);

  // A wider map: the data and the centre change, the camera stays.
  scene.SetMapData(view, MakeMap(10, 8), std::make_shared<MapViewData>());
  EXPECT_EQ(scene.FingerTouch(), touch);
  EXPECT_EQ(scene.BasicData()->MaxCols(), 10);
  EXPECT_FLOAT_EQ(scene.CenterY, -7.875f);
  // Corner 1 of the 10 x 8 map is cell (9, 0), at x = 15.75, so a refreshed outline would show
  // here.
  EXPECT_FLOAT_EQ(touch->vixPos[1].X, 7) << "the camera keeps the outline it was made with";
}

TEST_F(BattleMapSceneObjectTest, ABorderEffectLoadsUnderTheSceneOnItsLayerAtTheOrder) {
  MapBattleObject* view = MakeMapView();
  BattleMapSceneObject& scene = *view->sceneObject;
  // The layer is set before the load, so the effect can take it from the scene.
  scene.GetSceneObject().SetLayer(kShownLayer);
  const Platform::Engine::Handle<Platform::Engine::SceneObject> effect = scene.LoadBorderEffect(42);
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->GetTransform().GetParent().Get(), &scene.GetTransform());
  EXPECT_EQ(effect->GetLayer(), kShownLayer);
  EXPECT_EQ(effect->GetComponent<Platform::Engine::SpriteRenderer>()->GetSortingOrder(), 42);
}

TEST_F(BattleMapSceneObjectTest, ANewSceneCopiesTheDefaultScales) {
  // Changed before the view exists, because the scene takes its copy when it is made; 0.5 in place
  // of 0.063 proves the copy.
  BattleMapSceneConfigParam::defaultParam.scaleBaseUnit = 0.5f;
  MapBattleObject* view = MakeMapView();
  const BattleMapSceneConfigParam& param = view->sceneObject->configParam;
  EXPECT_FLOAT_EQ(param.scaleSuface, 0.356f);
  EXPECT_FLOAT_EQ(param.ScaleUpItem().x, 0.48f);
  EXPECT_FLOAT_EQ(param.ScaleUpItem().z, 1);
  EXPECT_FLOAT_EQ(param.ScaleSortingObj().y, 0.48f);
  EXPECT_FLOAT_EQ(param.ScaleBaseUnit(), 0.5f);
  // The fixture's TearDown resets the defaults too, so a test that stops early does not pass its
  // scales on to the next one.
  BattleMapSceneConfigParam::ResetForTests();
  EXPECT_FLOAT_EQ(BattleMapSceneConfigParam::defaultParam.scaleBaseUnit, 0.063f);
}

}  // namespace
}  // namespace BattleViewTesting
