// One render pass of the stage map's rendered cloud layer (10 000 texels
// easing, the copy into the drawn buffer, 4 blurs over a 200 x 300 texel
// view) against a plain loop doing the same copy and blurs on a bare
// buffer, measured in the same run (`x_plain` = pass / plain; target
// <= 1.2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "map_data/map_basic_data.h"
#include "stage/fog/fog_texel_space.h"
#include "stage/fog/stage_map_render_cloud_comp.h"

namespace {

using RenderState = StageMapRenderCloudComp::State;

constexpr int32_t kCloudBenchSize = 1024;
constexpr FogTexelRect kCloudBenchView{400, 300, 599, 599};

void PlainPass(std::vector<CloudWorkTexel>& source, std::vector<CloudDrawnTexel>& drawn, int32_t blurs) {
  for (size_t i = 0; i < source.size(); ++i) drawn[i].b = source[i].r;
  for (int32_t pass = 0; pass < blurs; ++pass) {
    for (int32_t row = kCloudBenchView.sy; row <= kCloudBenchView.ey; ++row) {
      for (int32_t col = kCloudBenchView.sx; col <= kCloudBenchView.ex; ++col) {
        const size_t at = static_cast<size_t>(col + row * kCloudBenchSize);
        const float sum = drawn[at].b + drawn[at - 1025].b + drawn[at - 1023].b + drawn[at + 1023].b + drawn[at + 1025].b;
        drawn[at].b = drawn[at].r = sum / 5;
      }
    }
  }
}

std::shared_ptr<StageMapRenderCloudComp::Core> BenchCore() {
  auto core = std::make_shared<StageMapRenderCloudComp::Core>();
  core->shared = std::make_shared<FogViewShared>();
  core->shared->inBackGround.store(false);
  FogViewShared::View view;
  view.valid = true;
  view.view = kCloudBenchView;
  core->shared->SetView(view);
  core->clock = [] { return 0.0; };
  core->LerpTime.store(1e9f);  // texels keep easing, so every pass visits them
  for (int32_t i = 0; i < 10000; ++i) core->BeginChange(i * 97 % (kCloudBenchSize * kCloudBenchSize), 1);
  return core;
}

void BM_StageCloudPass(benchmark::State& state) {
  const auto core = BenchCore();
  std::vector<CloudWorkTexel> source(static_cast<size_t>(kCloudBenchSize) * kCloudBenchSize);
  std::vector<CloudDrawnTexel> drawn(source.size());
  double passSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    core->mState.store(RenderState::NeedUpdate);
    core->CloudNeedUpdate();
    const auto b = std::chrono::steady_clock::now();
    PlainPass(source, drawn, 4);
    const auto c = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(drawn.data());
    passSeconds += std::chrono::duration<double>(b - a).count();
    plainSeconds += std::chrono::duration<double>(c - b).count();
  }
  state.counters["x_plain"] = plainSeconds > 0 ? passSeconds / plainSeconds : 0;
}
BENCHMARK(BM_StageCloudPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
