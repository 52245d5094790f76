// Rewriting a 500-glyph label's mesh with outline, shadow and both
// gradients, against a plain copy of the same vertex stream
// (`x_copy` = rewrite ÷ copy; target ≤ 4). The yardsticks beside it do
// the rewrite's memory traffic with none of its work: in the 16-byte
// stores the rewrite makes (BM_TextEffectMeshTraffic), and in 32-byte
// ones on 32-byte lines where the machine has them
// (BM_TextEffectMeshTraffic32).
// BM_TextEffectLabelFrame times the label's own frame step: the mesh
// marked dirty and drawn again, built by the label and rewritten by the
// effect, as a label whose text changes every frame has it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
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

// Highest and lowest height, the first thing the rewrite reads.
void TextEffectSpan(const std::vector<UIVertex>& vertices, float& top, float& bottom) {
  top = bottom = vertices[0].position.y;
  for (const UIVertex& vertex : vertices) {
    const float y = vertex.position.y;
    top = top < y ? y : top;
    bottom = y < bottom ? y : bottom;
  }
}

// What the rewrite reads and writes, with none of its work: every height
// read, the list grown to twice its length, then each source vertex read
// once and both copies written in 16-byte stores, the text behind the
// source, the shadow over it.
void TextEffectTraffic(std::vector<UIVertex>& vertices) {
  using V4 = float __attribute__((vector_size(16)));
  const size_t count = vertices.size();
  float top, bottom;
  TextEffectSpan(vertices, top, bottom);
  vertices.resize(2 * count);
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
    UIVertex* t = all + count + i;
    const V4 w0 = load(v, 0), w1 = load(v, 1), w2 = load(v, 2), w3 = load(v, 3), w4 = load(v, 4);
    store(t, 0, w0 + lift);
    store(t, 1, w1 + lift);
    store(t, 2, w2 + lift);
    store(t, 3, w3 + lift);
    store(t, 4, w4 + lift);
    store(v, 0, w0 - lift);
    store(v, 1, w1 - lift);
    store(v, 2, w2 - lift);
    store(v, 3, w3 - lift);
    store(v, 4, w4 - lift);
  }
}

// The same traffic in 32-byte stores that start on 32-byte lines, so none
// crosses a line (the list's room may start half-way into one: then a
// 16-byte part leads and one trails). The lift repeats every 16 bytes, so
// it adds alike at either start.
#define TEXT_EFFECT_LOAD32(at)                      \
  ({                                                \
    V8 word_;                                       \
    std::memcpy(&word_, (at), sizeof word_);        \
    word_;                                          \
  })
#define TEXT_EFFECT_STORE32(at, w)                  \
  do {                                              \
    const V8 word_ = (w);                           \
    std::memcpy((at), &word_, sizeof word_);        \
  } while (false)
__attribute__((target("avx2"))) void TextEffectTraffic32(std::vector<UIVertex>& vertices) {
  using V4 = float __attribute__((vector_size(16)));
  using V8 = float __attribute__((vector_size(32)));
  const size_t count = vertices.size();
  float top, bottom;
  TextEffectSpan(vertices, top, bottom);
  vertices.resize(2 * count);
  auto* const source = reinterpret_cast<unsigned char*>(vertices.data());
  unsigned char* const text = source + count * sizeof(UIVertex);
  const V4 lift4 = {top, bottom, 0, 0};
  const V8 lift = {top, bottom, 0, 0, top, bottom, 0, 0};
  const auto part16 = [&](size_t at) {
    V4 word;
    std::memcpy(&word, source + at, sizeof word);
    const V4 up = word + lift4, down = word - lift4;
    std::memcpy(text + at, &up, sizeof up);
    std::memcpy(source + at, &down, sizeof down);
  };
  // Both copies start alike on a line when the count is even, as the
  // label's is (an odd count would leave the text copy's stores across
  // lines).
  const size_t bytes = count * sizeof(UIVertex);
  size_t at = (reinterpret_cast<uintptr_t>(source) & 16) != 0 ? 16 : 0;
  if (at != 0) part16(0);
  for (; at + 160 <= bytes; at += 160) {
    unsigned char* s = source + at;
    unsigned char* t = text + at;
    const V8 w0 = TEXT_EFFECT_LOAD32(s), w1 = TEXT_EFFECT_LOAD32(s + 32), w2 = TEXT_EFFECT_LOAD32(s + 64);
    const V8 w3 = TEXT_EFFECT_LOAD32(s + 96), w4 = TEXT_EFFECT_LOAD32(s + 128);
    TEXT_EFFECT_STORE32(t, w0 + lift);
    TEXT_EFFECT_STORE32(t + 32, w1 + lift);
    TEXT_EFFECT_STORE32(t + 64, w2 + lift);
    TEXT_EFFECT_STORE32(t + 96, w3 + lift);
    TEXT_EFFECT_STORE32(t + 128, w4 + lift);
    TEXT_EFFECT_STORE32(s, w0 - lift);
    TEXT_EFFECT_STORE32(s + 32, w1 - lift);
    TEXT_EFFECT_STORE32(s + 64, w2 - lift);
    TEXT_EFFECT_STORE32(s + 96, w3 - lift);
    TEXT_EFFECT_STORE32(s + 128, w4 - lift);
  }
  for (; at < bytes; at += 16) part16(at);
}
#undef TEXT_EFFECT_LOAD32
#undef TEXT_EFFECT_STORE32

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
  state.counters["vertices_per_s"] = benchmark::Counter(vertices, benchmark::Counter::kIsRate);
}

// The label's base mesh: 500 glyphs of one line.
std::vector<UIVertex> TextEffectBaseMesh(Platform::Engine::Runtime& runtime) {
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<Platform::Engine::Text>();
  label.SetWrapping(false);
  label.SetText(std::string(500, 'A'));
  return label.BuildBaseMesh();
}

// A label of 500 glyphs with outline, shadow and both gradients.
struct EffectLabel {
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  Platform::Engine::Handle<Platform::Engine::Text> label;
  Platform::Engine::Handle<CustomizeTextComp> effect;

  EffectLabel() {
    RegisterUiTextWidgetsComponents(runtime.Registry());
    object = runtime.CreateUIObject("Label");
    label = object->AddComponent<Platform::Engine::Text>();
    label->SetWrapping(false);
    label->SetText(std::string(500, 'A'));
    effect = object->AddComponent<CustomizeTextComp>();
    TextColorGradient gradient;
    gradient.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
    effect->outlineWidth = 2;
    effect->shadowOutlineWidth = 1;
    effect->shadowOutlineOffset = {2, -2};
    effect->bUseShadow = effect->bUseTextGradient = effect->bUseShadowGradient = true;
    effect->textGradient = effect->shadowGradient = gradient;
  }
};

void BM_TextEffectMesh(benchmark::State& state) {
  EffectLabel l;
  auto& label = *l.label;
  auto& effect = l.effect;
  const std::vector<UIVertex> base = label.BuildBaseMesh();
  TextEffectMeshRatio(state, base, [&](std::vector<UIVertex>& work) { effect->ModifyMesh(work); });
}
BENCHMARK(BM_TextEffectMesh);

void BM_TextEffectLabelFrame(benchmark::State& state) {
  EffectLabel l;
  auto& label = *l.label;
  size_t vertices = 0;
  for (auto _ : state) {
    label.SetVerticesDirty();
    const std::vector<UIVertex>& mesh = label.GetMesh();
    benchmark::DoNotOptimize(mesh.data());
    vertices += mesh.size();
  }
  state.counters["ns_a_drawn_vertex"] =
      benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextEffectLabelFrame);

void BM_TextEffectMeshTraffic(benchmark::State& state) {
  Platform::Engine::Runtime runtime;
  TextEffectMeshRatio(state, TextEffectBaseMesh(runtime), TextEffectTraffic);
}
BENCHMARK(BM_TextEffectMeshTraffic);

void BM_TextEffectMeshTraffic32(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no 32-byte stores on this machine");
    return;
  }
  Platform::Engine::Runtime runtime;
  TextEffectMeshRatio(state, TextEffectBaseMesh(runtime), TextEffectTraffic32);
}
BENCHMARK(BM_TextEffectMeshTraffic32);

}  // namespace

BENCHMARK_MAIN();
