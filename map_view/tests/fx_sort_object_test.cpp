// Sort objects: the template copied from "Prefabs/Map/CellNode", placement
// at the footprint's anchor cell (the mirrored footprint for turn 1), scale,
// zoom-layer visibility, the bound effect, fades, the reset for the pool,
// and the sort-object pool.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_sort_object_pool.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using MapViewTesting::MapViewWorld;
using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::Vector2Int;
using Platform::Engine::Vector3;

// The occupied and viewed corners are the same here, so the tests cannot tell which of the two the
// placement reads.
OccupyArea SortFootprint(Vector2Int anchor, Vector2Int minOccupy) {
  OccupyArea area;
  area.anchorPoint = anchor;
  area.minOccupyPoint = minOccupy;
  area.minViewPoint = minOccupy;
  return area;
}

// "ruin_1" of the demo atlas, half size, show layer 2; its footprint
// anchors one column right and two rows down, the mirrored one two columns
// right.
AtlasValue SortEntry(const std::string& name = "ruin_1") {
  AtlasValue entry;
  entry.name = name;
  entry.atlasName = "StageObject_Atlas";
  entry.scale = 5000;
  entry.layer = 2;
  // Offsets, not cells: the anchor counts from the cell given to Set, the minimum corner from the
  // anchor. Set at (3, 4) gives anchor (3+1, 4+2) = (4, 6) and corner (4-1, 6-1) = (3, 5).
  entry.occupyArea = SortFootprint({1, 2}, {-1, -1});
  // The same sum for turn 1: anchor (3+2, 4+0) = (5, 4) and corner (5-2, 4+0) = (3, 4).
  entry.turnOccupyArea = SortFootprint({2, 0}, {-2, 0});
  return entry;
}

class SortObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = &world.MakeParent("SufaceLayer");
    // Tiles 1000 x 500: half a tile is 1.75 x 0.875 view units. Staggered,
    // so an odd column would shift if the shift were not switched off.
    basic = MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(12, 12).Staggered().Build());
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // basic without checking it.
    ASSERT_NE(basic, nullptr);
  }

  // Create places its template under the parent it is given, so the first call adds two children
  // to the surface and the next one adds one.
  Handle<MapSortObject> Make() { return MapSortObject::Create(surface, nullptr); }
  static const SpriteRenderer& Renderer(const MapSortObject& object) { return *object.SpRenderer.Get(); }
  static float Alpha(const MapSortObject& object) { return Renderer(object).GetColor().a; }

  MapViewWorld world;
  Transform* surface = nullptr;
  std::shared_ptr<MapBasicData> basic;
};

TEST_F(SortObjectTest, CopiesOfOneTemplateDrawAtTheSortOrder) {
  // Set before the first Make, because the template and its copies are all expected to carry the
  // layer of their parent.
  surface->GetSceneObject().SetLayer(10);
  const Handle<MapSortObject> a = Make();
  const Handle<MapSortObject> b = Make();
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a, b);
  ASSERT_EQ(surface->ChildCount(), 3);  // the template and two copies
  for (int32_t i = 0; i < surface->ChildCount(); ++i) {
    const Platform::Engine::SceneObject& object = surface->GetChild(i)->GetSceneObject();
    EXPECT_EQ(object.GetName(), "MapSortingObj");
    EXPECT_EQ(object.GetLayer(), 10);
    const auto* renderer = object.GetComponent<SpriteRenderer>().Get();
    EXPECT_EQ(renderer->GetSortingLayerName(), "MapSorting");
    // Sort objects share one sorting order, so it cannot tell them apart; what differs from one to
    // the next is the z that Set derives from the footprint.
    EXPECT_EQ(renderer->GetSortingOrder(), 320);
  }
}

TEST_F(SortObjectTest, SetPlacesTheSpriteAtItsFootprintsAnchor) {
  struct Case {
    int32_t turn;
    Vector3 position;
    Vector3 scale;
  };
  // x is 1.75 * (col - row), y is -0.875 * (col + row) and z is -ZV / 100000. Anchor (4, 6) gives
  // (-3.5, -8.75, -0.9), anchor (5, 4) gives (1.75, -7.875, -0.8).
  const Case cases[] = {
      // anchor (4, 6), footprint (3, 5)-(4, 6): ZV 90000
      {0, {1.75f * (4 - 6), -0.875f * (4 + 6), -0.9f}, {1, 1, 1}},
      // mirrored: anchor (5, 4), footprint (3, 4)-(5, 4): ZV 80000; x scale negated
      {1, {1.75f * (5 - 4), -0.875f * (5 + 4), -0.8f}, {-1, 1, 1}},
      // mirrored vertically: left at the origin
      {2, {0, 0, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    const Handle<MapSortObject> object = Make();
    // Starts away from the origin, so that the zero position expected for turn 2 shows that Set
    // resets the position even when it does no placement.
    object->GetTransform().SetLocalPosition({7, 7, 7});
    // The last three arguments are the turn, the current zoom layer and the scale factor.
    object->Set(basic, {3, 4}, SortEntry(), c.turn, 0, 2);  // 5000 × 2 / 10000 = 1
    const Transform& trans = object->GetTransform();
    EXPECT_FLOAT_EQ(trans.GetLocalPosition().x, c.position.x);
    EXPECT_FLOAT_EQ(trans.GetLocalPosition().y, c.position.y);
    EXPECT_FLOAT_EQ(trans.GetLocalPosition().z, c.position.z);
    EXPECT_EQ(trans.GetLocalScale(), c.scale);
    EXPECT_EQ(Renderer(*object).GetSprite(), "ruin_1");
    EXPECT_EQ(object->showLayer, 2);
    EXPECT_EQ(object->BasicData, basic);
  }
}

TEST_F(SortObjectTest, AMissingSpriteIsSetAsNoneAndNothingElseMoves) {
  const Handle<MapSortObject> object = Make();
  object->Set(basic, {3, 4}, SortEntry(), 0, 0, 2);
  const Vector3 position = object->GetTransform().GetLocalPosition();
  // Cell, turn and factor all differ from the first call: with a sprite it would move the object
  // and give a scale of 5000 * 4 / 10000 = 2, x negated. Nothing of that may happen once the
  // sprite is not found, but the old picture must go.
  object->Set(basic, {8, 8}, SortEntry("missing_1"), 1, 0, 4);
  EXPECT_EQ(Renderer(*object).GetSprite(), "");
  EXPECT_EQ(object->GetTransform().GetLocalPosition(), position);
  EXPECT_EQ(object->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(SortObjectTest, TheZoomLayerShowsTheSpriteAndItsEffect) {
  MapViewWorld::AddAtlasEffect("Torch");
  AtlasValue entry = SortEntry();
  entry.layer = 1;
  entry.effectName = "Torch";
  entry.effectType = 1;
  entry.effectScaleX = entry.effectScaleY = entry.effectScaleZ = 10000;
  const Handle<MapSortObject> object = Make();
  // Set applies the zoom layer at once: show layer 1 is below zoom layer 2, so the sprite starts
  // hidden without a call to CameraZoomChanged.
  object->Set(basic, {3, 4}, entry, 0, 2, 2);
  world.Step(4);
  ASSERT_TRUE(object->atlasEffectComp);
  const EffectCompHandle effect = object->atlasEffectComp->BindEffects()->at("Torch");
  // This raw pointer is used until the end of the test, which holds as long as nothing clears the
  // bound effects in between.
  const auto* effectRenderer = effect->GetSceneObject().GetComponent<SpriteRenderer>().Get();
  EXPECT_EQ(effect->GetTransform().GetLocalPosition(), object->GetTransform().GetLocalPosition());
  EXPECT_EQ(effectRenderer->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(effectRenderer->GetSortingOrder(), 320);
  EXPECT_FALSE(Renderer(*object).IsEnabled());  // show layer 1, zoom layer 2

  struct Case {
    int32_t zoomLayer;
    bool shown;
  };
  // Show layer 1 is visible while it is at least the zoom layer, so at 1 and 0 but not at 2 and 3.
  // The order goes from hidden to shown and back, so both switches are exercised.
  for (const Case& c : {Case{2, false}, Case{1, true}, Case{0, true}, Case{3, false}}) {
    SCOPED_TRACE(c.zoomLayer);
    object->CameraZoomChanged(c.zoomLayer);
    EXPECT_EQ(Renderer(*object).IsEnabled(), c.shown);
    EXPECT_EQ(effectRenderer->IsEnabled(), c.shown);
  }
  object->Enable();  // whatever the show layer
  EXPECT_TRUE(Renderer(*object).IsEnabled());
  EXPECT_TRUE(effectRenderer->IsEnabled());
}

TEST_F(SortObjectTest, FadesMoveTheOpacityAndAreForgottenWhenDone) {
  const Handle<MapSortObject> object = Make();
  object->DoFade(0, 0.25f);
  // Ten frames are enough to finish a 0.25 s fade; the three frames used further down end in the
  // middle of one.
  world.Step(10);
  EXPECT_EQ(Alpha(*object), 0);
  EXPECT_EQ(object->fadeTween, nullptr);

  object->DoFade(1, 0.25f);
  world.Step(3);
  const float halfway = Alpha(*object);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  object->StopFade();
  EXPECT_EQ(object->fadeTween, nullptr);
  // As many frames as finished the first fade, so a tween that was still running would have
  // changed the opacity by now.
  world.Step(10);
  EXPECT_EQ(Alpha(*object), halfway);  // stopped, not finished

  // Picks up from the half-faded state that StopFade left and goes back to full opacity by a
  // tween, so it needs frames to take effect.
  object->ResetFade();
  world.Step(3);  // 0.05 s
  EXPECT_EQ(Alpha(*object), 1);
  EXPECT_EQ(object->fadeTween, nullptr);
}

TEST_F(SortObjectTest, ThePoolResetsWhatComesBackAndNeverKeepsADestroyedObject) {
  MapViewWorld::AddAtlasEffect("Torch");
  AtlasValue entry = SortEntry();
  entry.effectName = "Torch";
  entry.effectType = 1;
  MapSortObjectPool pool(Platform::Engine::HandleOf(surface), nullptr);
  const Handle<MapSortObject> object = pool.GetCellNode();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTransform().GetParent().Get(), surface);
  object->Set(basic, {3, 4}, entry, 0, 0, 2);
  object->Enable();
  // The fade is still under way when the object goes back, so the pool has to replace a running
  // tween, not just reset a value.
  object->DoFade(0, 0.25f);
  world.Step(4);
  ASSERT_EQ(object->atlasEffectComp->BindEffects()->size(), 1u);

  pool.PutMapSortObject(object);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(object->showLayer, 0);
  EXPECT_EQ(Renderer(*object).GetSprite(), "");
  EXPECT_FALSE(Renderer(*object).IsEnabled());
  EXPECT_EQ(object->BasicData, nullptr);
  EXPECT_TRUE(object->atlasEffectComp->IsReset());
  EXPECT_TRUE(object->atlasEffectComp->BindEffects()->empty());
  // The opacity recovers while the object already waits in the pool; frames must run before it is
  // full again.
  world.Step(3);
  EXPECT_EQ(Alpha(*object), 1);  // faded back

  // The first Get returns the waiting object and empties the pool, so the next one has to make a
  // new object, which can then be destroyed without touching the first.
  EXPECT_EQ(pool.GetCellNode(), object);
  const Handle<MapSortObject> gone = pool.GetCellNode();
  EXPECT_NE(gone, object);
  world.Runtime().DestroyImmediate(&gone->GetSceneObject());
  pool.PutMapSortObject(gone);
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
