// The list adapters on a real scroll list and a stepped clock: cells of a
// grid (count, sizes, slot elements past the end), child slots cloned to
// the row width, the collection's edits, the script data source, the
// entry animation's finish on its longest part and the slide that follows
// a removal.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/tween.h"
#include "platform/lua/scroller_lua_types.h"
#include "platform/scroller/scroller.h"
#include "tolvane_paths.h"
#include "ui/testing/ui_fixture_world.h"
#include "ui/tests/support/ui_script_state.h"
#include "ui/widgets/ravel_scroller_delegate.h"
#include "ui/widgets/ravel_scroller_helper.h"
#include "ui/widgets/ravel_scroller_lua_delegate.h"
#include "ui/widgets/ravel_scroller_lua_types.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Scroller::Scroller;
using Platform::Scroller::ScrollerCellView;

// 1/32 is exact in binary floating point, so repeated steps add up without rounding. Ten of them
// make 0.3125 s, longer than the 0.1 to 0.25 s animations below.
constexpr float kListsFrame = 1.0f / 32;

// One slot of a grid row.
class ListsTestSlot : public Platform::Engine::Behaviour {};

RectTransform& ListsRect(SceneObject& o) {
  return dynamic_cast<RectTransform&>(o.GetTransform());
}

// A vertical scroll list with an inactive row template, built afresh for each test. The tests put
// their own delegate on the scroller, reload it and then look at the cells it shows. The runtime
// is declared first so that it is destroyed last, after the handles to its objects.
class ListWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = runtime.Registry();
    Platform::Scroller::RegisterScrollerComponents(registry);
    GameUtils::RegisterGameUtilsComponents(registry);
    RegisterLuaScriptComponents(registry);
    RegisterUiListComponents(registry);
    registry.Register<ListsTestSlot, Platform::Engine::Behaviour>("ListsTestSlot", "ListsTestSlot");
    list = runtime.CreateUIObject("List");
    // The height of 250 decides how many cells are live: with rows of 100 the third is cut at 200
    // to 250 but still shown, so the counts below expect three.
    ListsRect(*list).SetSizeDelta({600, 250});
    auto content = runtime.CreateUIObject("Content", &list->GetTransform());
    auto view = list->AddComponent<Platform::Engine::ScrollRect>();
    view->SetContent(&ListsRect(*content));
    view->SetHorizontal(false);
    scroller = list->AddComponent<Scroller>();
    row = runtime.CreateUIObject("Row");
    row->AddComponent<ScrollerCellView>();
    for (int i = 0; i < 3; ++i)
      runtime.CreateUIObject("Slot", &row->GetTransform())->AddComponent<ListsTestSlot>();
    // The row is only a source for cells, so it is kept inactive and its own three slots don't
    // show in the scene.
    row->SetActive(false);
  }

  Platform::Engine::Runtime runtime;
  Handle<SceneObject> list;
  Handle<Scroller> scroller;
  Handle<SceneObject> row;
};

TEST_F(ListWorld, AGridRowShowsItsElementsAndNullsPastTheEnd) {
  RavelScrollerDelegate<ListsTestSlot, int> grid;
  grid.ElementPreCell = 3;
  grid.CellPrefab = row->GetComponent<ScrollerCellView>();
  // The size depends on the element, so the result tells which element was asked for: 102 below
  // can only come from element 2.
  grid.CellSize = [](const int& e) { return 100 + e; };
  std::vector<int> last;
  grid.OnElementUpdate = [&](ListsTestSlot* slot, const int* e, ScrollerCellView* v) {
    EXPECT_NE(slot, nullptr);
    EXPECT_NE(v, nullptr);
    // A null element is noted as -1, a value that the collection doesn't hold.
    last.push_back(e != nullptr ? *e : -1);
  };
  grid.SetElements(
      std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Ten elements at three to a row need four rows, the last one only partly filled.
  EXPECT_EQ(grid.GetNumberOfCells(*scroller), 4);
  EXPECT_EQ(grid.GetCellViewSize(*scroller, 2), 102);  // the element at the cell's own index
  EXPECT_EQ(grid.GetItemCount(), 10);

  scroller->Delegate = &grid;
  scroller->ReloadData();
  // The reload has already filled the shown cells. Clearing here leaves only what the direct
  // UpdateCellView call reports.
  last.clear();
  // The cell at index 1 is just borrowed as a live view with three slots. The call below fills it
  // as row 3, whose elements would be 9, 10 and 11. Only 9 exists, so the other two slots are
  // still visited, with null.
  ScrollerCellView* third = scroller->GetCellViewAtDataIndex(1);
  ASSERT_NE(third, nullptr);
  grid.UpdateCellView(*third, 3);
  EXPECT_EQ(last, (std::vector<int>{9, -1, -1}));

  // The owner's edits reach the count at once, the element count later.
  grid.Elements()->push_back(10);
  EXPECT_EQ(grid.GetNumberOfCells(*scroller), 4);
  // Eleven elements still fit in four rows. The thirteenth opens a fifth, which shows that the
  // cell count is worked out from the shared vector at each call, while GetItemCount stays at the
  // 10 it had when the collection was set.
  grid.Elements()->push_back(11);
  grid.Elements()->push_back(12);
  EXPECT_EQ(grid.GetNumberOfCells(*scroller), 5);
  EXPECT_EQ(grid.GetItemCount(), 10);

  grid.SetElements(nullptr);
  EXPECT_EQ(grid.GetNumberOfCells(*scroller), 0);
  EXPECT_EQ(grid.GetItemCount(), 0);
  grid.AddItem(1);  // nothing to add to
  EXPECT_EQ(grid.GetItemCount(), 0);
  // The scroller holds a plain pointer to a local delegate that is gone before the fixture's
  // runtime, so the pointer is cleared before the test returns.
  scroller->Delegate = nullptr;
}

TEST_F(ListWorld, AddAndRemoveKeepToTheCollection) {
  RavelScrollerDelegate<ListsTestSlot, int> data;
  data.SetElements(std::make_shared<std::vector<int>>(std::vector<int>{5, 6, 7}));
  // The two indices just outside the valid range 0 to 2. Both have to leave the collection as it
  // was.
  for (int bad : {-1, 3}) {
    data.RemoveItem(bad);
    EXPECT_EQ(*data.Elements(), (std::vector<int>{5, 6, 7})) << bad;
  }
  // Removing index 1 turns {5, 6, 7} into {5, 7}, and the added 8 goes to the end.
  data.RemoveItem(1);
  data.AddItem(8);
  EXPECT_EQ(*data.Elements(), (std::vector<int>{5, 7, 8}));
  EXPECT_EQ(data.GetItemCount(), 3);
  std::vector<int> removed;
  data.OnRemoveCell = [&](ScrollerCellView*, int32_t i) { removed.push_back(i); };
  // The removal callback gets the index as given, even with a null view and an index past the
  // three elements.
  data.RemoveCellView(nullptr, 4);
  EXPECT_EQ(removed, (std::vector<int>{4}));
}

TEST_F(ListWorld, CheckAndCloneChildGivesExactlyTheActiveSlots) {
  // The slots a cell starts with, the number asked for, and then the children and active children
  // it should end with.
  struct Case {
    int children;
    int count;
    int total;
    int active;
  };
  // One slot is cloned up to three. Four slots asked for two keep all four children, with the
  // surplus switched off and not destroyed. An empty cell has nothing to clone from and stays
  // empty.
  for (const Case& c : {Case{1, 3, 3, 3}, Case{4, 2, 4, 2}, Case{0, 2, 0, 0}}) {
    // The trace number packs both inputs: 42 means four children and a count of two.
    SCOPED_TRACE(c.children * 10 + c.count);
    auto parent = runtime.CreateUIObject("Cell");
    for (int i = 0; i < c.children; ++i) runtime.CreateUIObject("Slot", &parent->GetTransform());
    RavelScrollerDelegate<ListsTestSlot, int>::checkAndCloneChild(&parent->GetTransform(), c.count);
    int active = 0;
    for (int i = 0; i < parent->GetTransform().ChildCount(); ++i)
      active += parent->GetTransform().GetChild(i)->GetSceneObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(parent->GetTransform().ChildCount(), c.total);
    EXPECT_EQ(active, c.active);
  }
  RavelScrollerLuaDelegate::checkAndCloneChild(nullptr, 3);  // no parent: nothing
}

TEST_F(ListWorld, ClonedRowsAndPreCreatedViewsServeTheList) {
  RavelScrollerDelegate<ListsTestSlot, int> grid;
  // Five elements to a row of only three slots, so cloning has to supply the other two. Twelve
  // elements make three rows, 300 high, and all three reach into the 250 high view.
  grid.ElementPreCell = 5;
  grid.IsCloneChild = true;
  grid.CellPrefab = row->GetComponent<ScrollerCellView>();
  grid.CellSize = [](const int&) { return 100; };
  int updates = 0;
  grid.OnElementUpdate = [&](ListsTestSlot*, const int*, ScrollerCellView*) { ++updates; };
  grid.SetElements(std::make_shared<std::vector<int>>(std::vector<int>(12, 1)));
  scroller->Delegate = &grid;
  EXPECT_EQ(scroller->PreCreateCellViews(*row, 2), 2);
  // Taken after the two views are made ahead, so the difference after the reload counts only the
  // views that the reload had to make itself.
  const int made = scroller->CellViewsMade();
  scroller->ReloadData();
  EXPECT_EQ(scroller->CellViewsMade(), made + 1);  // three rows shown, two were ready
  ScrollerCellView* first = scroller->GetCellViewAtDataIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform().GetLocalPosition().x, 0);
  // Slots cloned to five; all five filled for each of the three rows.
  EXPECT_EQ(first->GetTransform().ChildCount(), 5);
  // Three rows of five slots give 15 updates. The last row has only two elements, yet its three
  // empty slots are updated too.
  EXPECT_EQ(updates, 15);
  // A refresh runs the update again for the same three rows, which adds another 15.
  scroller->RefreshActiveCellViewsData();
  EXPECT_EQ(updates, 30);
  scroller->Delegate = nullptr;
}

TEST_F(ListWorld, TheEntryFinishRidesOnTheLongestAnimation) {
  // Killing one part without completing shows whether the callback was on it.
  struct Case {
    float fade;
    float scale;
    bool killFade;
    bool finishes;
  };
  // With equal times the finish sits on the fade: killing the scale still lets it run, killing the
  // fade loses it. With a scale of 0.2 s against a fade of 0.1 s it sits on the scale, and the
  // outcomes swap.
  for (const Case& c : {Case{0.1f, 0.1f, false, true}, Case{0.1f, 0.1f, true, false},
                        Case{0.1f, 0.2f, true, true}, Case{0.1f, 0.2f, false, false}}) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.killFade ? " kill fade" : " kill scale"));
    auto entry = runtime.CreateUIObject("Entry");
    auto item = entry->AddComponent<RavelScrollerHelper_Item>();
    item->fadeTime = c.fade;
    item->scaleTime = c.scale;
    bool started = false;
    bool finished = false;
    // The start callback runs inside StartAni, before any frame, and the canvas group is there by
    // the time the call returns.
    item->StartAni([&] { started = true; }, [&] { finished = true; }, 0, 100);
    EXPECT_TRUE(started);
    ASSERT_TRUE(item->canvasGroup);
    EXPECT_EQ(item->canvasGroup->GetAlpha(), 1);
    // The fade tween is bound to the canvas group and the scale tween to the transform, so each
    // can be killed without touching the other.
    if (c.killFade)
      Platform::Engine::Tweens::Kill(*item->canvasGroup);
    else
      Platform::Engine::Tweens::Kill(entry->GetTransform());
    for (int i = 0; i < 10; ++i) runtime.Step(kListsFrame);
    EXPECT_EQ(finished, c.finishes);
  }
  auto still = runtime.CreateUIObject("Still")->AddComponent<RavelScrollerHelper_Item>();
  // With fade and scale both off there is no animation to carry the finish, so the callback
  // doesn't run at all. A caller can't count on it to continue its work in that setup.
  still->useAlpha = still->useScale = false;
  bool finished = false;
  still->StartAni(
      nullptr, [&] { finished = true; }, 0, 0);
  for (int i = 0; i < 10; ++i) runtime.Step(kListsFrame);
  EXPECT_FALSE(finished);
}

TEST_F(ListWorld, TheRowTemplateCarriesItsEntryAnimation) {
  const std::string json = UiTesting::ReadFixture(std::filesystem::path(TOLVANE_TESTDATA) /
                                                  "ui/widgets/lists/ListRow.json");
  // A missing or empty fixture file stops the test here instead of failing later in the parser.
  ASSERT_FALSE(json.empty());
  Handle<SceneObject> made =
      Platform::Engine::BuildObject(runtime, Platform::Engine::ParseObjectTemplate(json));
  auto item = made->GetComponentInChildren<RavelScrollerHelper_Item>();
  ASSERT_TRUE(item);
  EXPECT_EQ(item->scaleTime, 0.2f);
  bool finished = false;
  item->StartAni(
      nullptr, [&] { finished = true; }, 0, 100);
  Platform::Engine::Tweens::Kill(*item->canvasGroup);  // the scale, the longer, carries the finish
  for (int i = 0; i < 10; ++i) runtime.Step(kListsFrame);
  EXPECT_TRUE(finished);
  // The scale was left running, so after 0.3125 s it is past its 0.2 s and stands at its end
  // value.
  EXPECT_EQ(item->GetTransform().GetLocalScale().x, 0.5f);
}

TEST_F(ListWorld, TheSizeChangeCollapsesThenRestoresTheBaseHeight) {
  auto entry = runtime.CreateUIObject("Entry");
  auto layout = entry->AddComponent<Platform::Engine::LayoutElement>();
  layout->SetMinWidth(300);
  layout->SetMinHeight(120);
  auto item = entry->AddComponent<RavelScrollerHelper_Item>();
  // Only the size part is on, so the finish callback has to ride on it.
  item->useAlpha = item->useScale = false;
  // Vertical picks the height as the animated side. The width of 300 has to come through
  // unchanged.
  item->useSize = item->Vertical = true;
  // A quarter second is eight frames, so the single step below lands in the middle of the
  // animation and the ten after it run past the end.
  item->sizeTime = 0.25f;
  item->fadeEndVerticalSize = 20;
  float heightAtFinish = -1;
  item->StartAni(
      nullptr, [&] { heightAtFinish = layout->MinHeight(); }, 0, 90);
  runtime.Step(kListsFrame);
  EXPECT_EQ(layout->PreferredHeight(), layout->MinHeight());
  EXPECT_LT(layout->MinHeight(), 120);
  EXPECT_EQ(layout->MinWidth(), 300);
  for (int i = 0; i < 10; ++i) runtime.Step(kListsFrame);
  // The order matters to callers: the finish callback still sees the collapsed height of 20, and
  // the height is restored only after it. The restored value is the 90 passed as the last
  // argument, not the 120 the layout had before.
  EXPECT_EQ(heightAtFinish, 20);
  EXPECT_EQ(layout->MinHeight(), 90);
  EXPECT_EQ(layout->PreferredHeight(), 90);
}

TEST_F(ListWorld, TheSlideMovesShownCellsAndOnlyTheNewestFinishRuns) {
  auto helper = list->AddComponent<RavelScrollerHelper>();
  helper->height = 100;
  helper->notmalHeight = 250;
  helper->ApplyParams(nlohmann::json::object());  // takes the sizes again, as a template would
  RavelScrollerDelegate<ListsTestSlot, int> data;
  data.CellPrefab = row->GetComponent<ScrollerCellView>();
  data.CellSize = [](const int&) { return 100; };
  data.SetElements(std::make_shared<std::vector<int>>(std::vector<int>(6, 0)));
  scroller->Delegate = &data;
  scroller->ReloadData();
  // Positions before the slide, to compare with after it. Cell 1 is where the slide starts, and
  // cell 0 lies before it and must not move.
  const float y1 =
      ListsRect(scroller->GetCellViewAtDataIndex(1)->GetSceneObject()).GetAnchoredPosition().y;
  const float y0 =
      ListsRect(scroller->GetCellViewAtDataIndex(0)->GetSceneObject()).GetAnchoredPosition().y;

  std::vector<std::string> finished;
  helper->StartAni(1, 6, [&] { finished.push_back("first"); });
  // The list is stretched far beyond its normal 250 as soon as the slide starts.
  EXPECT_EQ(ListsRect(*list).GetSizeDelta().y, 2600);
  runtime.Step(kListsFrame);
  // Started one frame into the first slide, this one replaces it. The first finish callback is
  // dropped, not run early or late.
  helper->StartAni(1, 6, [&] { finished.push_back("second"); });
  for (int i = 0; i < 8; ++i) runtime.Step(kListsFrame);
  EXPECT_EQ(finished, (std::vector<std::string>{"second"}));
  EXPECT_EQ(
      ListsRect(scroller->GetCellViewAtDataIndex(0)->GetSceneObject()).GetAnchoredPosition().y, y0);
  EXPECT_GT(
      ListsRect(scroller->GetCellViewAtDataIndex(1)->GetSceneObject()).GetAnchoredPosition().y,
      y1 + 110);
  // The end of the slide doesn't undo the stretch. The list keeps its changed size until the user
  // drags.
  EXPECT_TRUE(helper->sizeChanged);

  // The start of a drag puts the normal size back at once, without a frame in between.
  scroller->BeginDrag({0, 0});
  EXPECT_FALSE(helper->sizeChanged);
  EXPECT_EQ(ListsRect(*list).GetSizeDelta(), (Platform::Engine::Vector2{600, 250}));
  scroller->EndDrag({0, 0});
  scroller->Delegate = nullptr;
  // The helper listens to the scroller's drag start. Once it is destroyed and a frame has passed,
  // its listener must be gone, or a later drag would call into a dead component.
  runtime.Destroy(helper.Get());
  runtime.Step(kListsFrame);
  EXPECT_EQ(scroller->OnDragStart().ListenerCount(), 0);
}

}  // namespace

namespace {

// The engine's, the scroll list's and the list adapters' script types.
struct ListsScriptState {
  // The four register calls only fill the registry. RegisterAll then puts the collected types into
  // the Lua state, so it has to come last.
  ListsScriptState() {
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    Platform::Lua::RegisterScrollerLuaTypes(registry);
    RegisterUiListLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  template <class T>
  void Set(const char* name, const T& value) {
    state.SetField(state.Globals(), name,
                   [&](lua_State* L) { Platform::Lua::Marshal<T>::Push(L, value); });
  }
  // Gives the first result of the chunk as text, so a chunk has to return at least one value.
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "lists").at(0));
  }
  // Declared before the state, so the registry outlives it on destruction.
  Platform::Lua::LuaTypeRegistry registry;
  // The loader finds no module, so a chunk can use only the registered types, the standard names
  // and what Set has put into the globals.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST_F(ListWorld, ScriptsDriveTheirOwnListThroughTheScriptDelegate) {
  auto scriptRow = runtime.CreateUIObject("ScriptRow");
  scriptRow->AddComponent<ScrollerCellView>();
  // Two slots against the three elements per cell set below: the third element of a row has no
  // slot, so a row reports at most two updates.
  for (int i = 0; i < 2; ++i)
    runtime.CreateUIObject("Slot", &scriptRow->GetTransform())->AddComponent<LuaScript>();
  scriptRow->SetActive(false);

  ListsScriptState lua;
  EXPECT_TRUE(lua.registry.HasHook("RavelScrollerLuaDelegate::DelegateCellSize"));
  EXPECT_TRUE(lua.registry.HasHook("RavelScrollerLuaDelegate::DelegateOnElementUpdate"));
  EXPECT_TRUE(lua.registry.HasHook("RavelScrollerLuaDelegate::DelegateOnElementRemove"));
  lua.Set("list", scroller);
  lua.Set("row", scriptRow->GetComponent<ScrollerCellView>());
  // Before Elements is set the count is 0; ten items at three to a row give 4. Adding n = 10 and
  // removing index 0 leaves n = 1 to 10 in the script's own table, so #items is 10 and items[1].n
  // is 1. Indices -1 and 10 are out of range and ignored. Row 3 starts at index 9, which now holds
  // n = 10, and its second slot gets nil, hence "10,-1". The two RemoveCellView calls raise one
  // removal between them.
  EXPECT_EQ(lua.Eval(R"(
    local d = RavelScrollerLuaDelegate.create()
    local none = d:GetNumberOfCells(list)
    local items = {}
    for i = 1, 10 do items[i] = {n = i - 1} end
    d.Elements = items
    d.ElementPreCell = 3
    d.CellPrefab = row
    d.CellSize = function(e) return 100 + e.n end
    local got = {}
    d.OnElementUpdate = function(script, e, view) got[#got + 1] = e and e.n or -1 end
    local removed = 0
    d.OnElementRemove = function(script, view) removed = removed + 1 end
    local cells = d:GetNumberOfCells(list)
    local size = d:GetCellViewSize(list, 2)
    d:AddItem({n = 10})
    d:RemoveItem(0)
    d:RemoveItem(-1)
    d:RemoveItem(10)
    local view = d:GetCellView(list, 3, 0)
    d:RemoveCellView(view, 1)
    d:RemoveCellView(view, 5)
    return table.concat({none, cells, math.floor(size), d:GetItemCount(), #items, items[1].n,
                         table.concat(got, ","), removed}, " ")
  )"),
            "0 4 102 10 10 1 10,-1 1");
}

}  // namespace
