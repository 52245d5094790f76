// Rewriting a 500-glyph label's mesh with outline, shadow and both
// gradients, against a plain copy of the same vertex stream
// (`x_copy` = rewrite ÷ copy; target ≤ 4). BM_TextEffectMeshTraffic is
// the yardstick: the rewrite's memory traffic with none of its work.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "ui/widgets/customize_text_comp.h"
#include "ui/widgets/timed_widgets.h"

namespace {

using Platform::Engine::UIVertex;

// What the rewrite reads and writes, with none of its work: every height
// read, then each source vertex read once and both copies written in
// 16-byte stores, the text appended behind the source, the shadow over it.
template <int kMode>
void TextEffectTraffic(std::vector<UIVertex>& vertices) {
  using V4 = float __attribute__((vector_size(16)));
  const size_t count = vertices.size();
  float top = vertices[0].position.y, bottom = top;
  for (size_t i = 0; i < count; ++i) {
    const float y = vertices[i].position.y;
    top = top < y ? y : top;
    bottom = y < bottom ? y : bottom;
  }
  if (kMode == 1) vertices.resize(2 * count); else vertices.reserve(2 * count);
  UIVertex* const all = vertices.data();
  const V4 lift = {top, bottom, 0, 0};
  const auto load = [](const UIVertex* v, int part) {
    V4 word;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(v) + 16 * part, sizeof word);
    return word;
  };
  const auto store = [](UIVertex* v, int part, V4 word) {
    std::memcpy(reinterpret_cast<unsigned char*>(v) + 16 * part, &word, sizeof word);
  };
  for (size_t i = 0; i < count; ++i) {
    UIVertex* v = all + i;
    const V4 w0 = load(v, 0), w1 = load(v, 1), w2 = load(v, 2), w3 = load(v, 3), w4 = load(v, 4);
    if (kMode == 1) {
      UIVertex* t = all + count + i;
      store(t, 0, w0 + lift);
      store(t, 1, w1 + lift);
      store(t, 2, w2 + lift);
      store(t, 3, w3 + lift);
      store(t, 4, w4 + lift);
    } else {
      UIVertex text;
      store(&text, 0, w0 + lift);
      store(&text, 1, w1 + lift);
      store(&text, 2, w2 + lift);
      store(&text, 3, w3 + lift);
      store(&text, 4, w4 + lift);
      vertices.push_back(text);
    }
    store(v, 0, w0 - lift);
    store(v, 1, w1 - lift);
    store(v, 2, w2 - lift);
    store(v, 3, w3 - lift);
    store(v, 4, w4 - lift);
  }
}

// Times `rewrite` of the copied mesh against the copy alone, in turn.
template <class Rewrite>
void TextEffectMeshRatio(benchmark::State& state, const std::vector<UIVertex>& base, Rewrite rewrite) {
  std::vector<UIVertex> work;
  double rewritten = 0, copy = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    work = base;
    rewrite(work);
    benchmark::DoNotOptimize(work.data());
    const auto t1 = std::chrono::steady_clock::now();
    work = base;
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
    const auto t2 = std::chrono::steady_clock::now();
    rewritten += std::chrono::duration<double>(t1 - t0).count();
    copy += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["x_copy"] = copy > 0 ? rewritten / copy : 0;
  const double vertices = static_cast<double>(base.size()) * static_cast<double>(state.iterations());
  state.counters["rewrite_ns_a_vertex"] = vertices > 0 ? rewritten * 1e9 / vertices : 0;
  state.counters["copy_ns_a_vertex"] = vertices > 0 ? copy * 1e9 / vertices : 0;
  state.counters["vertices_per_s"] =
      benchmark::Counter(static_cast<double>(base.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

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
  TextEffectMeshRatio(state, base, [&](std::vector<UIVertex>& work) { effect->ModifyMesh(work); });
}
BENCHMARK(BM_TextEffectMesh);

template <int kMode>
void BM_TextEffectMeshTraffic(benchmark::State& state) {
  Platform::Engine::Runtime runtime;
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<Platform::Engine::Text>();
  label.SetWrapping(false);
  label.SetText(std::string(500, 'A'));
  const std::vector<UIVertex> base = label.BuildBaseMesh();
  TextEffectMeshRatio(state, base, TextEffectTraffic<kMode>);
}
BENCHMARK(BM_TextEffectMeshTraffic<0>);
BENCHMARK(BM_TextEffectMeshTraffic<1>);

}  // namespace

BENCHMARK_MAIN();
