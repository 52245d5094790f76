// The recycling scroll list: lines of cells and the item pool, layout and
// its head clamp, reloads (kept position, spread over frames), jumps and
// the scroll tween, recycling while a vertical list scrolls, deletions
// with and without the script's animation, a horizontal list, a list built
// from a template, and the list driven from a script.

#include "game_utils/un_change_size_infinity_scroll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/scroll_list_lua_types.h"
#include "platform/engine/layout.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::LayoutElement;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::ScrollRect;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using ScrollList = UnChangeSizeInfinityScroll;

// Exact in binary, so frame counts come out whole: a scroll of 0.5 s is 16 frames.
constexpr float kScrollListFrame = 1.0f / 32;
// Used for normalized positions, which are quotients such as 50 / 99 and pass through the
// content's position and back. Item positions are compared exactly.
constexpr float kScrollListTolerance = 1e-3f;

RectTransform& ScrollListRect(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// A 200 × 800 scroll view without content, a 100-high item template and
// a hook that records every cell it is asked to fill.
struct ScrollListWorld {
  ScrollListWorld() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    // 800 high with items of 100 means eight lines in view, the number behind the pool sizes and
    // end positions used below.
    ScrollListRect(view).SetSizeDelta({200, 800});
    ScrollListRect(item).SetSizeDelta({180, 100});
    item->AddComponent<LayoutElement>();
  }

  // Adds the scroll view (vertical unless `horizontal`) and the list.
  ScrollList& MakeList(bool horizontal = false, int32_t spacing = 0) {
    // The direction is set before the list is added, because the list takes its direction from the
    // view when it is created.
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(horizontal);
    list = view->AddComponent<ScrollList>();
    // Set after creation but before Set is called, since Set works out the pool size from the
    // spacing.
    list->Spacing = spacing;
    return *list;
  }
  ScrollList& Prepare(int32_t lineCount = 1, bool horizontal = false, int32_t spacing = 0) {
    MakeList(horizontal, spacing);
    list->Set(item.Get(), 100, Recorder(), lineCount);
    return *list;
  }
  // The returned hook keeps a pointer to this struct, so the list must not fill cells after the
  // struct is gone. Item names are recorded together with the index because the two can differ
  // after a refresh.
  ScrollList::SetItemInfoHandler Recorder() {
    return [this](Transform* t, int32_t index) { filled.emplace_back(t->GetName(), index); };
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kScrollListFrame);
  }
  // Valid only after MakeList, or after a test has assigned `scroll` itself; before that the
  // handle is empty.
  RectTransform& Content() { return *scroll->GetContent(); }
  // The items' names in list order, inactive ones as "-".
  std::string Names() const {
    // A layout names items after their line, so the text shows order and lines together. Inactive
    // items keep their place as "-", which makes spare pool items countable.
    std::string names;
    for (const Handle<RectTransform>& i : list->Items()) {
      if (!names.empty()) names += ' ';
      names += i->GetSceneObject().ActiveSelf() ? i->GetName() : "-";
    }
    return names;
  }
  // The indices filled since the last call, in order.
  std::vector<int32_t> TakeFilled() {
    // Empties the record as well, so two calls in a row compare only what happened between them.
    std::vector<int32_t> indices;
    for (const auto& [name, index] : filled) indices.push_back(index);
    filled.clear();
    return indices;
  }

  // Declared first, since `view` and `item` are created from it in their initialisers.
  Platform::Engine::Runtime engine;
  Handle<SceneObject> view = engine.CreateUIObject("View");
  Handle<SceneObject> item = engine.CreateUIObject("Item");
  Handle<ScrollRect> scroll;
  Handle<ScrollList> list;
  std::vector<std::pair<std::string, int32_t>> filled;  // (item name, data index)
};

// The world is a struct of its own so that tests needing a new one per row can build it directly.
// Those use plain TEST, and GoogleTest does not allow TEST and TEST_F in one suite, hence their
// separate suite names.
class ScrollListTest : public ::testing::Test, public ScrollListWorld {};

TEST_F(ScrollListTest, CreationGivesAContentlessViewAContainerAndTakesItsDirection) {
  ScrollList& vertical = MakeList();
  // Stops here on null, as the next lines read the content's name and parent.
  ASSERT_NE(scroll->GetContent(), nullptr);
  EXPECT_EQ(scroll->GetContent()->GetName(), "Container");
  EXPECT_TRUE(scroll->GetContent()->GetParent().Get() == &view->GetTransform());
  EXPECT_EQ(vertical.ScrollForce(), ScrollList::ScrollForce_Vertical);
  EXPECT_EQ(vertical.ScrollView(), scroll.Get());

  // A view that scrolls both ways counts as horizontal, one that scrolls
  // neither way as neither; an existing content is kept.
  struct ForceCase {
    bool horizontal;
    bool vertical;
    int32_t force;
  };
  // The view is fully set up before the list is added: content and direction are read at creation,
  // so setting them afterwards would test something else.
  for (const ForceCase& c : {ForceCase{true, true, 2}, ForceCase{false, false, 0}}) {
    auto other = engine.CreateUIObject("Other");
    auto content = engine.CreateUIObject("Content", &other->GetTransform());
    auto otherScroll = other->AddComponent<ScrollRect>();
    otherScroll->SetContent(&ScrollListRect(content));
    otherScroll->SetHorizontal(c.horizontal);
    otherScroll->SetVertical(c.vertical);
    EXPECT_EQ(other->AddComponent<ScrollList>()->ScrollForce(), c.force);
    EXPECT_EQ(otherScroll->GetContent(), &ScrollListRect(content));
    // The view already had a content, so no "Container" may have been added beside it.
    EXPECT_EQ(other->GetTransform().ChildCount(), 1);
  }
}

TEST_F(ScrollListTest, EntriesMakeLinesOfCellsAndTheLastLineFillsPastTheData) {
  struct LineCase {
    int32_t entries;
    int32_t lineCount;
    int32_t lines;
  };
  // Lines are entries divided by cells per line, rounded up: 25 in twos is 13, 10 in threes is 4.
  // Zero cells per line gives no lines instead of a division by zero.
  const LineCase cases[] = {{25, 2, 13}, {24, 2, 12}, {7, 1, 7}, {10, 3, 4}, {0, 3, 0}, {5, 0, 0}};
  Prepare();
  for (const LineCase& c : cases) {
    list->Set(item.Get(), 100, Recorder(), c.lineCount);
    list->SetDataCount(c.entries);
    EXPECT_EQ(list->Lines(), c.lines) << c.entries << " / " << c.lineCount;
    EXPECT_EQ(list->DataCount(), c.entries);
  }

  // 25 entries in lines of 2: the last line's item is asked for 24 and 25.
  list->Set(item.Get(), 100, Recorder(), 2);
  list->ReloadData(25, false);
  // 13 lines are more than the pool of 12, so one line has no item and the list can really move to
  // its end.
  EXPECT_EQ(list->Items().size(), 12u);
  filled.clear();
  list->ToLast();
  EXPECT_EQ(list->HeadIndex(), 1);
  EXPECT_EQ(list->TailIndex(), 12);
  ASSERT_GE(filled.size(), 2u);
  EXPECT_EQ(filled[filled.size() - 2], (std::pair<std::string, int32_t>{"12", 24}));
  EXPECT_EQ(filled.back(), (std::pair<std::string, int32_t>{"12", 25}));
}

TEST(ScrollListPoolTest, ThePoolFitsTheView) {
  struct PoolCase {
    int32_t spacing;
    int32_t afterSet;     // view ÷ (item + 2 × spacing) + 4
    int32_t afterChange;  // view ÷ (item + 2 × spacing) + 6
  };
  // With a spacing of -50 the step is 100 - 2 × 50 = 0. The result is then the largest int and not
  // a crash, which leaves the pool without a limit.
  constexpr int32_t kUnbounded = std::numeric_limits<int32_t>::max();  // a step of zero
  // The division drops the remainder: 800 ÷ 120 gives 6, plus 4 is 10, and 800 ÷ 60 gives 13, plus
  // 4 is 17.
  for (const PoolCase& c : {PoolCase{0, 12, 14}, PoolCase{10, 10, 12}, PoolCase{-20, 17, 19},
                            PoolCase{-50, kUnbounded, kUnbounded}}) {
    ScrollListWorld w;
    w.Prepare(1, false, c.spacing);
    EXPECT_EQ(w.list->MaxViewItemCount(), c.afterSet) << c.spacing;
    EXPECT_EQ(w.list->ScrollViewSize(), 800);
    // Measuring the view again keeps two more spare items than Set does, so the pool size depends
    // on which of the two ran last.
    w.list->ChangeScrollViewSize(false);
    EXPECT_EQ(w.list->MaxViewItemCount(), c.afterChange) << c.spacing;
  }
}

TEST_F(ScrollListTest, LayoutActivatesMakesAndPlacesItemsAndSizesTheContent) {
  Prepare();
  // Left is 7 and top is 20. The other two values are there to show that they do not enter the
  // positions and the height checked below.
  list->Padding = {7, 3, 20, 5};
  list->ReloadData(5, false);
  EXPECT_EQ(Content().ChildCount(), 5);
  EXPECT_EQ(Names(), "0 1 2 3 4");
  EXPECT_EQ(TakeFilled(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  for (size_t i = 0; i < list->Items().size(); ++i) {
    const RectTransform& shown = *list->Items()[i];
    EXPECT_EQ(shown.GetAnchoredPosition(), (Vector2{7, -100.0f * static_cast<float>(i) - 20}));
    EXPECT_EQ(shown.GetPivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(shown.GetSceneObject().GetComponent<LayoutElement>()->PreferredHeight(), 100);
  }
  // Five lines of 100 plus the top padding of 20; the bottom padding is not counted.
  EXPECT_EQ(Content().GetRect().height, 520);
  // 520 is less than the view's 800, so the list switches scrolling off on the view as well.
  EXPECT_FALSE(list->NeedEnableScroll());
  EXPECT_FALSE(scroll->IsVertical());

  // Fewer lines deactivate the spare items; more lines grow the pool up
  // to its size, never past it.
  list->ReloadData(3, false);
  // The two items no longer needed are kept and only deactivated, ready for the next reload.
  EXPECT_EQ(Names(), "0 1 2 - -");
  list->ReloadData(40, false);
  // 40 lines would need 40 items, but creation stops at the pool size of 12; the rest appears
  // through recycling.
  EXPECT_EQ(Content().ChildCount(), 12);
  EXPECT_EQ(list->TailIndex(), 11);
  EXPECT_TRUE(list->NeedEnableScroll());
  EXPECT_TRUE(scroll->IsVertical());
  // The content is sized for all 40 lines, 4000 + 20, and not just for those that have an item, so
  // the scroll range is right from the start.
  EXPECT_EQ(Content().GetRect().height, 4020);
}

TEST_F(ScrollListTest, JumpToIndexPicksTheLineAndTheLayoutClampsTheHead) {
  struct JumpCase {
    int32_t entries;
    int32_t lineCount;
    int32_t index;
    int32_t head;
    float position;  // vertical normalized position
  };
  const JumpCase cases[] = {
      // 3 lines, 12 possible items: the head is always 0.
      {3, 1, 2, 0, 0.0f},
      {3, 1, 1, 0, 0.5f},
      {3, 1, -1, 0, 1.0f},
      {3, 1, 9, 0, 1.0f},
      {100, 1, 50, 50, 1.0f - 50.0f / 99},
      {100, 1, 99, 88, 0.0f},
      {100, 1, 100, 0, 1.0f},
      {100, 2, 51, 25, 1.0f - 25.0f / 49},
      {1, 1, 0, 0, 1.0f},
  };
  Prepare();
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " jump to " + std::to_string(c.index));
    list->Set(item.Get(), 100, Recorder(), c.lineCount);
    list->ReloadData(c.entries, false);
    list->JumpToIndex(c.index);
    EXPECT_EQ(list->HeadIndex(), c.head);
    // Up to eight lines fit the view and leave nothing to scroll, so the positions listed for the
    // short rows are not compared.
    if (c.entries > 8) {  // content longer than the view
      EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), c.position, kScrollListTolerance);
    }
    EXPECT_EQ(list->Items().front()->GetName(), std::to_string(c.head));
  }
  // No data: nothing moves.
  list->ReloadData(0, false);
  // 40 is a mark that no jump would produce, so finding it again proves that nothing was written.
  Content().SetAnchoredPosition({0, 40});
  list->JumpToIndex(0);
  EXPECT_EQ(Content().GetAnchoredPosition().y, 40);
}

TEST(ScrollListReloadTest, ReloadKeepsTheShownLinesOnlyWhenAskedAndNotAtTheStart) {
  struct KeepCase {
    int32_t fromIndex;
    bool keepPos;
    int32_t head;
    bool toStart;
  };
  for (const KeepCase& c :
       {KeepCase{7, true, 7, false}, KeepCase{7, false, 0, true}, KeepCase{0, true, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.fromIndex) + (c.keepPos ? " kept" : " not kept"));
    ScrollListWorld w;
    ScrollList& list = w.Prepare();
    list.ReloadData(30, false);
    list.JumpToIndex(c.fromIndex);
    w.Content().SetAnchoredPosition({0, 350});
    list.ReloadData(40, c.keepPos);
    EXPECT_EQ(list.HeadIndex(), c.head);
    EXPECT_EQ(list.Items().front()->GetName(), std::to_string(c.head));
    EXPECT_EQ(w.Content().GetAnchoredPosition().y, c.toStart ? 0 : 350);
    EXPECT_FALSE(list.IsReloading());
  }
}

TEST_F(ScrollListTest, AsyncReloadLaysOutOneItemPerFrameAndIgnoresScrollsMeanwhile) {
  Prepare();
  int calls = 0;
  const ScrollList::Callback count = [&] { ++calls; };
  list->ReloadDataAsync(0, count, ScrollList::JumpToKeep);
  // With nothing to lay out the callback comes inside the call, so a caller must be ready for it
  // before ReloadDataAsync returns.
  EXPECT_EQ(calls, 1);  // no line: at once
  EXPECT_FALSE(list->IsReloading());

  list->ReloadDataAsync(30, count, ScrollList::JumpToFirst);
  // The first item is laid out in the call itself; only the remaining eleven take a frame each.
  EXPECT_EQ(list->Items().size(), 1u);
  EXPECT_EQ(TakeFilled(), (std::vector<int32_t>{0}));
  EXPECT_TRUE(list->IsReloading());
  Content().SetAnchoredPosition({0, 250});  // heard, and ignored
  for (size_t made = 2; made <= 12; ++made) {
    Step();
    EXPECT_EQ(list->Items().size(), made);
    EXPECT_EQ(TakeFilled(), (std::vector<int32_t>{static_cast<int32_t>(made) - 1}));
  }
  // The last item is there but the reload is not over: the callback and the end of the reloading
  // state follow one frame later.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(list->HeadIndex(), 0);
  Step();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(list->IsReloading());
  EXPECT_EQ(list->TailIndex(), 11);
  // The list listens again: 260 is past two whole lines, so the head moves to 2.
  Content().SetAnchoredPosition({0, 260});
  Step();
  EXPECT_EQ(list->HeadIndex(), 2);

  // A reload started meanwhile drops the one under way, callback and all.
  const ScrollList::Callback dropped = [&] { calls += 10; };
  list->ReloadDataAsync(30, dropped, 0);
  list->ReloadData(5, false);
  // More frames than the dropped reload would have needed, so its callback had every chance to
  // run.
  Step(15);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(list->IsReloading());
  // Five lines are shown and the seven other items of the pool of 12 stay, deactivated.
  EXPECT_EQ(Names(), "0 1 2 3 4 - - - - - - -");
}

TEST_F(ScrollListTest, AFailingHookOrAnInactiveViewNeverLeavesTheListReloading) {
  Prepare();
  list->HandlerSetItemInfo = [](Transform*, int32_t index) {
    if (index == 3) throw CommonLang::InvalidOperationException("bad cell");
  };
  // The exception reaches the caller, but the reloading state must be cleared on the way out. If
  // it stayed set, later scrolls would be ignored for good.
  EXPECT_THROW(list->ReloadData(30, false), CommonLang::InvalidOperationException);
  EXPECT_FALSE(list->IsReloading());
  list->ReloadDataAsync(30, {}, 0);  // the routine fails in its fourth frame, and is logged
  Step(5);
  EXPECT_FALSE(list->IsReloading());

  // No frames run for an inactive view: the reload is done at once.
  list->HandlerSetItemInfo = Recorder();
  // A routine spread over frames would never advance on an inactive view, and the callback would
  // never come.
  view->SetActive(false);
  int calls = 0;
  list->ReloadDataAsync(
      20, [&] { ++calls; }, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(list->IsReloading());
  EXPECT_EQ(list->TailIndex(), 11);
  // All 12 items of the pool were filled in the one call.
  EXPECT_EQ(TakeFilled().size(), 12u);
}

TEST_F(ScrollListTest, ScrollingPastAWholeItemRecyclesOneItemPerLineCrossed) {
  struct ScrollCase {
    float y;
    int32_t head;
    const char* names;
  };
  const ScrollCase cases[] = {
      {100, 0, "0 1 2 3 4 5 6 7 8 9 10 11"},      // exactly one item: nothing moves
      {100.5f, 1, "1 2 3 4 5 6 7 8 9 10 11 12"},  // a little more: one
      {450, 4, "4 5 6 7 8 9 10 11 12 13 14 15"},  // a fling: several in one event
      // the end: the tail stops at the last line
      {9200, 88, "88 89 90 91 92 93 94 95 96 97 98 99"},
      {250, 2, "2 3 4 5 6 7 8 9 10 11 12 13"},  // back up
      {0, 0, "0 1 2 3 4 5 6 7 8 9 10 11"},
  };
  Prepare();
  list->ReloadData(100, false);
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.y);
    filled.clear();
    Content().SetAnchoredPosition({0, c.y});
    // The scroll is handled during the frame, so the head is read only after a step.
    Step();
    EXPECT_EQ(list->HeadIndex(), c.head);
    EXPECT_EQ(list->TailIndex(), c.head + 11);
    EXPECT_EQ(Names(), c.names);
    for (size_t i = 0; i < list->Items().size(); ++i) {
      const RectTransform& shown = *list->Items()[i];
      // An item's place follows from its line alone, not from how it got there, so no error can
      // build up over many recyclings.
      EXPECT_EQ(shown.GetAnchoredPosition().y,
                -100.0f * static_cast<float>(c.head + static_cast<int32_t>(i)));
      // The order among the siblings must follow the order of the lines, also after items have
      // moved from one end to the other.
      EXPECT_EQ(shown.GetSiblingIndex(), static_cast<int32_t>(i));
    }
  }
  // Each move refilled only the item it moved.
  filled.clear();
  Content().SetAnchoredPosition({0, 150});
  Step();
  EXPECT_EQ(TakeFilled(), (std::vector<int32_t>{12}));
  EXPECT_EQ(Content().ChildCount(), 12);
}

TEST_F(ScrollListTest, AsyncJumpTweensThereKeepsItemsInStepAndCallsBackOnce) {
  Prepare();
  int calls = 0;
  // Without data the callback is dropped and not called at once, unlike in ReloadDataAsync. A
  // caller must not wait for it on an empty list.
  list->JumpToIndexAsync(3, 0.5f, [&] { ++calls; });  // no data: nothing, ever
  EXPECT_EQ(list->AutoTweener(), nullptr);
  Step(20);
  EXPECT_EQ(calls, 0);

  list->ReloadData(100, false);
  list->JumpToIndexAsync(50, 0.5f, [&] {
    ++calls;
    // The list has already let go of the finished tween when the callback runs.
    EXPECT_EQ(list->AutoTweener(), nullptr);
  });
  ASSERT_NE(list->AutoTweener(), nullptr);
  // The head is set to the target line at the start of the jump, before the content has moved; the
  // scrolling then corrects it.
  EXPECT_EQ(list->HeadIndex(), 50);
  // One frame short of the end, to show that the callback waits for the full time.
  Step(15);  // the tween moves from the next frame on: 0.5 s is 16 frames
  EXPECT_EQ(calls, 0);
  Step();
  EXPECT_EQ(calls, 1);
  Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(scroll->GetVerticalNormalizedPosition(), 1.0f - 50.0f / 99, kScrollListTolerance);
  // 50 / 99 of the 9200 hidden: y = 4646.5, so line 46 heads the view.
  EXPECT_EQ(list->HeadIndex(), 46);
  EXPECT_EQ(list->Items().front()->GetName(), "46");
  EXPECT_EQ(Content().ChildCount(), 12);
}

TEST(ScrollListTweenTest, EveryMovingOperationAndDestroyKillTheScrollTween) {
  using Operation = std::function<void(ScrollListWorld&)>;
  // Two tweens on the same content would pull against each other, so whatever places the content
  // first kills the running one. DeleteItem does so even for an index that has no item.
  const std::vector<std::pair<const char*, Operation>> moving = {
      {"Set", [](ScrollListWorld& w) { w.list->Set(w.item.Get(), 100, w.Recorder(), 1); }},
      {"ReloadData", [](ScrollListWorld& w) { w.list->ReloadData(100, true); }},
      {"ReloadDataAsync", [](ScrollListWorld& w) { w.list->ReloadDataAsync(100, {}, 0); }},
      {"JumpToIndex", [](ScrollListWorld& w) { w.list->JumpToIndex(5); }},
      {"JumpToIndexAsync", [](ScrollListWorld& w) { w.list->JumpToIndexAsync(5, 0.25f, {}); }},
      {"ToFirst", [](ScrollListWorld& w) { w.list->ToFirst(); }},
      {"ToLast", [](ScrollListWorld& w) { w.list->ToLast(); }},
      {"DeleteItem", [](ScrollListWorld& w) { w.list->DeleteItem(1000); }},
      {"ChangeScrollViewSize", [](ScrollListWorld& w) { w.list->ChangeScrollViewSize(false); }},
      {"destroy", [](ScrollListWorld& w) { w.engine.Destroy(w.list.Get()); }},
  };
  // These only fill items again where they are, so a scroll under way goes on to its end and calls
  // back.
  const std::vector<std::pair<const char*, Operation>> still = {
      {"RefreshView", [](ScrollListWorld& w) { w.list->RefreshView(100); }},
      {"UpdateItem", [](ScrollListWorld& w) { w.list->UpdateItem(3); }},
  };
  // Whether the tween completed, and how often its callback ran.
  const auto run = [](const Operation& operation) {
    // A new world for each operation, so a killed tween or a destroyed list cannot affect the next
    // one.
    ScrollListWorld w;
    w.Prepare();
    w.list->ReloadData(100, false);
    int calls = 0;
    w.list->JumpToIndexAsync(60, 0.5f, [&] { ++calls; });
    // The handle is held here because the list may replace or drop its tween, or be destroyed
    // itself, and the question below is about this one.
    const Platform::Engine::TweenHandle tween = w.list->AutoTweener();
    w.Step(4);
    operation(w);
    // 4 + 20 frames are well past the 16 of the jump, so a tween that was not killed would have
    // completed.
    w.Step(20);
    return std::pair<bool, int>{tween->IsComplete(), calls};
  };
  for (const auto& [name, operation] : moving)
    EXPECT_EQ(run(operation), (std::pair<bool, int>{false, 0})) << name;
  for (const auto& [name, operation] : still)
    EXPECT_EQ(run(operation), (std::pair<bool, int>{true, 1})) << name;
}

TEST_F(ScrollListTest, RefreshAndUpdateRefillItemsWhereTheyStand) {
  Prepare(2);
  list->ReloadData(60, false);
  list->JumpToIndex(10);  // head line 5
  filled.clear();
  // 13 entries in twos are 7 lines, fewer than the 12 items, so the head can only be 0.
  list->RefreshView(13);  // 7 lines: the head clamps to 0, items stay put
  EXPECT_EQ(list->HeadIndex(), 0);
  // The names still come from the layout at head 5. After RefreshView an item's name is not a
  // reliable sign of the line it shows.
  EXPECT_EQ(Names(), "5 6 7 8 9 10 11 - - - - -");  // not renamed
  // Seven lines of two cells make 14 calls, so index 13 is asked for although the data ends at 12.
  EXPECT_EQ(TakeFilled(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

  struct UpdateCase {
    int32_t index;
    std::vector<int32_t> filled;
  };
  for (const UpdateCase& c :
       {UpdateCase{9, {9}}, UpdateCase{-3, {}}, UpdateCase{15, {}}, UpdateCase{24, {}}}) {
    list->UpdateItem(c.index);
    EXPECT_EQ(TakeFilled(), c.filled) << c.index;
  }
}

TEST_F(ScrollListTest, DeletionReordersAndRelaysTheItemsOrHandsThemToTheScript) {
  Prepare();
  list->ReloadData(20, false);
  list->JumpToIndex(2);  // head 2, no frame run: the items stay at lines 2..13
  // A copy of the handles, so the checks below follow the objects themselves and not their names,
  // which a layout assigns anew.
  const std::vector<Handle<RectTransform>> before = list->Items();
  list->DeleteItem(1);   // above the head
  list->DeleteItem(14);  // below the last item
  EXPECT_EQ(list->Items(), before);

  // The position is the line less the head: 5 - 2 = 3.
  list->DeleteItem(5);  // position 3 goes last, all are laid out again
  EXPECT_EQ(list->Items().back(), before[3]);
  EXPECT_EQ(Names(), "2 3 4 5 6 7 8 9 10 11 12 13");
  EXPECT_EQ(before[3]->GetAnchoredPosition().y, -1300);
  EXPECT_EQ(before[3]->GetSiblingIndex(), 11);
  // Deleting reorders items only. The data count is not reduced, so the caller has to reload with
  // the new count to make the list shorter.
  EXPECT_EQ(list->DataCount(), 20);

  // With the hook the script plays the deletion and ends it.
  std::vector<std::pair<Transform*, int32_t>> handed;
  // While this hook is set DeleteItem only hands over the item and its position, 4 - 2 = 2 below.
  // The order stays until OnAsyncDeleteItemCallback is called, so a script that never calls it
  // leaves the deletion unfinished.
  list->HandlerDeleteItemAsync = [&](Transform* t, int32_t position) {
    handed.emplace_back(t, position);
  };
  const std::vector<Handle<RectTransform>> shown = list->Items();
  list->DeleteItem(4);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], (std::pair<Transform*, int32_t>{shown[2].Get(), 2}));
  EXPECT_EQ(list->Items(), shown);
  // For the frames of the animation: the items after position 2 are shown 40 towards the gap, the
  // others stay.
  list->OnDeleteAnimationPlayingCallback(2, 40);
  for (size_t i = 0; i < shown.size(); ++i) {
    const float y = -100.0f * static_cast<float>(i + 2) + (i > 2 ? 40.0f : 0.0f);
    EXPECT_EQ(shown[i]->GetAnchoredPosition().y, y) << i;
  }
  // Positions run from 0 to 11, so both calls are outside and must change nothing.
  list->OnAsyncDeleteItemCallback(12);  // no such item
  list->OnAsyncDeleteItemCallback(-1);
  EXPECT_EQ(list->Items(), shown);
  list->OnAsyncDeleteItemCallback(2);
  EXPECT_EQ(list->Items().back(), shown[2]);
  EXPECT_EQ(Names(), "2 3 4 5 6 7 8 9 10 11 12 13");
  EXPECT_EQ(shown[3]->GetAnchoredPosition().y, -400);  // slid items are back in place
}

TEST_F(ScrollListTest, AHorizontalListLaysOutSidewaysAndIsHeldAtItsStartWhenMoved) {
  Prepare(1, true);
  list->Padding.left = 10;
  list->ReloadData(10, false);
  EXPECT_EQ(list->ScrollForce(), ScrollList::ScrollForce_Horizontal);
  // The pool follows the width in this direction: 200 ÷ 100 + 4.
  EXPECT_EQ(list->MaxViewItemCount(), 6);  // 200 wide
  EXPECT_EQ(Names(), "0 1 2 3 4 5");
  // Left padding of 10 plus two items of 100. Sideways the positions grow as positive x.
  EXPECT_EQ(list->Items()[2]->GetAnchoredPosition(), (Vector2{210, 0}));
  EXPECT_EQ(list->Items()[2]->GetSceneObject().GetComponent<LayoutElement>()->PreferredWidth(),
            100);
  // Ten items of 100 plus the left padding.
  EXPECT_EQ(Content().GetRect().width, 1010);
  EXPECT_TRUE(scroll->IsHorizontal());
  // Right after the reload the normalized position is 1, the value that stands for the start of a
  // vertical list.
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 1, kScrollListTolerance);  // its start

  Step();  // the move to the start is heard, and undone
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 0, kScrollListTolerance);
  EXPECT_EQ(Content().GetAnchoredPosition().x, 0);
  // A scroll by more than four items must be undone in the next frame, with neither the head nor
  // the items changed.
  Content().SetAnchoredPosition({-450, 0});
  Step();
  EXPECT_EQ(Content().GetAnchoredPosition().x, 0);
  EXPECT_EQ(list->HeadIndex(), 0);
  EXPECT_EQ(Names(), "0 1 2 3 4 5");
}

// Reads in binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, not an error at this point.
std::string ScrollListFixture(const std::string& name) {
  std::ifstream in(std::string(TOLVANE_TESTDATA) + "/game_utils/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ScrollListTest, ATemplateListUsesItsContentPaddingAndSpacing) {
  const auto description =
      Platform::Engine::ParseObjectTemplate(ScrollListFixture("scroll_list.json"));
  const Handle<SceneObject> built = Platform::Engine::BuildObject(engine, description);
  // The fixture's own view is not used here. Pointing `list` and `scroll` at the built object lets
  // Content() and Recorder() work on it.
  list = built->GetComponent<ScrollList>();
  scroll = built->GetComponent<ScrollRect>();
  ASSERT_TRUE(list);
  const Handle<Transform> viewport = built->GetTransform().Find("Viewport");
  ASSERT_TRUE(viewport);
  EXPECT_EQ(list->ScrollView()->GetContent(), viewport->Find("Content").Get());
  // The template brings its own content, so the list must not have made a "Container".
  EXPECT_FALSE(built->GetTransform().Find("Container"));
  EXPECT_EQ(list->ScrollForce(), ScrollList::ScrollForce_Vertical);

  const Handle<Transform> cell = built->GetTransform().Find("Cell");
  list->Set(&cell->GetSceneObject(), 90, Recorder(), 1);
  EXPECT_EQ(list->MaxViewItemCount(), 8);  // 500 ÷ (90 + 2 × 10) + 4
  list->ReloadData(20, false);
  // In the layout the spacing counts once per line: 20 × (90 + 10) + 30 for the top. The pool size
  // above counts it twice, so the two numbers come from different steps.
  EXPECT_EQ(Content().GetRect().height, 2030);
  EXPECT_EQ(list->Items()[3]->GetAnchoredPosition(), (Vector2{12, -330}));
  EXPECT_TRUE(list->Items()[3]->GetSceneObject().ActiveSelf());
  EXPECT_EQ(list->Items()[3]->GetSceneObject().GetComponent<LayoutElement>()->PreferredHeight(),
            90);

  // A copy takes the settings, not the items.
  const Handle<SceneObject> copy = engine.Instantiate(*built);
  const Handle<ScrollList> copied = copy->GetComponent<ScrollList>();
  EXPECT_EQ(copied->Spacing, 10);
  EXPECT_EQ(copied->Padding.top, 30);
  // The copy therefore needs its own Set and reload before it shows anything.
  EXPECT_TRUE(copied->Items().empty());
}

TEST(ScrollListScriptTest, AScriptCreatesFillsAndDrivesAList) {
  Platform::Engine::Runtime engine;
  GameUtils::RegisterGameUtilsComponents(engine.Registry());
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterScrollListLuaTypes(registry);
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // Comes after both groups of types are in the registry and before the first chunk uses them.
  registry.RegisterAll(state.State());
  const auto view = engine.CreateUIObject("View");
  ScrollListRect(view).SetSizeDelta({200, 800});
  // The direction is fixed before the script adds the list, which reads it at creation.
  view->AddComponent<ScrollRect>()->SetHorizontal(false);
  const auto cell = engine.CreateUIObject("Cell");
  const auto globals = state.Globals();
  for (const auto& global : {std::pair{"view", view}, std::pair{"cell", cell}}) {
    const Handle<SceneObject>& object = global.second;
    state.SetField(globals, global.first, [&](lua_State* L) {
      Platform::Lua::Marshal<Handle<SceneObject>>::Push(L, object);
    });
  }

  // Takes the first result only, so a chunk passed here has to return a value.
  const auto eval = [&](const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "scroll").at(0));
  };
  // Set is given no hook and the script assigns one afterwards, which is early enough because
  // cells are filled only by the reload. Five entries in twos make three lines, and the last one
  // asks for index 5, past the data.
  EXPECT_EQ(eval("List = UnChangeSizeInfinityScroll.Add(view)\n"
                 "Filled = {}\n"
                 "List:Set(cell, 100, nil, 2)\n"
                 "List.HandlerSetItemInfo = function(item, index)\n"
                 "  Filled[#Filled + 1] = item.gameObject.name .. ':' .. index\n"
                 "end\n"
                 "List:ReloadData(5, false)\n"
                 "return table.concat(Filled, ' ')"),
            "0:0 0:1 1:2 1:3 2:4 2:5");
  // Three lines of 100 fit into 800, so no scrolling is needed. The direction constant is also
  // readable from the type and equals the list's own value.
  EXPECT_EQ(eval("return UnChangeSizeInfinityScroll.Get(view).DataCount .. ' ' .. List.ScrollForce "
                 ".. ' ' .. "
                 "tostring(List.NeedEnableScroll) .. ' ' .. "
                 "UnChangeSizeInfinityScroll.ScrollForce_Vertical"),
            "5 1 false 1");

  // The script plays a deletion and ends it; the list then lays out again.
  EXPECT_EQ(eval("Filled = {}\n"
                 "List.HandlerDeleteItemAsync = function(item, position)\n"
                 "  Handed = item.gameObject.name .. '@' .. position\n"
                 "  List:OnAsyncDeleteItemCallback(position)\n"
                 "end\n"
                 "List:DeleteItem(1)\n"
                 "return Handed .. ' ' .. table.concat(Filled, ' ')"),
            "1@1 0:0 0:1 1:2 1:3 2:4 2:5");

  // The hook type turns a script function into the native hook.
  auto fn =
      state.DoString("Seen = ''; return function(item, index) Seen = Seen .. index end", "scroll");
  const Handle<ScrollList> list = view->GetComponent<ScrollList>();
  // Replaces the hook the script assigned earlier, so only the new function sees the cells of the
  // next reload.
  list->HandlerSetItemInfo = registry.MakeHook<ScrollList::SetItemInfoHandler>(
      "UnChangeSizeInfinityScroll::SetItemInfoHandler", fn.at(0));
  // Two entries form a single line, which is laid out inside the call, so the result can be read
  // without running a frame.
  list->ReloadDataAsync(2, {}, ScrollList::JumpToFirst);
  EXPECT_EQ(eval("return Seen"), "01");
  EXPECT_TRUE(registry.HasHook("UnChangeSizeInfinityScroll::DeleteItemAsyncHandler"));
}

}  // namespace
