// Stage sort objects: copies of the "MapSortingObj" template, placement by
// the entry's footprint and turn, zoom-layer visibility, reset and fades.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/tests/support/golden_bytes.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/cell_node.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "stage/stage_sort_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector2Int;
using Platform::Engine::Vector3;

// Checks stage sprites that are copied from a template under a parent layer and then placed, shown
// and faded. Set brings in the map data, cell, atlas entry, turn, zoom and scale; later calls
// change only visibility or alpha. Resources, the template and the tween-driven fades depend on
// the set-up order of the fixture, which resets the static state before and after each test.
// Frames last 1/32 s, which a float holds exactly, so summed frame times carry no rounding error.
constexpr float kSortFrame = 1.0f / 32;

OccupyArea SortFootprintAt(Vector2Int anchor, Vector2Int minOccupy) {
  OccupyArea area;
  area.anchorPoint = anchor;
  area.minOccupyPoint = minOccupy;
  area.minViewPoint = minOccupy;
  return area;
}

// A sprite of the demo atlas at half size, show layer 3; the footprint
// anchors one column right and two rows down, the flipped one two columns
// right.
AtlasValue SortEntryOf(const std::string& name = "ruin_1") {
  AtlasValue entry;
  entry.name = name;
  entry.atlasName = "StageObject_Atlas";
  // Counted in ten-thousandths and multiplied by the last argument of Set, so 5000 with 2 gives a
  // local scale of 1.
  entry.scale = 5000;
  entry.layer = 3;
  entry.occupyArea = SortFootprintAt({1, 2}, {-1, -1});
  entry.turnOccupyArea = SortFootprintAt({2, 0}, {-2, 0});
  return entry;
}

class StageSortObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(CommonLang::testing::TestDataPath("app/res"));
    CellNode::RegisterTemplate();
    GameUsedResComp::ResetForTests();
    GameUsedResComp::RegisterType(runtime.Registry());
    runtime.CreateObject("Res")->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    StageSortObject::ResetForTests();
    StageSortObject::RegisterType(runtime.Registry());
    parentObject = runtime.CreateObject("SortLayer");
    // The copies have to take over this layer from their parent.
    parentObject->SetLayer(11);
    parent = &parentObject->GetTransform();
    basic = std::make_shared<MapBasicData>();
    basic->mapValue.width = 12;
    basic->mapValue.height = 12;
    basic->mapValue.useStraggered = true;  // odd columns would shift if the shift were on
    basic->viewTiledHW = 2;
    basic->viewTiledHH = 1;
  }
  void TearDown() override {
    StageSortObject::ResetForTests();
    MapResource::TEST_Reset();
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }

  // The first call in a test also leaves the template under the parent, so two calls give three
  // children.
  Handle<StageSortObject> Make() { return StageSortObject::Create(parent); }
  static SpriteRenderer& Sprite(StageSortObject& object) { return *object.SpRenderer.Get(); }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> parentObject;
  Platform::Engine::Transform* parent = nullptr;
  std::shared_ptr<MapBasicData> basic;
};

TEST_F(StageSortObjectTest, CopiesOfOneTemplateStartHiddenAtTheSortOrder) {
  const Handle<StageSortObject> a = Make();
  const Handle<StageSortObject> b = Make();
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a, b);
  EXPECT_EQ(parent->ChildCount(), 3);  // the template and two copies
  for (StageSortObject* object : {a.Get(), b.Get()}) {
    EXPECT_EQ(object->GetName(), "MapSortingObj");
    EXPECT_EQ(object->GetSceneObject().GetLayer(), 11);
    EXPECT_EQ(Sprite(*object).GetSortingLayerName(), "MapSorting");
    EXPECT_EQ(Sprite(*object).GetSortingOrder(), 320);
    EXPECT_FALSE(Sprite(*object).IsEnabled());
  }
}

TEST_F(StageSortObjectTest, ShowsOnlyAtZoomLayersBelowTheShowLayer) {
  const Handle<StageSortObject> object = Make();
  object->Set(basic, {4, 4}, SortEntryOf(), 0, 0, 1);
  ASSERT_EQ(object->showLayer, 3);
  for (auto [zoom, shown] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, true}, std::pair{3, false},
                             std::pair{4, false}}) {
    object->CameraZoomChanged(zoom);
    EXPECT_EQ(Sprite(*object).IsEnabled(), shown) << zoom;
  }
  // Set applies the same rule to its own zoom argument: 3 is not below the show layer 3, so the
  // sprite goes hidden.
  object->Set(basic, {4, 4}, SortEntryOf(), 0, 3, 1);
  EXPECT_FALSE(Sprite(*object).IsEnabled());
}

TEST_F(StageSortObjectTest, PlacesByTheFootprintOfItsTurn) {
  const AtlasValue entry = SortEntryOf();
  struct Case {
    int32_t turn;
    const OccupyArea* area;
    float xSign;
  };
  // Turn 0 uses the normal footprint, and -1 the turned one with x mirrored. For 1 and 2 the null
  // area means no placement: the sprite is set and scaled, but the position stays at the origin.
  for (const Case& c : {Case{0, &*entry.occupyArea, 1}, Case{-1, &*entry.turnOccupyArea, -1},
                        Case{1, nullptr, 1}, Case{2, nullptr, 1}}) {
    SCOPED_TRACE(c.turn);
    // A new object for each case, so a position left by an earlier turn cannot be mistaken for
    // this one's.
    const Handle<StageSortObject> object = Make();
    object->Set(basic, {4, 5}, entry, c.turn, 0, 2);
    EXPECT_EQ(Sprite(*object).GetSprite(), "ruin_1");
    Vector3 expected{};
    if (c.area != nullptr) {
      const int32_t col = 4 + c.area->anchorPoint.x;
      const int32_t row = 5 + c.area->anchorPoint.y;
      // Turn 0 anchors at column 4 + 1 = 5, row 5 + 2 = 7, giving x = 2 (5 - 7) = -4 and y = -12.
      // Turn -1 anchors at column 6, row 5, giving x = 2 and y = -11. The order behind z is taken
      // at the unshifted cell 4, 5, and a larger order gives a smaller z.
      expected = {2.0f * static_cast<float>(col - row), -static_cast<float>(col + row),
                  static_cast<float>(c.area->GetAtlasOrderZV(*basic, 4, 5)) / -100000.0f};
    }
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), expected);
    EXPECT_EQ(object->GetTransform().GetLocalScale(), (Vector3{c.xSign, 1, 1}));  // 5000 x 2 / 10000
  }
}

TEST_F(StageSortObjectTest, MissingSpriteStopsAfterClearingIt) {
  const Handle<StageSortObject> object = Make();
  object->Set(basic, {4, 5}, SortEntryOf(), 0, 0, 2);
  const Vector3 placed = object->GetTransform().GetLocalPosition();
  // The sprite is cleared first and the call then ends, so neither the new cell 0, 0 nor the scale
  // 4 is applied.
  object->Set(basic, {0, 0}, SortEntryOf("no_such_sprite"), 0, 0, 4);
  EXPECT_EQ(Sprite(*object).GetSprite(), "");
  EXPECT_EQ(object->GetTransform().GetLocalPosition(), placed);
}

TEST_F(StageSortObjectTest, ResetThenEnableShowsNoSprite) {
  const Handle<StageSortObject> object = Make();
  object->Set(basic, {4, 5}, SortEntryOf(), 0, 0, 1);
  ASSERT_TRUE(Sprite(*object).IsEnabled());
  object->ResetObj();
  EXPECT_EQ(object->showLayer, 0);
  EXPECT_EQ(object->BasicData, nullptr);
  EXPECT_FALSE(Sprite(*object).IsEnabled());
  // Enable only switches the renderer on. The reset has already cleared the sprite, so nothing of
  // the old object shows.
  object->Enable();
  EXPECT_TRUE(Sprite(*object).IsEnabled());
  EXPECT_EQ(Sprite(*object).GetSprite(), "");
}

TEST_F(StageSortObjectTest, ANewFadeReplacesTheRunningOne) {
  const Handle<StageSortObject> object = Make();
  object->DoFade(0, 1.0f);
  // Keeps its own handle to the first tween, so its state can still be asked after the object has
  // moved on to another.
  const Platform::Engine::TweenHandle first = object->fadeTween;
  ASSERT_NE(first, nullptr);
  // Four frames are 0.125 s of a one-second fade from alpha 1 to 0, so alpha must lie strictly
  // between the two.
  for (int32_t i = 0; i < 4; ++i) runtime.Step(kSortFrame);
  const float partway = Sprite(*object).GetColor().a;
  EXPECT_LT(partway, 1);
  EXPECT_GT(partway, 0);

  object->ResetFade();
  EXPECT_NE(object->fadeTween, first);
  EXPECT_FALSE(first->IsPlaying());
  // Three frames are about 0.094 s, enough for the 0.05 s fade back to finish.
  for (int32_t i = 0; i < 3; ++i) runtime.Step(kSortFrame);  // 0.05 s
  EXPECT_EQ(Sprite(*object).GetColor().a, 1);
  // A fade that ends by itself clears the handle, just as StopFade does below.
  EXPECT_EQ(object->fadeTween, nullptr);
  // Forty frames are 1.25 s, longer than the whole first fade, so it would have pulled alpha down
  // again if it were still running.
  for (int32_t i = 0; i < 40; ++i) runtime.Step(kSortFrame);
  EXPECT_EQ(Sprite(*object).GetColor().a, 1);  // the first never resumes

  object->DoFade(0, 0.25f);
  object->StopFade();
  EXPECT_EQ(object->fadeTween, nullptr);
}

}  // namespace
