// One scroll step of a 1,000-entry vertical list, 200 × 800 view, items
// 100 high (12 item objects): the content moves by one item and the
// engine runs a frame.
//
// BM_RecyclingListScrollStep: UnChangeSizeInfinityScroll hears the move
// in the frame and moves one item from one end to the other, refilling it.
// BM_RecreatingListScrollStep: the yardstick without recycling: every
// step destroys the 12 shown items and makes 12 new ones from the
// template, placed and filled as the list fills its own.
//
// Both sides run the same fill hook (it counts cells) and the same frame;
// the content walks down to the end of the list and back, so every step
// crosses exactly one line.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/lang/numeric.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/un_change_size_infinity_scroll.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::LayoutElement;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::ScrollRect;
using Platform::Engine::Transform;

constexpr int32_t kRecyclingBenchEntries = 1000;
constexpr float kRecyclingBenchItem = 100;
constexpr float kRecyclingBenchFrame = 1.0f / 32;
constexpr int32_t kRecyclingBenchShown = 12;  // 800 ÷ 100 + 4

RectTransform& RecyclingBenchRect(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// The scroll view, its content and the item template.
struct RecyclingBenchWorld {
  RecyclingBenchWorld() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    RecyclingBenchRect(view).SetSizeDelta({200, 800});
    RecyclingBenchRect(item).SetSizeDelta({180, kRecyclingBenchItem});
    item->AddComponent<LayoutElement>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
  }
  // The next content position: one item further, turning at either end.
  float NextY() {
    const float end = kRecyclingBenchItem * static_cast<float>(kRecyclingBenchEntries) - 800;
    if (y + direction * kRecyclingBenchItem > end || y + direction * kRecyclingBenchItem < 0)
      direction = -direction;
    y += direction * kRecyclingBenchItem;
    return y;
  }

  Platform::Engine::Runtime engine;
  Handle<SceneObject> view = engine.CreateUIObject("View");
  Handle<SceneObject> item = engine.CreateUIObject("Item");
  Handle<ScrollRect> scroll;
  int64_t cells = 0;
  float y = 0;
  float direction = 1;
};

void BM_RecyclingListScrollStep(benchmark::State& state) {
  RecyclingBenchWorld w;
  const Handle<UnChangeSizeInfinityScroll> list =
      w.view->AddComponent<UnChangeSizeInfinityScroll>();
  const UnChangeSizeInfinityScroll::SetItemInfoHandler countCells = [&w](Transform*, int32_t) {
    ++w.cells;
  };
  list->Set(w.item.Get(), kRecyclingBenchItem, countCells, 1);
  list->ReloadData(kRecyclingBenchEntries, false);
  RectTransform& content = *w.scroll->GetContent();
  w.engine.Step(kRecyclingBenchFrame);
  for (auto _ : state) {
    content.SetAnchoredPosition({0, w.NextY()});
    w.engine.Step(kRecyclingBenchFrame);
  }
  if (list->Items().size() != static_cast<size_t>(kRecyclingBenchShown))
    state.SkipWithError("the list made more items than it shows");
  state.counters["cells_per_step"] =
      benchmark::Counter(static_cast<double>(w.cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecyclingListScrollStep);

void BM_RecreatingListScrollStep(benchmark::State& state) {
  RecyclingBenchWorld w;
  const Handle<SceneObject> container =
      w.engine.CreateUIObject("Container", &w.view->GetTransform());
  RectTransform& content = RecyclingBenchRect(container);
  content.SetAnchorMin({0.5f, 1});
  content.SetAnchorMax({0.5f, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, kRecyclingBenchItem * kRecyclingBenchEntries});
  content.SetAnchoredPosition({0, 0});
  w.scroll->SetContent(&content);
  std::vector<Handle<SceneObject>> shown;
  const auto fill = [&](int32_t head) {
    for (int32_t i = 0; i < kRecyclingBenchShown; ++i) {
      const int32_t line = head + i;
      const Handle<SceneObject> made = w.engine.Instantiate(*w.item, &content);
      RectTransform& rect = RecyclingBenchRect(made);
      rect.SetAnchorMin({0.5f, 1});
      rect.SetAnchorMax({0.5f, 1});
      rect.SetPivot({0.5f, 1});
      made->SetName(std::to_string(line));
      rect.SetAnchoredPosition({0, -kRecyclingBenchItem * static_cast<float>(line)});
      made->GetComponent<LayoutElement>()->SetPreferredHeight(kRecyclingBenchItem);
      rect.SetLocalScale({1, 1, 1});
      ++w.cells;  // the fill hook
      shown.push_back(made);
    }
  };
  fill(0);
  w.engine.Step(kRecyclingBenchFrame);
  for (auto _ : state) {
    const float y = w.NextY();
    content.SetAnchoredPosition({0, y});
    for (const Handle<SceneObject>& old : shown) w.engine.Destroy(old.Get());
    shown.clear();
    const int32_t head = CommonLang::SaturateCast<int32_t>(y / kRecyclingBenchItem);
    fill(head < kRecyclingBenchEntries - kRecyclingBenchShown
             ? head
             : kRecyclingBenchEntries - kRecyclingBenchShown);
    w.engine.Step(kRecyclingBenchFrame);
  }
  state.counters["cells_per_step"] =
      benchmark::Counter(static_cast<double>(w.cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecreatingListScrollStep);

}  // namespace

BENCHMARK_MAIN();
