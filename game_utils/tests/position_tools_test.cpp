// Positions of the screen, UI objects, the map and the battle as points of
// the bottom UI layer: overlay and camera UIs, projection by the map and
// battle cameras, paddings, points that cast onto nothing, and missing
// cameras or layers.

#include "game_utils/position_tools.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/lang/exceptions.h"
#include "game_utils/tests/position_test_world.h"

namespace {

using Platform::Engine::Vector2;
using PositionTesting::PositionTestWorld;

// Largest error allowed per coordinate, in layer units, since the conversions through cameras go
// through float arithmetic.
constexpr float kPositionToolsTolerance = 1e-3f;

// One conversion to try. `convert` receives a fresh world and may move objects or set ports in it
// before it converts.
struct PositionToolsCase {
  const char* name;
  std::function<Vector2(PositionTestWorld&)> convert;
  Vector2 expected;
};

// Expected points come from the shared scene: pixels from the screen's centre for overlay points,
// and 50 pixels per world unit for map points.
TEST(PositionToolsTest, ConversionsLandInTheBottomLayer) {
  using W = PositionTestWorld;
  const PositionToolsCase cases[] = {
      {"overlay screen point, z ignored",
       [](W&) {
         return PositionTools::ScreenPosToUILocalPos({600, 300, 99});
       },
       {100, 50}},
      {"screen point through a UI camera",
       [](W& w) {
         // With size 250 on a 500-pixel-high screen, one world unit is one pixel. The point is
         // (100, 50) from the screen's centre, so it lies at world (1100, 50); less the layer's
         // (500, 250) that is (600, -200).
         UIManagerPort::uiCamera = w.MakeOrthographicCamera("UICamera", {1000, 0, -10}, 250);
         return PositionTools::ScreenPosToUILocalPos({600, 300, 0});
       },
       {600, -200}},  // the ray meets the layer's plane at world (1100, 50)
      {"screen point casting onto nothing",
       [](W& w) {
         // A ray that never meets the layer's plane yields zero instead of throwing.
         auto eye = w.MakeOrthographicCamera("UICamera", {0, 0, -10}, 250);
         eye->SetOrthographic(false);
         UIManagerPort::uiCamera = eye;
         w.layer->GetTransform().SetPosition({500, 250, -20});  // behind the camera
         return PositionTools::ScreenPosToUILocalPos({600, 300, 0});
       },
       {0, 0}},
      {"UI object through a UI camera",
       [](W& w) {
         UIManagerPort::uiCamera = w.MakeOrthographicCamera("UICamera", {1000, 0, -10}, 250);
         // The layer moves to the centre of this camera's view, so the item's offset from it,
         // (1100 - 1000, 50 - 0), is the expected point.
         w.layer->GetTransform().SetPosition({1000, 0, 0});
         auto item = w.engine.CreateUIObject("Item");
         item->GetTransform().SetPosition({1100, 50, 0});
         return PositionTools::UITransformToUILocalPos(item->GetTransform());
       },
       {100, 50}},
      {"overlay UI object",
       [](W& w) {
         auto item = w.engine.CreateUIObject("Item");
         // Without a UI camera, world and screen points coincide: 530 - 500 and 240 - 250. The z
         // of 5 has no effect.
         item->GetTransform().SetPosition({530, 240, 5});
         return PositionTools::UITransformToUILocalPos(item->GetTransform());
       },
       {30, -10}},
      {"map world point",
       [](W&) { return PositionTools::MapWorldPosToUILocalPos(1, 2, 0); },
       {50, 100}},
      {"map world point under a zoomed camera",
       [](W& w) {
         // Doubling the size halves the scale to 500 / (2 * 10) = 25 pixels per unit, so (1, 2)
         // lands on (25, 50).
         w.mapCamera->SetOrthographicSize(10);
         return PositionTools::MapWorldPosToUILocalPos(1, 2, 0);
       },
       {25, 50}},
      {"map object",
       [](W& w) {
         auto house = w.engine.CreateObject("House");
         house->GetTransform().SetPosition({-2, 1, 3});
         return PositionTools::MapUITransformToUILocalPos(house->GetTransform());
       },
       {-100, 50}},
      {"map object with padding",
       [](W& w) {
         auto house = w.engine.CreateObject("House");
         house->GetTransform().SetPosition({-2, 1, 3});
         // The padding is in world units and is added before projection: (-2 + 1, 1 - 2) = (-1,
         // -1), times 50 pixels.
         return PositionTools::MapTransformToUILocalPos(house->GetTransform(), 1, -2, 4);
       },
       {-50, -50}},
      {"battle object through the battle camera",
       [](W& w) {
         // This camera is centred on x = 10, so the unit is 1 to the right and 2 up. The map
         // camera at x = 0 would give 550 for x, which tells the two apart.
         BattleCameraPort::BattleCamera = w.MakeOrthographicCamera("BattleCamera", {10, 0, -10}, 5);
         auto unit = w.engine.CreateObject("Unit");
         unit->GetTransform().SetPosition({11, 2, 0});
         return PositionTools::BattleUITransformToUILocalPos(unit->GetTransform());
       },
       {50, 100}},
  };
  // The ports are static, so each row gets its own world, whose destructor resets them; a UI
  // camera set by one row cannot reach the next.
  for (const PositionToolsCase& c : cases) {
    SCOPED_TRACE(c.name);
    PositionTestWorld world;
    const Vector2 local = c.convert(world);
    EXPECT_NEAR(local.x, c.expected.x, kPositionToolsTolerance);
    EXPECT_NEAR(local.y, c.expected.y, kPositionToolsTolerance);
  }
}

// The checks share one world and take it apart step by step, so their order matters. The battle
// camera comes first because the world never sets one.
TEST(PositionToolsTest, MissingCamerasAndLayerThrow) {
  PositionTestWorld world;
  auto unit = world.engine.CreateObject("Unit");
  EXPECT_THROW(PositionTools::BattleUITransformToUILocalPos(unit->GetTransform()),
               CommonLang::NullReferenceException);
  // The port keeps its handle to the map camera, so this covers a camera that was destroyed, not
  // one that was never assigned. The step lets the destruction take effect before the check.
  world.engine.Destroy(&world.mapCamera->GetSceneObject());
  world.engine.Step(1.0f / 32);
  EXPECT_THROW(PositionTools::MapWorldPosToUILocalPos(0, 0, 0), CommonLang::NullReferenceException);
  UIManagerPort::BottomLayer = nullptr;
  EXPECT_THROW(PositionTools::ScreenPosToUILocalPos({1, 2, 0}), CommonLang::NullReferenceException);
}

}  // namespace
