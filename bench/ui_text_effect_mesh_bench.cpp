// Rewriting a 500-glyph label's mesh with outline, shadow and both
// gradients, against a plain copy of the same vertex stream
// (`x_copy` = rewrite ÷ copy; target ≤ 4).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "ui/widgets/customize_text_comp.h"
#include "ui/widgets/timed_widgets.h"

namespace {

using Platform::Engine::UIVertex;

void BM_TextEffectMesh(benchmark::State& state) {
  Platform::Engine::Runtime runtime;
  RegisterUiTextWidgetsComponents(runtime.Registry());
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<Platform::Engine::Text>();
  label.SetWrapping(false);
  label.SetText(std::string(500, 'A'));
  auto effect = object->AddComponent<CustomizeTextComp>();
  TextColorGradient gradient;
  gradient.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
  effect->outlineWidth = 2;
  effect->shadowOutlineWidth = 1;
  effect->shadowOutlineOffset = {2, -2};
  effect->bUseShadow = effect->bUseTextGradient = effect->bUseShadowGradient = true;
  effect->textGradient = effect->shadowGradient = gradient;
  const std::vector<UIVertex> base = label.BuildBaseMesh();
  std::vector<UIVertex> work;
  double rewrite = 0, copy = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    work = base;
    effect->ModifyMesh(work);
    benchmark::DoNotOptimize(work.data());
    const auto t1 = std::chrono::steady_clock::now();
    work = base;
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
    const auto t2 = std::chrono::steady_clock::now();
    rewrite += std::chrono::duration<double>(t1 - t0).count();
    copy += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["x_copy"] = copy > 0 ? rewrite / copy : 0;
  state.counters["vertices_per_s"] =
      benchmark::Counter(static_cast<double>(base.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextEffectMesh);

}  // namespace

BENCHMARK_MAIN();
