// The recycling scroll-list package: cells of any height laid out from the
// data source, only those meeting the view shown, views recycled through
// the template's pool as the list scrolls, and reloads that keep the
// position as a factor of the scrollable range.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scroll_rect.h"
#include "platform/scroller/scroller.h"

namespace Platform::Scroller {
namespace {

// Twenty rows of 50, 75 or 100 units, 10 apart, in a view 300 high.
class ScrollerTestList : public ::testing::Test, public IScrollerDelegate {
 protected:
  // The scroller's component types are registered first, ahead of the AddComponent calls that need
  // them. The list object carries both the ScrollRect and the Scroller, and the fixture is its own
  // data source through Delegate.
  ScrollerTestList() {
    RegisterScrollerComponents(engine.Registry());
    auto list = engine.CreateUIObject("List");
    auto& rect = dynamic_cast<Engine::RectTransform&>(list->GetTransform());
    rect.SetSizeDelta({400, 300});
    auto content = engine.CreateUIObject("Content", &list->GetTransform());
    auto view = list->AddComponent<Engine::ScrollRect>();
    view->SetContent(&dynamic_cast<Engine::RectTransform&>(content->GetTransform()));
    view->SetHorizontal(false);
    scroller = list->AddComponent<Scroller>();
    scroller->spacing = 10;
    scroller->Delegate = this;
    row = engine.CreateUIObject("Row");
    row->AddComponent<ScrollerCellView>();
    // The template itself stays inactive and is only copied. The views made from it must still end
    // up active once shown, which the first test checks.
    row->SetActive(false);
  }

  int32_t GetNumberOfCells(Scroller&) override { return count; }
  float GetCellViewSize(Scroller&, int32_t dataIndex) override {
    // The size depends on the index alone, in a cycle of three: row 4 gives 4 % 3 = 1, so 75.
    // Three rows with their gaps take 255 units.
    return 50.0f + 25.0f * (dataIndex % 3);
  }
  ScrollerCellView* GetCellView(Scroller& s, int32_t dataIndex, int32_t) override {
    // Records the request before the view is fetched, so a test can tell the rows newly asked for
    // from those that stayed shown.
    asked.push_back(dataIndex);
    return &s.GetCellView(*row);
  }
  ScrollerCellView* CreateCellView(Scroller& s, Engine::Transform& parent) override {
    // Makes a new copy of the template under the given parent. A recycled view does not pass
    // through here, so CellViewsMade stays low while scrolling.
    auto made = s.GetSceneObject().GetRuntime().Instantiate(*row, &parent);
    return made->GetComponent<ScrollerCellView>().Get();
  }
  void UpdateCellView(ScrollerCellView&, int32_t dataIndex) override {
    refilled.push_back(dataIndex);
  }
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> shown;
    // The expected lists are compared in order, so the active views have to be iterated by rising
    // index.
    for (const auto& [index, view] : scroller->ActiveCellViews()) shown.push_back(index);
    return shown;
  }

  // Declared before the handles, so it is destroyed after them.
  Engine::Runtime engine;
  Engine::Handle<Scroller> scroller;
  Engine::Handle<Engine::SceneObject> row;
  int32_t count = 20;
  std::vector<int32_t> asked;
  std::vector<int32_t> refilled;
};

TEST_F(ScrollerTestList, ShowsOnlyTheCellsMeetingTheViewAndRecyclesTheRest) {
  scroller->ReloadData();
  // Tops: 0, 60, 145, 255, 315, ...; a view of 300 meets rows 0 to 3.
  EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, 2, 3}));
  const float height = 7 * 50 + 7 * 75 + 6 * 100 + 19 * 10;  // 20 rows: 7, 7 and 6 of each size
  // All sizes are whole numbers, so the float sums are exact and can be compared for equality:
  // 1665 - 300 = 1365.
  EXPECT_EQ(scroller->ScrollSize(), height - 300);
  EXPECT_EQ(scroller->CellViewsMade(), 4);

  struct Row {
    float position;
    std::vector<int32_t> shown;
  };
  // At 246 row 2, which ends at 245, has just left, and row 6, with its top at 510, is above the
  // lower edge at 546. The last two positions lie outside the range and are clamped to 1365 and 0.
  for (const Row& r : {Row{60, {1, 2, 3, 4}}, Row{246, {3, 4, 5, 6}}, Row{1e6f, {16, 17, 18, 19}},
                       Row{-5, {0, 1, 2, 3}}}) {
    SCOPED_TRACE(r.position);
    // Setting the position updates the shown cells at once. The drag tests below run a frame
    // first.
    scroller->SetScrollPosition(r.position);
    EXPECT_EQ(Shown(), r.shown);
    EXPECT_GE(scroller->GetScrollPosition(), 0);
    EXPECT_LE(scroller->GetScrollPosition(), scroller->ScrollSize());
  }
  // However far it went, no more views than ever shown at once.
  EXPECT_LE(scroller->CellViewsMade(), 5);
  for (const auto& [index, view] : scroller->ActiveCellViews()) {
    EXPECT_EQ(view->dataIndex, index);
    EXPECT_TRUE(view->GetSceneObject().ActiveSelf());
  }
}

TEST_F(ScrollerTestList, ADragRefreshesTheCellsInTheFrameAndReloadsKeepTheFactor) {
  scroller->ReloadData();
  asked.clear();
  // The view now covers 150 to 450: row 1 ended at 135, and row 5 starts at 400. Rows 2 and 3 were
  // already shown and are not asked for again.
  scroller->GetSceneObject().GetComponent<Engine::ScrollRect>()->ScrollBy({0, 150});
  engine.Step(1.0f / 32);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(asked, (std::vector<int32_t>{4, 5}));

  count = 5;  // fewer rows: the bottom of a shorter list
  // Five rows take 350 + 4 * 10 = 390 units, so the range is 90 and factor 1 puts the last row at
  // the lower edge.
  scroller->ReloadData(1);
  EXPECT_EQ(scroller->GetNormalizedScrollPosition(), 1);
  EXPECT_EQ(Shown().back(), 4);
  count = 0;
  // With no rows there is nothing to scroll, so the factor reads 0 whatever was asked for.
  scroller->ReloadData(0.5f);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(scroller->GetNormalizedScrollPosition(), 0);
}

TEST_F(ScrollerTestList, ShownCellsAreFoundRefilledAndServedFromPreCreatedViews) {
  EXPECT_EQ(scroller->PreCreateCellViews(*row, 3), 3);
  EXPECT_EQ(scroller->CellViewsMade(), 3);
  scroller->ReloadData();
  EXPECT_EQ(scroller->CellViewsMade(), 4);  // four shown, three were ready
  ASSERT_NE(scroller->GetCellViewAtDataIndex(2), nullptr);
  EXPECT_EQ(scroller->GetCellViewAtDataIndex(2)->dataIndex, 2);
  // Row 4 exists in the data but is not shown, so it has no view to return.
  EXPECT_EQ(scroller->GetCellViewAtDataIndex(4), nullptr);
  scroller->RefreshActiveCellViewsData();
  EXPECT_EQ(refilled, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(ScrollerTestList, DragsAreReportedAtTheirStartAndEnd) {
  scroller->ReloadData();
  std::vector<std::string> heard;
  // The returned number identifies this listener and is what RemoveListener takes at the end.
  const int64_t start = scroller->OnDragStart().AddListener([&](const Engine::Vector2& p) {
    heard.push_back("start " + std::to_string(static_cast<int>(p.y)));
  });
  scroller->OnDragEnd().AddListener([&](const Engine::Vector2& p) {
    heard.push_back("end " + std::to_string(static_cast<int>(p.y)));
  });
  scroller->EndDrag({0, 1});  // no drag under way: nothing
  scroller->BeginDrag({0, 5});
  EXPECT_TRUE(scroller->IsDragging());
  // The content moves by the distance from the start of the drag, 150 - 5 = 145, which puts the
  // top of row 2 exactly at the view's upper edge.
  scroller->Drag({0, 150});
  engine.Step(1.0f / 32);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{2, 3, 4, 5}));
  scroller->EndDrag({0, 155});
  EXPECT_FALSE(scroller->IsDragging());
  EXPECT_EQ(heard, (std::vector<std::string>{"start 5", "end 155"}));
  EXPECT_TRUE(scroller->OnDragStart().RemoveListener(start));
}

TEST_F(ScrollerTestList, ATemplateWithoutACellViewIsRefused) {
  auto bare = engine.CreateUIObject("Bare");
  EXPECT_THROW(scroller->GetCellView(*bare), CommonLang::ArgumentException);
  // This scroller has neither a ScrollRect beside it nor a Delegate, so a reload has nothing to
  // work with.
  auto lone = engine.CreateUIObject("Lone")->AddComponent<Scroller>();
  EXPECT_THROW(lone->ReloadData(), CommonLang::InvalidOperationException);
}

}  // namespace
}  // namespace Platform::Scroller
