// The sorting layer and its sprite items: building over the child
// "SortingLayer", placing, storing, releasing and reusing items, raising
// explored items above the fog, and fading items that cover a unit's view.

#include <deque>

#include "map_view/sort_item_obj.h"
#include "map_view/tests/sort_fixture.h"
#include "platform/engine/transform.h"

namespace SortTesting {
namespace {

// The cells one unit sees.
class TestUnitViewArea : public IUnitViewArea {
 public:
  // The cell list is moved in, so the object owns its cells and ViewAreaGrids can return a
  // reference that lasts as long as the object does.
  TestUnitViewArea(int64_t unitId, std::vector<int32_t> grids) : mUnitId(unitId), mGrids(std::move(grids)) {}
  int64_t UnitID() const override { return mUnitId; }
  const std::vector<int32_t>& ViewAreaGrids() const override { return mGrids; }

 private:
  int64_t mUnitId;
  std::vector<int32_t> mGrids;
};

// Map, controller and layer are declared in this order so that they are destroyed the other way
// round: the layer goes before the controller it was given as a raw pointer, and the controller
// before the map it was built on. UseBasic works on the base fixture's basic data, map object and
// sorting root, so the base SetUp has to run first.
class SortLayerTest : public SortFixture {
 protected:
  void SetUp() override {
    SortFixture::SetUp();
    UseBasic(mBasic);
  }
  // Rebuilds the logic map, the controller and the layer over `basic`.
  void UseBasic(std::shared_ptr<MapBasicData> basic) {
    // The old layer goes first, while the controller it was built on still exists. SetUp passes
    // mBasic itself; the by-value parameter holds its own reference, which keeps the data alive
    // through the move back into mBasic.
    mLayer.reset();
    mBasic = std::move(basic);
    mMapObject->basic = mBasic.get();
    mMap = std::make_unique<SortTestBaseMap>(mBasic);
    mController = std::make_unique<SortTestGameBaseMap>(*mMap);
    mLayer = std::make_unique<SortingLayer>(MapObjectHandle(), mController.get(), mSortingRoot->GetTransform());
  }
  // An entry whose footprint is its own cell only.
  static std::shared_ptr<AtlasValue> Dot() {
    auto atlas = Ruin();
    atlas->name = "pillar_1";
    // Zero offsets in all three points leave a rectangle of one cell. The mirrored area is set to
    // the same value, so the turn makes no difference to the footprint.
    atlas->occupyArea = OccupyArea{{0, 0}, {0, 0}, {0, 0}};
    atlas->turnOccupyArea = atlas->occupyArea;
    return atlas;
  }
  // Takes an item from the cache, or a new one, and files it under its cell. The pointer comes
  // back even when the cell already holds an item; the layer then keeps the earlier one and the
  // returned item is not stored.
  SortItemObj* Place(int32_t col, int32_t row, const std::shared_ptr<AtlasValue>& atlas, int32_t turn = 0) {
    SortItemObj* item = mLayer->GetSortItem().Get();
    mLayer->AppendSortingItem(item, col, row, Cell(col, row), atlas, SortItemObj::kShownLayer, turn);
    return item;
  }
  // Only announces the unit: the layer's list of seen cells and the fades follow at the next
  // UpdateUnitViewArea. The object is kept in mUnits so that a test can pass the same one to
  // RemoveUnitViewArea later.
  void SeeUnit(int64_t unitId, std::vector<int32_t> grids) {
    mUnits.push_back(std::make_shared<TestUnitViewArea>(unitId, std::move(grids)));
    mLayer->AppendUnitViewArea(mUnits.back());
  }

  std::unique_ptr<SortTestBaseMap> mMap;
  std::unique_ptr<SortTestGameBaseMap> mController;
  std::unique_ptr<SortingLayer> mLayer;
  std::vector<std::shared_ptr<IUnitViewArea>> mUnits;
};

TEST_F(SortLayerTest, TheLayerBindsTheChildsRegistryAndKeepsOneItemsObject) {
  ::MapSortingLayer* registry = mLayer->MapSortingLayer();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->MapObject(), mMapObject);
  Platform::Engine::Transform* items = mLayer->MapItemTransform();
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->GetName(), "Items");
  EXPECT_EQ(items->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(mLayer->baseMap(), mMap.get());
  // 20 blocks of 3 columns cover columns 0 to 59, so column 60 is the first one past the last
  // block.
  EXPECT_EQ(mLayer->MaxBlockCols(), 20);

  // A further layer over the same root, here without a controller, has to find the existing child,
  // registry and "Items" object. A second set would split the items of one map between two
  // registries.
  const SortingLayer second(MapObjectHandle(), mSortingRoot->GetTransform());
  EXPECT_EQ(second.MapSortingLayer(), registry);
  EXPECT_EQ(second.MapItemTransform(), items);
  EXPECT_EQ(mSortingRoot->GetComponents<::MapSortingLayer>().size(), 1u);
  EXPECT_EQ(mSortingRoot->GetTransform().ChildCount(), 1);
}

// The depth is cut to whole thousands toward zero and then divided by -100: 12345 gives 12 and z
// -0.12, 999 gives 0, and -12345 gives -12 and z 0.12. Rounding down instead would make the last
// one 0.13.
TEST_F(SortLayerTest, OnlyTheThousandsOfTheDepthValueMoveAnItemBack) {
  struct Case {
    int32_t zOrder;
    float z;
  };
  const Case cases[] = {{12345, -0.12f}, {999, 0.0f}, {15000, -0.15f}, {0, 0.0f}, {-12345, 0.12f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SortingLayer::SortItemZ(c.zOrder), c.z) << c.zOrder;

  // A ruin at (10, 10) occupies (10, 10) to (11, 11): depth 210000.
  SortItemObj* ruin = Place(10, 10, Ruin());
  // The corner sums are 20 and 22; the depth is 10000 times the 21 halfway between them. Its 210
  // thousands over -100 give the z of -2.1.
  EXPECT_EQ(ruin->ZOrder(), 210000);
  EXPECT_FLOAT_EQ(ruin->GetTransform().GetLocalPosition().z, -2.1f);
}

// Entry scale 5000 counts as 0.5, so (0.5, 0.5, 1) becomes (0.25, 0.25, 0.5); turn 1 negates x and
// turn 2 negates y. The view blocks are 25 x 25 cells in three columns. Unturned, the far corner
// (25, 25) lies in block column 1, row 1, which is block 1 + 1 * 3 = 4. Mirrored, the rectangle
// ends at (24, 25), in column 0, row 1, which is block 3.
TEST_F(SortLayerTest, AnItemIsPlacedOnItsCellScaledAndMirroredByItsTurn) {
  struct Case {
    int32_t turn;
    Vector3 scale;
    int32_t anchorCol;  // of the occupy area used
    int32_t ltBlock, rbBlock;
  };
  // Entry scale 5000 over ScaleSortingObj (0.5, 0.5, 1); the item sits at
  // (24, 24), where the occupied rectangle reaches into the next blocks.
  const Case cases[] = {
      {0, {0.25f, 0.25f, 0.5f}, 1, 0, 4},
      {1, {-0.25f, 0.25f, 0.5f}, 0, 0, 3},  // the mirrored occupy area
      {2, {0.25f, -0.25f, 0.5f}, 1, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn);
    SortItemObj* item = Place(24, 24, Ruin(5000), c.turn);
    Platform::Engine::Transform& t = item->GetTransform();
    EXPECT_EQ(t.GetLocalScale(), c.scale);
    // The position is that of the item's own cell for each turn; the occupy area's anchor does not
    // shift it.
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, mBasic->PosX(Cell(24, 24), true));
    EXPECT_FLOAT_EQ(t.GetLocalPosition().y, mBasic->PosY(Cell(24, 24), true));
    EXPECT_EQ(t.GetParent().Get(), &mSortingRoot->GetTransform());
    EXPECT_EQ(item->GetSceneObject().GetName(), "SortItemObj_" + std::to_string(Cell(24, 24)));
    EXPECT_EQ(item->GetSceneObject().GetLayer(), SortItemObj::kShownLayer);
    EXPECT_EQ(item->Renderer()->GetSprite(), "ruin_1");
    EXPECT_EQ(item->Renderer()->GetSortingLayerName(), "MapSorting");
    ASSERT_TRUE(item->Occupy().has_value());
    EXPECT_EQ(item->Occupy()->anchorPoint.x, c.anchorCol);
    EXPECT_EQ(item->LTBlockIndex(), c.ltBlock);
    EXPECT_EQ(item->RBBlockIndex(), c.rbBlock);
    EXPECT_EQ(item->ShowLayer(), 2);
    // A cell keeps the item it has, so without this release the next case's item would not be
    // stored at (24, 24).
    mLayer->RecoverSortItemObj(Cell(24, 24));
  }
}

// With no footprint the cell itself counts: (26 + 3) * 10000 = 290000, and column 26, row 3 lies
// in view block 1. The block area test has no rectangle to use and is false even for the item's
// own cell.
TEST_F(SortLayerTest, AnEntryWithoutFootprintTakesTheDepthAndBlockOfItsCell) {
  auto plain = Ruin();
  plain->occupyArea.reset();
  plain->turnOccupyArea.reset();
  SortItemObj* item = Place(26, 3, plain);
  EXPECT_EQ(item->ZOrder(), 290000);
  EXPECT_EQ(item->LTBlockIndex(), 1);
  EXPECT_EQ(item->RBBlockIndex(), 1);
  EXPECT_FALSE(item->IsInBlockArea(Cell(26, 3)));
}

// Without a controller the call leaves the item as it was: no parent, no new name and no entry
// under the cell.
TEST_F(SortLayerTest, PlacingNeedsTheControllersBasicData) {
  SortingLayer bare(MapObjectHandle(), mSortingRoot->GetTransform());
  const Handle<SceneObject> object = mRuntime.CreateObject("Loose");
  object->AddComponent<SpriteRenderer>();
  SortItemObj* item = object->AddComponent<SortItemObj>().Get();
  bare.AppendSortingItem(item, 10, 10, Cell(10, 10), Ruin(), 9, 0);
  EXPECT_FALSE(item->GetTransform().GetParent());
  EXPECT_EQ(object->GetName(), "Loose");
  EXPECT_FALSE(bare.ContainSortItemObj(Cell(10, 10)));
}

TEST_F(SortLayerTest, AReleasedItemIsResetCachedAndReused) {
  SortItemObj* first = Place(10, 10, Ruin());
  SortItemObj* second = Place(10, 10, Dot());  // the cell keeps its item
  first->OnFog(true);
  EXPECT_EQ(first->Renderer()->GetSortingOrder(), SortItemObj::kFogOrder);
  EXPECT_TRUE(mLayer->ContainSortItemObj(Cell(10, 10)));
  // Every sort item has id 0: the registry holds the first one placed.
  EXPECT_EQ(mLayer->GetSortItem(0).get(), first);

  // The reset happens on release, before the item reaches the cache: the checks below run ahead of
  // ToCache. Releasing the cell again, or a cell that never had an item, gives an empty handle.
  const SortingLayer::SortItemHandle released = mLayer->RecoverSortItemObj(Cell(10, 10));
  ASSERT_EQ(released.Get(), first);
  EXPECT_FALSE(mLayer->ContainSortItemObj(Cell(10, 10)));
  EXPECT_FALSE(mLayer->RecoverSortItemObj(Cell(10, 10)));
  EXPECT_FALSE(mLayer->RecoverSortItemObj(Cell(40, 40)));
  EXPECT_EQ(first->GridIndex(), -1);
  EXPECT_FALSE(first->OnFog());
  EXPECT_EQ(first->Renderer()->GetSortingOrder(), SortItemObj::kRestOrder);
  EXPECT_FALSE(first->Renderer()->IsEnabled());
  EXPECT_EQ(first->Renderer()->GetSprite(), "");
  EXPECT_EQ(first->Renderer()->GetColor(), (Platform::Engine::Color{1, 1, 1, 1}));
  EXPECT_FALSE(first->Atlas());

  std::deque<SortingLayer::SortItemHandle> queue{released};
  // ToCache takes the queue by reference and empties it. The cache is static, so its count covers
  // every layer, and the exact numbers here need it to be empty when the test starts.
  mLayer->ToCache(queue);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(SortingLayer::CacheCount(), 1u);
  EXPECT_EQ(mLayer->GetSortItem().Get(), first);
  EXPECT_EQ(SortingLayer::CacheCount(), 0u);
  EXPECT_NE(second, first);
}

// The cached handle outlives its object and turns empty when the object is destroyed. GetSortItem
// has to discard such handles and go on to make a new item, which carries the plain name until it
// is placed on a cell.
TEST_F(SortLayerTest, DestroyedItemsInTheCacheAreDroppedAndANewOneIsMade) {
  SortItemObj* gone = Place(10, 10, Ruin());
  std::deque<SortingLayer::SortItemHandle> queue{mLayer->RecoverSortItemObj(Cell(10, 10))};
  mLayer->ToCache(queue);
  mRuntime.DestroyImmediate(&gone->GetSceneObject());

  SortItemObj* made = mLayer->GetSortItem().Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SortingLayer::CacheCount(), 0u);
  EXPECT_EQ(made->GetSceneObject().GetName(), "SortItemObj");
  EXPECT_EQ(made->GetTransform().GetParent().Get(), &mSortingRoot->GetTransform());
  ASSERT_NE(made->Renderer(), nullptr);
  EXPECT_EQ(made->Renderer()->GetSortingLayerName(), "MapSorting");
}

TEST_F(SortLayerTest, ClearingCachesEveryStoredItemAndForgetsTheUnitViews) {
  Place(10, 10, Ruin());
  Place(30, 30, Ruin());
  SeeUnit(1, {Cell(11, 11)});
  mLayer->UpdateUnitViewArea();
  mLayer->ClearAllSortItems();
  EXPECT_FALSE(mLayer->ContainSortItemObj(Cell(10, 10)));
  EXPECT_FALSE(mLayer->ContainSortItemObj(Cell(30, 30)));
  EXPECT_EQ(SortingLayer::CacheCount(), 2u);
  EXPECT_TRUE(mLayer->AllUnitViewGrids().empty());
  // All items share id 0, so a null result shows that neither of the two is left in the registry.
  EXPECT_EQ(mLayer->GetSortItem(0), nullptr);
}

TEST_F(SortLayerTest, ExploringACellRaisesTheItemsOfItsBlockWhoseViewHoldsIt) {
  // The ruin at (12, 12) sees (11, 11) to (13, 13); (11, 11) lies in the
  // 3 x 3 block before the ruin's own, which is not looked at.
  SortItemObj* ruin = Place(12, 12, Ruin());
  struct Case {
    int32_t col, row;
    bool raised;
  };
  // The raised case stands last because nothing lowers the ruin between cases. (14, 14) shares the
  // ruin's block, columns and rows 12 to 14, but is outside its view; (13, 13) meets both
  // conditions.
  const Case cases[] = {{-1, 12, false}, {60, 12, false}, {14, 14, false}, {11, 11, false}, {13, 13, true}};
  std::vector<int32_t> list;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.col << ", " << c.row << ")");
    mLayer->ExploreItem(c.col, c.row, list);
    EXPECT_EQ(ruin->OnFog(), c.raised);
  }
  EXPECT_EQ(ruin->Renderer()->GetSortingOrder(), SortingLayer::kFogOrder);
  // The ruin is already raised, and exploring a second cell of its view must not list its key
  // twice.
  mLayer->ExploreItem(12, 12, list);
  EXPECT_EQ(mLayer->AllOnFogSortItemsKey(), (std::vector<int32_t>{Cell(12, 12)}));
}

TEST_F(SortLayerTest, ExploringOnAStaggeredMapUsesTheRingOfTheCentresColumn) {
  UseBasic(MakeBasic(true));
  struct Case {
    int32_t centreCol, centreRow, itemCol, itemRow;
    bool raised;
  };
  // The even ring holds (-1, -1), the odd one (-1, +1) instead.
  const Case cases[] = {
      {10, 10, 9, 9, true},
      {10, 10, 9, 11, false},
      {13, 10, 12, 9, false},
      {13, 10, 12, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "centre (" << c.centreCol << ", " << c.centreRow << ")");
    // For centre (10, 10) the item at (9, 9) is offset (-1, -1) and is raised, while (9, 11) is
    // not. For the odd column 13 it is the other way round: (12, 11) is raised and (12, 9) is not.
    SortItemObj* dot = Place(c.itemCol, c.itemRow, Dot());
    mLayer->OnExplore(c.centreCol, c.centreRow);
    EXPECT_EQ(dot->OnFog(), c.raised);
    mLayer->RecoverSortItemObj(Cell(c.itemCol, c.itemRow));
  }
}

TEST_F(SortLayerTest, ItemsCountAsExploredByTheBaseMapsExploreComponent) {
  EXPECT_TRUE(mLayer->CheckSortItemObjExplored({Cell(1, 1)}));  // no component
  ExploreComp& explore = mMap->AddExplore();
  explore.ViewSetExploreGrids({Cell(2, 2)});
  struct Case {
    std::vector<int32_t> grids;
    bool explored;
  };
  // One explored cell among those given is enough, and an empty list is not explored. The check
  // without a component had to come before AddExplore, since there every cell counts as explored.
  const Case cases[] = {{{}, false}, {{Cell(1, 1)}, false}, {{Cell(1, 1), Cell(2, 2)}, true}};
  for (const Case& c : cases) EXPECT_EQ(mLayer->CheckSortItemObjExplored(c.grids), c.explored);
}

// Follows two units that share cell x, so that a cell stays faded until the last unit seeing it
// has gone.
TEST_F(SortLayerTest, ItemsOnTheFogFadeWhileAUnitSeesThemAndBackWhenNoUnitDoes) {
  const int32_t x = Cell(12, 10), y = Cell(10, 10);
  SortItemObj* atX = Place(12, 10, Dot());
  SortItemObj* atY = Place(10, 10, Dot());
  SortItemObj* plain = Place(11, 9, Ruin());  // covers (11, 9) to (12, 10), not on the fog
  atX->OnFog(true);
  atY->OnFog(true);

  SeeUnit(1, {x, y});
  SeeUnit(2, {x});
  SeeUnit(2, {Cell(40, 40)});  // the same unit again: ignored
  mLayer->UpdateUnitViewArea();
  // Cell x is seen by both units but listed once, and the cell of the repeated unit 2 is missing.
  EXPECT_EQ(mLayer->AllUnitViewGrids(), (std::vector<int32_t>{x, y}));
  EXPECT_EQ(mLayer->FadeItemCount(), 2u);
  Step(0.25f);
  EXPECT_FLOAT_EQ(Alpha(atX->Renderer()), SortingLayer::kUnitViewAlpha);
  EXPECT_FLOAT_EQ(Alpha(atY->Renderer()), SortingLayer::kUnitViewAlpha);
  EXPECT_FLOAT_EQ(Alpha(plain->Renderer()), 1.0f);

  // Unit 1 leaves: only y is seen by nobody now.
  mLayer->RemoveUnitViewArea(mUnits[0]);
  mLayer->UpdateUnitViewArea();
  EXPECT_EQ(mLayer->AllUnitViewGrids(), (std::vector<int32_t>{x}));
  EXPECT_EQ(mLayer->FadeItemCount(), 1u);
  // After 0.1 seconds the way back is under way, and after 0.25 in all it is complete, so the
  // alpha returns by a fade and not in one jump.
  Step(0.1f);
  EXPECT_GT(Alpha(atY->Renderer()), SortingLayer::kUnitViewAlpha);
  Step(0.15f);
  EXPECT_FLOAT_EQ(Alpha(atY->Renderer()), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(atX->Renderer()), SortingLayer::kUnitViewAlpha);

  // Placed where a unit sees: faded whatever its fog state, not listed.
  SortItemObj* late = Place(12, 9, Ruin());
  Step(0.25f);
  EXPECT_FALSE(late->OnFog());
  EXPECT_FLOAT_EQ(Alpha(late->Renderer()), SortingLayer::kUnitViewAlpha);
  EXPECT_EQ(mLayer->FadeItemCount(), 1u);
}

TEST_F(SortLayerTest, AReleasedItemLeavesTheFadedItems) {
  SortItemObj* dot = Place(12, 10, Dot());
  dot->OnFog(true);
  SeeUnit(1, {Cell(12, 10)});
  mLayer->UpdateUnitViewArea();
  ASSERT_EQ(mLayer->FadeItemCount(), 1u);
  // A release has to take the item out of the faded ones too; otherwise the layer would go on
  // counting an item that no longer stands on the map.
  mLayer->RecoverSortItemObj(Cell(12, 10));
  EXPECT_EQ(mLayer->FadeItemCount(), 0u);
}

// With 20 block columns the neighbours of 25 are 25 - 20 and 25 + 20, then 25 - 1 and 25 + 1, then
// the four diagonals, after the block itself. The results are appended, so the -7 already in the
// list stays in front.
TEST_F(SortLayerTest, ABlocksNeighboursComeInAFixedOrder) {
  std::vector<int32_t> around{-7};
  mLayer->GetBlockGridOutsideGrids(25, around);
  EXPECT_EQ(around, (std::vector<int32_t>{-7, 25, 5, 45, 24, 26, 4, 6, 44, 46}));
}

// Hiding works through the engine layer of the scene object. Equality still shows: show layer 2 is
// visible at zoom layers 2 and 0 and hidden at 3.
TEST_F(SortLayerTest, AnItemHidesFromZoomLayersAboveItsShowLayer) {
  SortItemObj* ruin = Place(10, 10, Ruin(10000, 2));
  struct Case {
    int32_t cameraLayer, engineLayer;
  };
  const Case cases[] = {{3, SortItemObj::kHiddenLayer}, {2, SortItemObj::kShownLayer}, {0, SortItemObj::kShownLayer}};
  for (const Case& c : cases) {
    ruin->ChangeCameraLayer(c.cameraLayer);
    EXPECT_EQ(ruin->GetSceneObject().GetLayer(), c.engineLayer) << c.cameraLayer;
  }
}

}  // namespace
}  // namespace SortTesting
