// The sort-item registry: filing by view block, the view-area notice on
// registration, and the sync pass split on the render thread and applied
// on the main thread.

#include <algorithm>
#include <atomic>
#include <thread>

#include "map_view/tests/sort_fixture.h"

namespace SortTesting {
namespace {

class SortRegistryTest : public SortFixture {
 protected:
  void SetUp() override {
    SortFixture::SetUp();
    mLayer = mSortingRoot->AddComponent<MapSortingLayer>().Get();
    mLayer->SetMapObject(MapObjectHandle());
  }
  // An item at (col, row) whose rectangle runs from view block lt to rb
  // (blocks of 25 x 25 cells, three block columns).
  static std::shared_ptr<RecordingSortItem> Item(int64_t id, int32_t col, int32_t row, int32_t lt = 0,
                                                 int32_t rb = 0) {
    return std::make_shared<RecordingSortItem>(id, col, row, lt, rb);
  }
  // One sync pass over the map object's view area: split on another
  // thread with its own copy of the area, applied here.
  void Pass() {
    ViewArea copy;
    if (mMapObject->area != nullptr) copy.Copy(*mMapObject->area);
    std::thread render([&] { mLayer->TaskSyncMapArea(copy); });
    render.join();
    mLayer->OnSyncMapViewArea();
  }
  std::vector<int32_t> BlocksHolding(int64_t id) const {
    std::vector<int32_t> blocks;
    for (int32_t block = 0; block < 9; ++block)
      if (const std::set<int64_t>* ids = mLayer->BlockSortItems(block); ids != nullptr && ids->contains(id))
        blocks.push_back(block);
    return blocks;
  }

  MapSortingLayer* mLayer = nullptr;
};

TEST_F(SortRegistryTest, AppendingAnItemTwiceRegistersAndFilesItOnce) {
  const auto item = Item(7, 2, 2, 0, 4);
  const auto twin = Item(7, 40, 40, 8, 8);
  mLayer->AppendSortItem(item);
  mLayer->AppendSortItem(item);
  mLayer->AppendSortItem(twin);
  mLayer->AppendSortItem(nullptr);

  EXPECT_EQ(mLayer->SortItemCount(), 1);
  EXPECT_EQ(mLayer->GetSortItem(7), item);
  EXPECT_EQ(mLayer->GetSortItem(8), nullptr);
  EXPECT_EQ(BlocksHolding(7), (std::vector<int32_t>{0, 1, 3, 4}));
  for (const int32_t block : {0, 1, 3, 4}) EXPECT_EQ(mLayer->BlockSortItems(block)->size(), 1u);
  // No view area yet: the order only; the next pass tells it where it is.
  EXPECT_EQ(item->calls, (std::vector<std::string>{"order 320"}));
  EXPECT_TRUE(twin->calls.empty());
}

TEST_F(SortRegistryTest, ItemsAreFiledInEveryBlockOfTheirRectangleAndRemovedFromAll) {
  struct Case {
    int32_t lt, rb;
    std::vector<int32_t> blocks;
  };
  const Case cases[] = {
      {4, 4, {4}},           // one block
      {0, 4, {0, 1, 3, 4}},  // (0, 0) to (1, 1)
      {1, 3, {0, 1, 3, 4}},  // (1, 0) to (0, 1): corners given the other way round
      {0, 2, {0, 1, 2}},     // one block row
      {2, 8, {2, 5, 8}},     // one block column
  };
  int64_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "blocks " << c.lt << " to " << c.rb);
    const auto item = Item(++id, 1, 1, c.lt, c.rb);
    mLayer->AppendSortItem(item);
    EXPECT_EQ(BlocksHolding(id), c.blocks);
    mLayer->RemoveSortItem(item.get());
    EXPECT_TRUE(BlocksHolding(id).empty());
    EXPECT_EQ(mLayer->GetSortItem(id), nullptr);
    // Removal gives no view-area notice.
    EXPECT_EQ(item->calls, (std::vector<std::string>{"order 320"}));
  }
  mLayer->RemoveSortItem(nullptr);
  EXPECT_EQ(mLayer->SortItemCount(), 0);
}

TEST_F(SortRegistryTest, WithoutTheViewPartitionOnlySingleBlockItemsAreFiled) {
  mView->MapViewBlock2525 = nullptr;
  const auto wide = Item(1, 1, 1, 0, 4);
  const auto single = Item(2, 1, 1, 4, 4);
  mLayer->AppendSortItem(wide);
  mLayer->AppendSortItem(single);

  EXPECT_EQ(mLayer->SortItemCount(), 2);
  EXPECT_TRUE(BlocksHolding(1).empty());
  EXPECT_EQ(BlocksHolding(2), (std::vector<int32_t>{4}));
  EXPECT_TRUE(LoggedError("MapSortingLayer: no 25 x 25 view blocks to file sort item 1"));
}

TEST_F(SortRegistryTest, AnAppendedItemHearsWhereItStandsOnlyWhenTheViewAreaIsValid) {
  struct Case {
    const char* name;
    bool hasArea;
    int32_t cols;  // of an area from (10, 10), as many rows; 0: an invalid area
    int32_t col, row;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"no area", false, 20, 15, 15, {"order 320"}},
      {"invalid area", true, 0, 0, 0, {"order 320"}},
      {"inside", true, 20, 15, 15, {"order 320", "enter"}},
      {"last cell inside", true, 20, 30, 30, {"order 320", "enter"}},
      {"outside", true, 20, 5, 15, {"order 320", "out"}},
  };
  int64_t id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mMapObject->area = nullptr;
    if (c.hasArea) SetViewArea(c.cols > 0 ? 10 : 0, c.cols > 0 ? 10 : 0, c.cols, c.cols);
    const auto item = Item(++id, c.col, c.row);
    mLayer->AppendSortItem(item);
    EXPECT_EQ(item->calls, c.calls);
  }
}

TEST_F(SortRegistryTest, EveryRegisteredItemGetsOneCallPerPassAlsoWhenTheViewStaysPut) {
  const auto inside = Item(1, 15, 15);
  const auto outside = Item(2, 50, 50);
  mLayer->AppendSortItem(inside);
  mLayer->AppendSortItem(outside);
  SetViewArea(10, 10, 20, 20);
  Pass();
  Pass();
  EXPECT_EQ(inside->calls, (std::vector<std::string>{"order 320", "enter", "enter"}));
  EXPECT_EQ(outside->calls, (std::vector<std::string>{"order 320", "out", "out"}));

  // An area that is not valid sends every item out.
  SetViewArea(0, 0, 0, 0);
  Pass();
  EXPECT_EQ(inside->calls.back(), "out");
  EXPECT_EQ(outside->calls.back(), "out");
}

TEST_F(SortRegistryTest, AnItemRemovedBeforeThePassIsAppliedHearsNothing) {
  const auto item = Item(1, 15, 15);
  mLayer->AppendSortItem(item);
  SetViewArea(10, 10, 20, 20);
  ViewArea copy;
  copy.Copy(*mMapObject->area);
  mLayer->TaskSyncMapArea(copy);
  mLayer->RemoveSortItem(item.get());
  mLayer->OnSyncMapViewArea();
  EXPECT_EQ(item->calls, (std::vector<std::string>{"order 320"}));
}

TEST_F(SortRegistryTest, AnItemThatMovedIsAnsweredByItsNewCellFromTheFollowingPass) {
  const auto item = Item(1, 15, 15);
  mLayer->AppendSortItem(item);
  SetViewArea(10, 10, 20, 20);
  item->MoveTo(50, 50);
  Pass();  // split by the cell it had when it was appended
  Pass();
  EXPECT_EQ(item->calls, (std::vector<std::string>{"order 320", "enter", "out"}));
}

TEST_F(SortRegistryTest, TheRenderThreadSplitsWhileTheMainThreadRegistersAndRemoves) {
  SetViewArea(0, 0, 29, 29);
  std::atomic<bool> done = false;
  std::thread render([&] {
    ViewArea copy;
    copy.Copy(*mMapObject->area);
    for (int32_t pass = 0; pass < 200 && !done.load(); ++pass) {
      mLayer->TaskSyncMapArea(copy);
      std::this_thread::yield();
    }
  });
  std::vector<std::shared_ptr<RecordingSortItem>> kept;
  for (int64_t id = 1; id <= 400; ++id) {
    const auto item = Item(id, static_cast<int32_t>(id % kMapSize), static_cast<int32_t>(id % 50));
    mLayer->AppendSortItem(item);
    if (id % 2 == 0)
      mLayer->RemoveSortItem(item.get());
    else
      kept.push_back(item);
    if (id % 50 == 0) mLayer->OnSyncMapViewArea();
  }
  done = true;
  render.join();
  mLayer->OnSyncMapViewArea();  // drain what the loop left
  for (const auto& item : kept) item->calls.clear();

  Pass();
  EXPECT_EQ(mLayer->SortItemCount(), 200);
  for (const auto& item : kept) {
    const bool inside = item->GridCol() <= 29 && item->GridRow() <= 29;
    EXPECT_EQ(item->calls, (std::vector<std::string>{inside ? "enter" : "out"})) << item->SortItemID();
  }
}

TEST_F(SortRegistryTest, AFreedItemDropsOutAndItsIdCanBeTakenAgain) {
  auto item = Item(5, 15, 15);
  mLayer->AppendSortItem(item);
  item.reset();
  EXPECT_EQ(mLayer->GetSortItem(5), nullptr);
  SetViewArea(10, 10, 20, 20);
  Pass();  // nothing to call

  const auto again = Item(5, 15, 15);
  mLayer->AppendSortItem(again);
  EXPECT_EQ(mLayer->GetSortItem(5), again);
}

TEST_F(SortRegistryTest, IdListsArePooled) {
  std::shared_ptr<MapSortingLayer::GridItems> list = mLayer->GetGridItems();
  list->push_back(3);
  MapSortingLayer::GridItems* raw = list.get();
  mLayer->PutGridItems(list);
  mLayer->PutGridItems(list);  // once kept, not twice
  mLayer->PutGridItems(nullptr);
  const std::shared_ptr<MapSortingLayer::GridItems> again = mLayer->GetGridItems();
  EXPECT_EQ(again.get(), raw);
  EXPECT_TRUE(again->empty());
  EXPECT_NE(mLayer->GetGridItems().get(), raw);
}

}  // namespace
}  // namespace SortTesting
