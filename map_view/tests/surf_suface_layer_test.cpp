// The main-thread surface layer: same-size pans release the strip that
// left and make the one that entered (the old last column again), zooming
// out only makes, a value that became 0 releases its node, released nodes
// serve the next cells, and the show-layer rule of the up nodes.

#include <vector>

#include "surf_fixture.h"

namespace {

using SurfTesting::kAltar;
using SurfTesting::kBeach;
using SurfTesting::kPillar;
using SurfTesting::SurfShown;

class SufaceLayerTest : public SurfTesting::SurfFixture {
 protected:
  SufaceLayerTest() {
    SufaceLayer::TEST_Reset();
    SufaceLayer::Load();
    suface = world.MakeParent("MainSuface").GetSceneObject().AddComponent<SufaceLayer>().Get();
    suface->SetMapObject(map);
  }
  void View(int32_t col, int32_t row, int32_t size) {
    map->area.SetAreaByVex(col, row, size, size, kMapSize, kMapSize);
    suface->SyncSufaceShowView();
  }
  std::vector<int32_t> Cols(int32_t viewLayer) const {
    std::vector<int32_t> cols;
    for (int32_t index = 0; index < kMapSize * kMapSize; ++index)
      if (suface->NodeAt(viewLayer, index)) {
        const int32_t col = index % kMapSize;
        if (std::find(cols.begin(), cols.end(), col) == cols.end()) cols.push_back(col);
      }
    std::sort(cols.begin(), cols.end());
    return cols;
  }

  SufaceLayer* suface = nullptr;
};

TEST_F(SufaceLayerTest, PansAndZoomsTouchOnlyTheStripsThatChanged) {
  Fill(MapViewData::ViewLayer_Up_1, kAltar);
  Fill(MapViewData::ViewLayer_Beach, kBeach);
  View(2, 2, 4);
  EXPECT_EQ(suface->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  const int32_t made = layer->GetTransform().ChildCount();  // new nodes go under the synced layer

  View(3, 2, 4);  // one column right
  EXPECT_EQ(Cols(MapViewData::ViewLayer_Up_1), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(suface->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  EXPECT_EQ(SufaceLayer::CacheCount(), 0);  // the released column served the new one
  EXPECT_EQ(layer->GetTransform().ChildCount(), made + 5);  // only the new column's beach nodes
  // Beach nodes stay until their value is 0.
  EXPECT_EQ(Cols(MapViewData::ViewLayer_Beach), (std::vector<int32_t>{2, 3, 4, 5, 6, 7}));

  View(2, 1, 6);  // zoomed out: only made
  EXPECT_EQ(suface->NodeCount(MapViewData::ViewLayer_Up_1), 49);
  View(3, 2, 4);  // zoomed in: only released, into the shared cache
  EXPECT_EQ(suface->NodeCount(MapViewData::ViewLayer_Up_1), 25);
  EXPECT_EQ(SufaceLayer::CacheCount(), 24);

  const CellNode* node = suface->NodeAt(MapViewData::ViewLayer_Up_1, Cell(4, 4)).Get();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetSceneObject().GetName(), "up_" + std::to_string(Cell(4, 4)));
  EXPECT_EQ(Record(4, 4, *node->spriteRenderer.Get()),
            (SurfShown{4, 4, "altar_1", 4, X(4, 4), Y(4, 4), 1, true}));
}

TEST_F(SufaceLayerTest, AValueThatBecameZeroReleasesItsNode) {
  Put(MapViewData::ViewLayer_Up_2, 3, 3, kAltar);
  Put(MapViewData::ViewLayer_Beach, 3, 3, kBeach);
  View(2, 2, 4);
  ASSERT_TRUE(suface->NodeAt(MapViewData::ViewLayer_Up_2, Cell(3, 3)));
  Put(MapViewData::ViewLayer_Up_2, 3, 3, 0);
  Put(MapViewData::ViewLayer_Beach, 3, 3, 0);
  suface->CreateCellsBack(3, 3, 4, 4);
  EXPECT_FALSE(suface->NodeAt(MapViewData::ViewLayer_Up_2, Cell(3, 3)));
  EXPECT_FALSE(suface->NodeAt(MapViewData::ViewLayer_Beach, Cell(3, 3)));
}

TEST_F(SufaceLayerTest, UpNodesFollowTheirShowLayer) {
  Put(MapViewData::ViewLayer_Up_1, 3, 3, kPillar);  // show layer 2
  Put(MapViewData::ViewLayer_Up_3, 4, 4, kAltar);   // show layer 0
  View(2, 2, 4);
  suface->OnCameraLayerChange(3);
  EXPECT_FALSE(suface->NodeAt(MapViewData::ViewLayer_Up_1, Cell(3, 3))->spriteRenderer->IsEnabled());
  EXPECT_TRUE(suface->NodeAt(MapViewData::ViewLayer_Up_3, Cell(4, 4))->spriteRenderer->IsEnabled());
  EXPECT_EQ(suface->NodeAt(MapViewData::ViewLayer_Up_3, Cell(4, 4))->spriteRenderer->GetSortingOrder(), 2);

  suface->ResetMapObject();
  EXPECT_EQ(suface->NodeCount(MapViewData::ViewLayer_Up_1), 0);
  EXPECT_EQ(SufaceLayer::CacheCount(), 2);
}

}  // namespace
