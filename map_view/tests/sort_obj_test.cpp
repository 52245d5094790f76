// The surface layer's sorting objects: copies of one template, placed by
// their entry's occupy area, mirrored, shown per zoom layer, faded, reset
// for the pool, and their explored flag.

#include "map_view/map_atlas_effect_comp.h"
#include "map_view/tests/sort_fixture.h"
#include "platform/engine/transform.h"

namespace SortTesting {
namespace {

// The root is made anew for each test, so child counts under it start at zero. The objects take
// their basic data from mSuface's map object, which is set before anything is shown.
class SortObjTest : public SortFixture {
 protected:
  void SetUp() override {
    SortFixture::SetUp();
    mSuface.mapObject = mMapObject;
    mSufaceRoot = mRuntime.CreateObject("SufaceLayer");
  }
  MapSortingObj* Make() { return MapSortingObj::Create(mSufaceRoot->GetTransform()).Get(); }
  // Makes a new object on each call and fills it through Set. Earlier objects stay in place, so
  // the loops below never reuse an object from the case before.
  MapSortingObj* Shown(int32_t col, int32_t row, const std::shared_ptr<AtlasValue>& atlas, int32_t turn = 0,
                       int32_t cameraLayer = 0) {
    MapSortingObj* obj = Make();
    obj->Set(&mSuface, Cell(col, row), atlas, turn, cameraLayer);
    return obj;
  }

  SortTestSufaceLayer mSuface;
  Handle<SceneObject> mSufaceRoot;
};

// The template is a scene object too and stays under the parent of the first Create call. Child
// counts therefore include it where it lives, and only the copies under other parents.
TEST_F(SortObjTest, ObjectsAreCopiesOfOneTemplateMadeUnderTheFirstParent) {
  MapSortingObj* first = Make();
  MapSortingObj* second = Make();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The template and the two copies.
  ASSERT_EQ(mSufaceRoot->GetTransform().ChildCount(), 3);
  for (MapSortingObj* obj : {first, second}) {
    EXPECT_EQ(obj->GetSceneObject().GetName(), "MapSortingObj");
    EXPECT_EQ(obj->GetTransform().GetParent().Get(), &mSufaceRoot->GetTransform());
    ASSERT_NE(obj->Renderer(), nullptr);
    EXPECT_EQ(obj->Renderer()->GetSortingLayerName(), "MapSorting");
  }

  const Handle<SceneObject> other = mRuntime.CreateObject("Other");
  EXPECT_TRUE(MapSortingObj::Create(other->GetTransform()));
  // Only the copy is added here, as the template still exists under the first root.
  EXPECT_EQ(other->GetTransform().ChildCount(), 1);
  EXPECT_EQ(mSufaceRoot->GetTransform().ChildCount(), 3);

  // The template went with its parent: the next one is made afresh.
  mRuntime.DestroyImmediate(mSufaceRoot.Get());
  EXPECT_TRUE(MapSortingObj::Create(other->GetTransform()));
  // One copy from before, the new template and its first copy make three children.
  EXPECT_EQ(other->GetTransform().ChildCount(), 3);
}

// The cell node template is taken away before the first Create. Later calls copy the sorting
// object's template that was already made.
TEST_F(SortObjTest, WithoutTheCellNodeTemplateNothingIsMade) {
  ResourceManager::SetCodeTemplate(std::string(MapSortingObj::kTemplatePath), nullptr);
  EXPECT_FALSE(MapSortingObj::Create(mSufaceRoot->GetTransform()));
}

// Turn 0 puts the object at (11, 11), one cell past its own on both axes, with z = 210000 /
// -100000 = -2.1; turn 1 anchors at (10, 11) with z -2.0. Turn 2 is neither placed nor mirrored,
// yet it still gets its scale, sprite and cell index.
TEST_F(SortObjTest, AnEntryIsPlacedAtItsFootprintAnchorScaledAndMirrored) {
  struct Case {
    int32_t turn, entryScale;
    Vector3 scale;
    bool placed;
    int32_t anchorCol, anchorRow;  // of the object at (10, 10)
    int32_t zv;
  };
  // ScaleSortingObj is (0.5, 0.5, 1). The mirrored footprint is anchored
  // one column further left.
  const Case cases[] = {
      {0, 10000, {0.5f, 0.5f, 1.0f}, true, 11, 11, 210000},
      {1, 10000, {-0.5f, 0.5f, 1.0f}, true, 10, 11, 200000},
      {0, 5000, {0.25f, 0.25f, 0.5f}, true, 11, 11, 210000},
      {2, 10000, {0.5f, 0.5f, 1.0f}, false, 0, 0, 0},  // stays at the origin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn << " scale " << c.entryScale);
    MapSortingObj* obj = Shown(10, 10, Ruin(c.entryScale), c.turn);
    const Platform::Engine::Transform& t = obj->GetTransform();
    EXPECT_EQ(t.GetLocalScale(), c.scale);
    const Vector3 expected = c.placed ? Vector3{mBasic->PosX(c.anchorCol, c.anchorRow, true),
                                                mBasic->PosY(c.anchorCol, c.anchorRow, true),
                                                static_cast<float>(c.zv) / -100000.0f}
                                      : Vector3{0, 0, 0};
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, expected.x);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().y, expected.y);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().z, expected.z);
    EXPECT_EQ(obj->Renderer()->GetSprite(), "ruin_1");
    EXPECT_TRUE(obj->Renderer()->IsEnabled());
    // The index stays the cell passed to Set, not the anchor cell the object is drawn at.
    EXPECT_EQ(obj->GridIndex(), Cell(10, 10));
    EXPECT_EQ(obj->BasicData(), mBasic.get());
  }
}

// Each object is first shown at camera layer 0, where all of them are drawn, and then moved to the
// case's layer. It stays drawn while the camera layer is at most the show layer, so 3 at 3 is
// shown and 2 at 3 is not.
TEST_F(SortObjTest, AnObjectIsDrawnOnlyUpToItsShowLayer) {
  struct Case {
    int32_t showLayer, cameraLayer;
    bool shown;
  };
  const Case cases[] = {{2, 3, false}, {3, 3, true}, {2, 0, true}, {0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show layer " << c.showLayer << " at " << c.cameraLayer);
    MapSortingObj* obj = Shown(10, 10, Ruin(10000, c.showLayer));
    obj->OnCameraLayerChanged(c.cameraLayer);
    EXPECT_EQ(obj->IsInCameraLayer(), c.shown);
    EXPECT_EQ(obj->Renderer()->IsEnabled(), c.shown);
    EXPECT_EQ(obj->VisibleLayer(), c.showLayer);
  }
}

TEST_F(SortObjTest, TheEntrysEffectIsDrawnOrderedAndReleasedWithTheObject) {
  // The effect has to be known to the world before Set asks for it by name.
  MapViewTesting::MapViewWorld::AddAtlasEffect("Torch");
  auto torch = Ruin(10000, 2);
  torch->effectName = "Torch";
  torch->effectType = 1;
  torch->effectScaleX = torch->effectScaleY = torch->effectScaleZ = 10000;
  MapSortingObj* obj = Shown(10, 10, torch);
  // The effect is looked up only after some world steps, as it need not be bound when Set returns.
  mWorld.Step(4);
  ASSERT_NE(obj->AtlasEffect(), nullptr);
  const EffectCompHandle effect = obj->AtlasEffect()->BindEffects()->at("Torch");
  const SpriteRenderer* drawn = effect->GetSceneObject().GetComponent<SpriteRenderer>().Get();
  EXPECT_EQ(effect->GetTransform().GetLocalPosition(), obj->GetTransform().GetLocalPosition());
  EXPECT_EQ(drawn->GetSortingLayerName(), "MapSorting");

  // One call on the object sets the order of the effect as well, and the layer changes below
  // switch both, so an effect cannot stay visible over a hidden object.
  obj->SetSortingOrder(MapSortingObj::kExploredOrder);
  EXPECT_EQ(drawn->GetSortingOrder(), MapSortingObj::kExploredOrder);
  obj->OnCameraLayerChanged(3);
  EXPECT_FALSE(drawn->IsEnabled());
  obj->OnCameraLayerChanged(2);
  EXPECT_TRUE(drawn->IsEnabled());

  // The effect component stays on the object for its next use, while its bindings are emptied. The
  // renderer read above belongs to the released effect and is not touched after this.
  obj->ResetObj();
  EXPECT_TRUE(obj->AtlasEffect()->IsReset());
  EXPECT_TRUE(obj->AtlasEffect()->BindEffects()->empty());
}

TEST_F(SortObjTest, AnEntryWhoseSpriteIsMissingDrawsNothing) {
  auto missing = Ruin();
  missing->name = "missing_1";
  MapSortingObj* obj = Shown(10, 10, missing);
  EXPECT_EQ(obj->Renderer()->GetSprite(), "");
}

// Two fades on one renderer would both write its alpha, so a new fade has to end the running one,
// and so does a reset.
TEST_F(SortObjTest, AFadeStopsTheOneBeforeAndAResetEndsAtFullOpacity) {
  MapSortingObj* obj = Shown(10, 10, Ruin());
  obj->DOFade(0.7f, 0.4f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(Alpha(obj->Renderer()), 0.7f);

  obj->DOFade(0.2f, 0.4f);
  Step(0.125f);
  obj->DOFade(1.0f, 0.2f);  // the fade to 0.2 stops where it stands
  // The stopped fade had 0.275 of its 0.4 seconds left. Had it gone on, it would have ended after
  // the new 0.2 second fade and left the alpha at 0.2.
  Step(0.5f);
  EXPECT_FLOAT_EQ(Alpha(obj->Renderer()), 1.0f);

  obj->DOFade(0.0f, 1.0f);
  Step(0.25f);
  obj->ResetObj();
  // The object is reused at once, as from a pool, with 0.75 seconds of the fade to 0 still open.
  // The alpha is checked after one frame and again after a second, when that fade would have run
  // out.
  obj->Set(&mSuface, Cell(20, 20), Ruin(), 0, 0);
  Step(kFrame);
  EXPECT_FLOAT_EQ(Alpha(obj->Renderer()), 1.0f);
  Step(1.0f);
  EXPECT_FLOAT_EQ(Alpha(obj->Renderer()), 1.0f);
}

// A reset object keeps nothing of its last cell: without entry and basic data it lies in no view
// area, not even that of the cell it stood on.
TEST_F(SortObjTest, AResetObjectIsClearedForThePool) {
  MapSortingObj* obj = Shown(10, 10, Ruin());
  obj->EnterExploreArea();
  obj->ResetObj();
  EXPECT_FALSE(obj->Renderer()->IsEnabled());
  EXPECT_EQ(obj->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  EXPECT_EQ(obj->VisibleLayer(), MapSortingObj::kResetVisibleLayer);
  EXPECT_EQ(obj->GridIndex(), -1);
  EXPECT_FALSE(obj->IsInCameraLayer());
  EXPECT_FALSE(obj->IsEnterExploreArea());
  EXPECT_FALSE(obj->Atlas());
  EXPECT_EQ(obj->BasicData(), nullptr);
  EXPECT_FALSE(obj->IsInViewArea(Cell(10, 10)));
}

TEST_F(SortObjTest, TheExploredFlagSetsTheSortingOrder) {
  MapSortingObj* obj = Shown(10, 10, Ruin());
  obj->EnterExploreArea();
  EXPECT_TRUE(obj->IsEnterExploreArea());
  EXPECT_EQ(obj->Renderer()->GetSortingOrder(), MapSortingObj::kExploredOrder);
  obj->OutExploreArea();
  EXPECT_FALSE(obj->IsEnterExploreArea());
  EXPECT_EQ(obj->Renderer()->GetSortingOrder(), MapSortingObj::kRestOrder);
  // An order set directly replaces the one the explored flag chose.
  obj->SetSortingOrder(42);
  EXPECT_EQ(obj->Renderer()->GetSortingOrder(), 42);
}

TEST_F(SortObjTest, CellsAreTestedAgainstTheEntrysViewAndOccupiedRectangles) {
  // At (10, 10): occupied (10, 10) to (11, 11), view (9, 9) to (11, 11).
  MapSortingObj* obj = Shown(10, 10, Ruin());
  struct Case {
    int32_t col, row;
    bool view, occupied;
  };
  // One cell in the view only, the two corners of the occupied rectangle, and one just past both.
  // The view reaches one cell further up and left than the occupied cells.
  const Case cases[] = {{9, 9, true, false}, {10, 10, true, true}, {11, 11, true, true}, {12, 11, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.col << ", " << c.row << ")");
    EXPECT_EQ(obj->IsInViewArea(Cell(c.col, c.row)), c.view);
    EXPECT_EQ(obj->IsInOccupyArea(Cell(c.col, c.row)), c.occupied);
  }
  const std::vector<int32_t> far{Cell(12, 11), Cell(30, 30)};
  // The matching cell comes second, so the list form must look past its first entry; one cell in
  // view is enough.
  const std::vector<int32_t> mixed{Cell(12, 11), Cell(9, 9)};
  EXPECT_FALSE(obj->IsInViewArea(far));
  EXPECT_TRUE(obj->IsInViewArea(mixed));
}

}  // namespace
}  // namespace SortTesting
