// One scroll step of a 1,000-entry vertical list, 200 × 800 view, items
// 100 high (12 item objects): the content moves by one item and the
// engine runs a frame.
//
// BM_RecyclingListScrollStep: UnChangeSizeInfinityScroll hears the move
// in the frame and moves one item from one end to the other, refilling it.
// BM_RecreatingListScrollStep: the yardstick without recycling: every
// step destroys the 12 shown items and makes 12 new ones from the
// template, placed and filled as the list fills its own.
// BM_RecyclingListStepRatio: both in turn within each iteration, in one
// engine, printing `step_ratio` (recycling time / re-creating time).
//
// Both sides run the same fill hook (it counts cells, `cells_per_step`)
// and a whole engine frame; the content walks down to the end of the list
// and back, one item a step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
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
using Platform::Engine::Runtime;
using Platform::Engine::SceneObject;
using Platform::Engine::ScrollRect;
using Platform::Engine::Transform;
using RecyclingBenchClock = std::chrono::steady_clock;

constexpr int32_t kRecyclingBenchEntries = 1000;
constexpr float kRecyclingBenchItem = 100;
constexpr float kRecyclingBenchView = 800;
constexpr float kRecyclingBenchFrame = 1.0f / 32;
constexpr int32_t kRecyclingBenchShown = 12;  // 800 ÷ 100 + 4

RectTransform& RecyclingBenchRect(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// A vertical scroll view with the item template, and the walk of its
// content.
class RecyclingBenchView {
 public:
  explicit RecyclingBenchView(Runtime& engine) : mEngine(engine) {
    RecyclingBenchRect(mView).SetSizeDelta({200, kRecyclingBenchView});
    RecyclingBenchRect(mItem).SetSizeDelta({180, kRecyclingBenchItem});
    mItem->AddComponent<LayoutElement>();
    mScroll = mView->AddComponent<ScrollRect>();
    mScroll->SetHorizontal(false);
  }
  int64_t Cells() const noexcept { return mCells; }

 protected:
  // Moves the content one item on, turning at either end; returns the
  // content's new y.
  float MoveContent() {
    const float end = kRecyclingBenchItem * kRecyclingBenchEntries - kRecyclingBenchView;
    const float next = mY + mDirection * kRecyclingBenchItem;
    if (next > end || next < 0) mDirection = -mDirection;
    mY += mDirection * kRecyclingBenchItem;
    mScroll->GetContent()->SetAnchoredPosition({0, mY});
    return mY;
  }

  Runtime& mEngine;
  Handle<SceneObject> mView = mEngine.CreateUIObject("View");
  Handle<SceneObject> mItem = mEngine.CreateUIObject("Item");
  Handle<ScrollRect> mScroll;
  int64_t mCells = 0;

 private:
  float mY = 0;
  float mDirection = 1;
};

class RecyclingBenchList final : public RecyclingBenchView {
 public:
  explicit RecyclingBenchList(Runtime& engine) : RecyclingBenchView(engine) {
    mList = mView->AddComponent<UnChangeSizeInfinityScroll>();
    const UnChangeSizeInfinityScroll::SetItemInfoHandler countCells = [this](Transform*, int32_t) {
      ++mCells;
    };
    mList->Set(mItem.Get(), kRecyclingBenchItem, countCells, 1);
    mList->ReloadData(kRecyclingBenchEntries, false);
  }
  void Step() {
    MoveContent();
    mEngine.Step(kRecyclingBenchFrame);
  }
  bool KeptItsPool() const {
    return mList->Items().size() == static_cast<size_t>(kRecyclingBenchShown);
  }

 private:
  Handle<UnChangeSizeInfinityScroll> mList;
};

class RecyclingBenchRecreate final : public RecyclingBenchView {
 public:
  explicit RecyclingBenchRecreate(Runtime& engine) : RecyclingBenchView(engine) {
    RectTransform& content = RecyclingBenchRect(mContent);
    content.SetAnchorMin({0.5f, 1});
    content.SetAnchorMax({0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, kRecyclingBenchItem * kRecyclingBenchEntries});
    content.SetAnchoredPosition({0, 0});
    mScroll->SetContent(&content);
    Fill(0);
  }
  void Step() {
    const int32_t head = CommonLang::SaturateCast<int32_t>(MoveContent() / kRecyclingBenchItem);
    for (const Handle<SceneObject>& old : mShown) mEngine.Destroy(old.Get());
    mShown.clear();
    Fill(std::min(head, kRecyclingBenchEntries - kRecyclingBenchShown));
    mEngine.Step(kRecyclingBenchFrame);
  }

 private:
  void Fill(int32_t head) {
    RectTransform& content = RecyclingBenchRect(mContent);
    for (int32_t line = head; line < head + kRecyclingBenchShown; ++line) {
      const Handle<SceneObject> made = mEngine.Instantiate(*mItem, &content);
      RectTransform& rect = RecyclingBenchRect(made);
      rect.SetAnchorMin({0.5f, 1});
      rect.SetAnchorMax({0.5f, 1});
      rect.SetPivot({0.5f, 1});
      made->SetName(std::to_string(line));
      rect.SetAnchoredPosition({0, -kRecyclingBenchItem * static_cast<float>(line)});
      made->GetComponent<LayoutElement>()->SetPreferredHeight(kRecyclingBenchItem);
      rect.SetLocalScale({1, 1, 1});
      ++mCells;  // the fill hook
      mShown.push_back(made);
    }
  }

  Handle<SceneObject> mContent = mEngine.CreateUIObject("Container", &mView->GetTransform());
  std::vector<Handle<SceneObject>> mShown;
};

struct RecyclingBenchEngine {
  RecyclingBenchEngine() { GameUtils::RegisterGameUtilsComponents(engine.Registry()); }
  Runtime engine;
};

void RecyclingBenchCells(benchmark::State& state, const RecyclingBenchView& view) {
  state.counters["cells_per_step"] =
      benchmark::Counter(static_cast<double>(view.Cells()), benchmark::Counter::kAvgIterations);
}

void BM_RecyclingListScrollStep(benchmark::State& state) {
  RecyclingBenchEngine e;
  RecyclingBenchList list(e.engine);
  e.engine.Step(kRecyclingBenchFrame);
  for (auto _ : state) list.Step();
  if (!list.KeptItsPool()) state.SkipWithError("the list made more items than it shows");
  RecyclingBenchCells(state, list);
}
BENCHMARK(BM_RecyclingListScrollStep);

void BM_RecreatingListScrollStep(benchmark::State& state) {
  RecyclingBenchEngine e;
  RecyclingBenchRecreate recreate(e.engine);
  e.engine.Step(kRecyclingBenchFrame);
  for (auto _ : state) recreate.Step();
  RecyclingBenchCells(state, recreate);
}
BENCHMARK(BM_RecreatingListScrollStep);

void BM_RecyclingListStepRatio(benchmark::State& state) {
  RecyclingBenchEngine e;
  RecyclingBenchList list(e.engine);
  RecyclingBenchRecreate recreate(e.engine);
  e.engine.Step(kRecyclingBenchFrame);
  RecyclingBenchClock::duration recycling{};
  RecyclingBenchClock::duration recreating{};
  for (auto _ : state) {
    const auto t0 = RecyclingBenchClock::now();
    list.Step();
    const auto t1 = RecyclingBenchClock::now();
    recreate.Step();
    recycling += t1 - t0;
    recreating += RecyclingBenchClock::now() - t1;
  }
  if (!list.KeptItsPool()) state.SkipWithError("the list made more items than it shows");
  state.counters["step_ratio"] =
      static_cast<double>(recycling.count()) / static_cast<double>(recreating.count());
}
BENCHMARK(BM_RecyclingListStepRatio);

}  // namespace

BENCHMARK_MAIN();
