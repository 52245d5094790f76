#include "ui/widgets/customize_text_comp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/engine/engine_log.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Color32;
using Platform::Engine::UIVertex;
using Platform::Engine::Vector4;

int32_t CustomizeTextMatHash(const Platform::Engine::Material* material) {
  return static_cast<int32_t>(std::hash<const void*>{}(material));
}

float CustomizeTextLength(float x, float y) {
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

// Normalised x of a vector of `length`; 1e-5 or less gives zero.
float CustomizeTextNormX(float x, float length) {
  return length > 1e-5f ? x / length : 0.0f;
}

uint8_t CustomizeTextScaleAlpha(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(static_cast<int32_t>(a) * b / 255);
}

// Four lanes of floats, or of their bits, as the vertex stream holds them
// in runs of 16 bytes: the position and colour, then each texture set. The
// compiler maps them onto the machine's vector registers where it has
// them; the lanes that are not computed are moved, never added to, so no
// bit changes.
using CustomizeTextV4 = float __attribute__((vector_size(16)));
using CustomizeTextU4 = uint32_t __attribute__((vector_size(16)));
using CustomizeTextI4 = int32_t __attribute__((vector_size(16)));

static_assert(sizeof(UIVertex) == 80 && offsetof(UIVertex, color) == 12 && offsetof(UIVertex, uv) == 16);

[[gnu::always_inline]] inline CustomizeTextV4 CustomizeTextLoad(const void* at) {
  CustomizeTextV4 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

[[gnu::always_inline]] inline void CustomizeTextStore(void* at, CustomizeTextV4 v) {
  std::memcpy(at, &v, sizeof v);
}

// One bit a lane of a lane-by-lane comparison, lane 0 in bit 0.
[[gnu::always_inline]] inline int CustomizeTextLaneBits(CustomizeTextI4 mask) {
#if defined(__SSE__)
  return __builtin_ia32_movmskps(std::bit_cast<CustomizeTextV4>(mask));
#else
  return (mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8);
#endif
}

// The side of a vertex from its lanes beyond the centre: x in bit 0, y
// in bit 1.
[[gnu::always_inline]] inline int CustomizeTextSides(CustomizeTextI4 beyond) {
  return CustomizeTextLaneBits(beyond) & 3;
}

// Lane by lane as std::min and std::max: the first on ties.
[[gnu::always_inline]] inline CustomizeTextV4 CustomizeTextMin(CustomizeTextV4 a, CustomizeTextV4 b) {
  return b < a ? b : a;
}

[[gnu::always_inline]] inline CustomizeTextV4 CustomizeTextMax(CustomizeTextV4 a, CustomizeTextV4 b) {
  return a < b ? b : a;
}

// What a triangle's outline depends on besides where it lies: its two
// edges, (p2 - p1) and (p3 - p2), and the same two steps in texture set 0,
// each as (x, y, x, y).
struct CustomizeTextKey {
  CustomizeTextV4 edges, steps;

  bool SameBits(const CustomizeTextKey& o) const {
    const auto same = (std::bit_cast<CustomizeTextU4>(edges) == std::bit_cast<CustomizeTextU4>(o.edges)) &
                      (std::bit_cast<CustomizeTextU4>(steps) == std::bit_cast<CustomizeTextU4>(o.steps));
    return CustomizeTextLaneBits(same) == 15;
  }
};

// A triangle shape's outline at the text's [0] and the shadow's [1]
// widths, by the side of the centre a vertex lies on, (x beyond it) +
// 2 * (y beyond it): what is added to its position x, y and texture set 0
// x, y.
struct CustomizeTextShape {
  CustomizeTextV4 delta[2][4];
};

CustomizeTextShape CustomizeTextShapeOf(const CustomizeTextKey& key, float w0, float w1) {
  const float d1x = key.edges[0], d1y = key.edges[1], d2x = key.edges[2], d2y = key.edges[3];
  const float length1 = CustomizeTextLength(d1x, d1y);
  const float length2 = CustomizeTextLength(d2x, d2y);
  const bool firstIsX = std::abs(CustomizeTextNormX(d1x, length1)) > std::abs(CustomizeTextNormX(d2x, length2));
  const float ex = firstIsX ? d1x : d2x;
  const float eyy = firstIsX ? d2y : d1y;
  const float xLength = firstIsX ? length1 : length2;
  const float yLength = firstIsX ? length2 : length1;
  const float sx = ex > 0 ? 1.0f : -1.0f;
  const float sy = eyy > 0 ? 1.0f : -1.0f;
  const float uvXx = key.steps[firstIsX ? 0 : 2], uvXy = key.steps[firstIsX ? 1 : 3];
  const float uvYx = key.steps[firstIsX ? 2 : 0], uvYy = key.steps[firstIsX ? 3 : 1];
  const float widths[2] = {w0, w1};
  CustomizeTextShape shape;
  for (int i = 0; i < 2; ++i) {
    const float w = widths[i];
    // [0] at or before the centre, [1] beyond. A degenerate edge has no
    // texture direction to stretch along.
    const float d[2] = {-w, w};
    float ax[2] = {0.0f, 0.0f}, ay[2] = {0.0f, 0.0f};
    if (xLength > 0) {
      ax[1] = w * sx / xLength;
      ax[0] = -w * sx / xLength;
    }
    if (yLength > 0) {
      ay[1] = w * sy / yLength;
      ay[0] = -w * sy / yLength;
    }
    for (int side = 0; side < 4; ++side) {
      const int r = side & 1, u = side >> 1;
      shape.delta[i][side] = CustomizeTextV4{d[r], d[u], uvXx * ax[r] + uvYx * ay[u], uvXy * ax[r] + uvYy * ay[u]};
    }
  }
  return shape;
}

// Glyph quads of one font size repeat the same two triangle shapes, so the
// last two shapes are kept.
class CustomizeTextShapeMemo {
 public:
  CustomizeTextShapeMemo(float w0, float w1) : mW0(w0), mW1(w1) {}
  float TextWidth() const { return mW0; }
  float ShadowWidth() const { return mW1; }
  [[gnu::always_inline]] inline const CustomizeTextShape& Get(const CustomizeTextKey& key) {
    if (mFilled > 0 && mKeys[0].SameBits(key)) [[likely]]
      return mShapes[0];
    if (mFilled > 1 && mKeys[1].SameBits(key)) [[likely]]
      return mShapes[1];
    return Add(key);
  }

 private:
  [[gnu::noinline]] const CustomizeTextShape& Add(const CustomizeTextKey& key) {
    const int slot = mNext;
    mKeys[slot] = key;
    mShapes[slot] = CustomizeTextShapeOf(key, mW0, mW1);
    mNext ^= 1;
    mFilled = std::min(mFilled + 1, 2);
    return mShapes[slot];
  }

  float mW0, mW1;
  CustomizeTextKey mKeys[2];
  CustomizeTextShape mShapes[2];
  int mFilled = 0;
  int mNext = 0;
};

// One triangle as the outline reads it: each vertex's position and colour
// (p) and texture set 0 (t), the side of the centre each lies on, the
// shape and the texture rectangle every vertex carries.
struct CustomizeTextFrame {
  CustomizeTextV4 p[3], t[3];
  int side[3];
  const CustomizeTextShape* shape;
  CustomizeTextV4 uvMin, uvMax;
};

// Loads and reads triangle `v`. Written out per vertex, without loops,
// so the frame stays in registers.
[[gnu::always_inline]] inline void CustomizeTextFrameOf(const UIVertex* v, CustomizeTextShapeMemo& memo,
                                                        CustomizeTextFrame& f) {
  using V4 = CustomizeTextV4;
  f.p[0] = CustomizeTextLoad(&v[0].position);
  f.p[1] = CustomizeTextLoad(&v[1].position);
  f.p[2] = CustomizeTextLoad(&v[2].position);
  f.t[0] = CustomizeTextLoad(&v[0].uv[0]);
  f.t[1] = CustomizeTextLoad(&v[1].uv[0]);
  f.t[2] = CustomizeTextLoad(&v[2].uv[0]);
  const V4 pMin = CustomizeTextMin(CustomizeTextMin(f.p[0], f.p[1]), f.p[2]);
  const V4 pMax = CustomizeTextMax(CustomizeTextMax(f.p[0], f.p[1]), f.p[2]);
  const float cx = (pMin[0] + pMax[0]) / 2;
  const float cy = (pMin[1] + pMax[1]) / 2;
  const V4 centre = {cx, cy, cx, cy};
  f.side[0] = CustomizeTextSides(centre < f.p[0]);
  f.side[1] = CustomizeTextSides(centre < f.p[1]);
  f.side[2] = CustomizeTextSides(centre < f.p[2]);
  const CustomizeTextKey key{__builtin_shufflevector(f.p[1], f.p[2], 0, 1, 4, 5) -
                                 __builtin_shufflevector(f.p[0], f.p[1], 0, 1, 4, 5),
                             __builtin_shufflevector(f.t[1], f.t[2], 0, 1, 4, 5) -
                                 __builtin_shufflevector(f.t[0], f.t[1], 0, 1, 4, 5)};
  f.shape = &memo.Get(key);
  // The rectangle's unused lanes are zero.
  const V4 zero = {0, 0, 0, 0};
  f.uvMin = __builtin_shufflevector(CustomizeTextMin(CustomizeTextMin(f.t[0], f.t[1]), f.t[2]), zero, 0, 1, 4, 5);
  f.uvMax = __builtin_shufflevector(CustomizeTextMax(CustomizeTextMax(f.t[0], f.t[1]), f.t[2]), zero, 0, 1, 4, 5);
}

// Writes vertex k of a frame outlined, its position and texture x, y
// moved by `moved` (x, y, u, v) and coloured `color`, to `out`, all but
// texture set 3.
[[gnu::always_inline]] inline void CustomizeTextPut(UIVertex& out, const CustomizeTextFrame& f, int k,
                                                    CustomizeTextV4 moved, uint32_t color) {
  CustomizeTextV4 head = __builtin_shufflevector(moved, f.p[k], 0, 1, 6, 7);
  head[3] = std::bit_cast<float>(color);
  CustomizeTextStore(&out.position, head);
  CustomizeTextStore(&out.uv[0], __builtin_shufflevector(moved, f.t[k], 2, 3, 6, 7));
  CustomizeTextStore(&out.uv[1], f.uvMin);
  CustomizeTextStore(&out.uv[2], f.uvMax);
}

// Both copies' final colours by a vertex's source height and colour and
// whether it lies above its triangle's centre: the three fix the heights
// the colours go by, since every outline moves a vertex by its width up
// or down. Text lines repeat few of them, so the last two of each side
// are kept.
template <class Paint>
class CustomizeTextPairMemo {
 public:
  // The slots start as the answer for a vertex at +0 of colour 0, whose
  // heights are the widths themselves, moved as any vertex is.
  CustomizeTextPairMemo(const Paint& paint, float textWidth, float shadowWidth, float shadowLift) : mPaint(paint) {
    for (int up = 0; up < 2; ++up) {
      const float textY = 0.0f + (up ? textWidth : -textWidth);
      const float backY = (0.0f + (up ? shadowWidth : -shadowWidth)) + shadowLift;
      mSides[up].pairs[0] = mSides[up].pairs[1] = mPaint(textY, backY, 0);
    }
  }
  [[gnu::always_inline]] inline uint64_t Get(float y, uint32_t color, int up, float textY, float backY) {
    const uint64_t key = uint64_t{std::bit_cast<uint32_t>(y)} << 32 | color;
    Side& side = mSides[up];
    // Both slots are looked at without a branch between them: which one
    // hits follows the vertex order, which a branch would guess poorly.
    const bool first = key == side.keys[0];
    const uint64_t hit = first ? side.pairs[0] : side.pairs[1];
    if (!first & (key != side.keys[1])) [[unlikely]]
      return Add(side, key, textY, backY, color);
    return hit;
  }

 private:
  struct Side {
    uint64_t keys[2] = {0, 0};
    uint64_t pairs[2];
    int next = 0;
  };

  [[gnu::noinline]] uint64_t Add(Side& side, uint64_t key, float textY, float backY, uint32_t color) {
    const int slot = side.next;
    side.next ^= 1;
    side.keys[slot] = key;
    side.pairs[slot] = mPaint(textY, backY, color);
    return side.pairs[slot];
  }

  const Paint& mPaint;
  Side mSides[2];
};

// The shadow's colour over a vertex that had `color`.
[[gnu::always_inline]] inline Color32 CustomizeTextShadowColor(Color32 shadow, bool alphaStand, Color32 color) {
  return {shadow.r, shadow.g, shadow.b, alphaStand ? shadow.a : CustomizeTextScaleAlpha(color.a, shadow.a)};
}

void CustomizeTextShadowVertex(UIVertex& vertex, Color32 shadow, const Platform::Engine::Vector2& offset,
                               bool alphaStand) {
  vertex.position.x += offset.x;
  vertex.position.y += offset.y;
  vertex.color = CustomizeTextShadowColor(shadow, alphaStand, vertex.color);
  vertex.uv[3].x = -1;
}

// Highest and lowest y of a list, as the gradient spans it: seeded with
// the first y, so adding is two selects.
struct CustomizeTextSpan {
  float top = 0, bottom = 0;
  explicit CustomizeTextSpan(float first = 0) : top(first), bottom(first) {}
  [[gnu::always_inline]] inline void Add(float y) {
    top = top < y ? y : top;
    bottom = y < bottom ? y : bottom;
  }
};

// Colours as one word, alpha in its top or bottom byte as the machine
// lays the four bytes out.
constexpr int kCustomizeTextAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
constexpr uint32_t kCustomizeTextRgbMask = ~(uint32_t{0xff} << kCustomizeTextAlphaShift);

[[gnu::always_inline]] inline uint32_t CustomizeTextAlphaOf(uint32_t color) {
  return (color >> kCustomizeTextAlphaShift) & 0xff;
}

// `color`'s red, green and blue with `alpha`.
[[gnu::always_inline]] inline uint32_t CustomizeTextWithAlpha(uint32_t color, uint32_t alpha) {
  return (color & kCustomizeTextRgbMask) | (alpha << kCustomizeTextAlphaShift);
}

// A gradient over a span, by height. Text meshes hold few distinct
// heights (two a line), so the colours of two are kept, seeded with the
// span's ends, instead of evaluating the gradient at every vertex.
class CustomizeTextShade {
 public:
  CustomizeTextShade(const TextColorGradient& gradient, const CustomizeTextSpan& span)
      : mGradient(gradient), mTop(span.top), mHeight(span.top - span.bottom) {
    Fill(0, span.top);
    Fill(1, span.bottom);
  }

  // The colour of a vertex at `y` that had alpha `alpha`.
  [[gnu::always_inline]] inline uint32_t Shade(float y, uint32_t alpha) {
    const uint32_t key = std::bit_cast<uint32_t>(y);
    const bool first = key == mKeys[0];
    uint32_t g;
    if (first || key == mKeys[1]) [[likely]] {
      g = first ? mColors[0] : mColors[1];
    } else {
      g = Fill(mNext, y);
      mNext ^= 1;
    }
    return CustomizeTextWithAlpha(g, CustomizeTextAlphaOf(g) * alpha / 255);
  }
  [[gnu::always_inline]] inline Color32 Shade(float y, Color32 color) {
    return std::bit_cast<Color32>(Shade(y, static_cast<uint32_t>(color.a)));
  }

 private:
  uint32_t Fill(int slot, float y) {
    const float at = mHeight > 0 ? (mTop - y) / mHeight : 0.0f;
    mKeys[slot] = std::bit_cast<uint32_t>(y);
    mColors[slot] = std::bit_cast<uint32_t>(Platform::Engine::ToColor32(mGradient.Evaluate(at)));
    return mColors[slot];
  }

  const TextColorGradient& mGradient;
  float mTop;
  float mHeight;
  uint32_t mKeys[2];
  uint32_t mColors[2];
  int mNext = 0;
};

// What one shadowed rewrite reads besides the mesh, held as locals: the
// vertex stores could alias the component's fields and force a reload at
// every vertex.
struct CustomizeTextShadowSetup {
  CustomizeTextV4 shadowOffset;  // x, y, then -0 twice: adding -0 keeps every bit
  uint32_t shadowBits;
  uint32_t shadowAlpha;
};

// The rewrite's loops are built for AVX2 and for the baseline; the loader
// picks what the CPU runs. Not in sanitized builds, whose clone chooser
// would run before the sanitizer runtime it calls can be reached.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CUSTOMIZE_TEXT_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(CUSTOMIZE_TEXT_SANITIZED) || \
    !defined(__x86_64__)
#define CUSTOMIZE_TEXT_CLONES
#else
// The three-operand forms save the register copies the loop is full of;
// without fused multiply-adds every bit is as in the default build.
#define CUSTOMIZE_TEXT_CLONES __attribute__((target_clones("avx2", "default")))
#endif

// The shadowed rewrite of the whole triangles, one loop for each choice of
// gradients and shadow alpha, so no vertex branches on them. Both copies
// are written once, in 16-byte stores, where they end up: the shadow over
// the source, the text `count` vertices behind it.
template <bool kTextShade, bool kShadowShade, bool kAlphaStand>
CUSTOMIZE_TEXT_CLONES void CustomizeTextShadowed(UIVertex* all, size_t count, size_t whole,
                                                 const CustomizeTextShadowSetup& setup, CustomizeTextShapeMemo& memo,
                                                 CustomizeTextShade& textColors, CustomizeTextShade& shadowColors) {
  using V4 = CustomizeTextV4;
  const V4 minusOne = {-1, -1, -1, -1};
  const V4 shadowOffset = setup.shadowOffset;
  const uint32_t shadowBits = setup.shadowBits;
  const uint32_t shadowAlpha = setup.shadowAlpha;
  // Both copies' colours, the text's in the low word: a pure function of
  // the heights they go by and the source colour.
  const auto paint = [&](float textY, float backY, uint32_t color) {
    const uint32_t text = kTextShade ? textColors.Shade(textY, CustomizeTextAlphaOf(color)) : color;
    const uint32_t alpha = kAlphaStand ? shadowAlpha : CustomizeTextAlphaOf(color) * shadowAlpha / 255;
    const uint32_t back = kShadowShade ? shadowColors.Shade(backY, alpha) : CustomizeTextWithAlpha(shadowBits, alpha);
    return uint64_t{back} << 32 | text;
  };
  CustomizeTextPairMemo<decltype(paint)> colors(paint, memo.TextWidth(), memo.ShadowWidth(), shadowOffset[1]);
  for (size_t i = 0; i < whole; i += 3) {
    UIVertex* v = all + i;
    UIVertex* o = all + count + i;
    CustomizeTextFrame frame;
    CustomizeTextFrameOf(v, memo, frame);
    const auto put = [&](int k) __attribute__((always_inline)) {
      const V4 place = __builtin_shufflevector(frame.p[k], frame.t[k], 0, 1, 4, 5);
      const V4 text = place + frame.shape->delta[0][frame.side[k]];
      const V4 back = (place + frame.shape->delta[1][frame.side[k]]) + shadowOffset;
      const uint32_t color = std::bit_cast<uint32_t>(frame.p[k][3]);
      const V4 q = CustomizeTextLoad(&v[k].uv[3]);
      const uint64_t pair = colors.Get(frame.p[k][1], color, frame.side[k] >> 1, text[1], back[1]);
      CustomizeTextPut(o[k], frame, k, text, static_cast<uint32_t>(pair));
      CustomizeTextStore(&o[k].uv[3], q);
      CustomizeTextPut(v[k], frame, k, back, static_cast<uint32_t>(pair >> 32));
      CustomizeTextStore(&v[k].uv[3], __builtin_shufflevector(q, minusOne, 4, 1, 2, 3));
    };
    put(0);
    put(1);
    put(2);
  }
}

// The highest and lowest heights of both copies, lane by lane.
struct CustomizeTextHeights {
  CustomizeTextV4 textTop, textBottom, shadowTop, shadowBottom;
};

// Takes the heights of both copies of the whole triangles of `source`,
// the first `whole` vertices, into `heights`: each vertex in its own lane,
// lane 3 repeating lane 0.
CUSTOMIZE_TEXT_CLONES void CustomizeTextTriangleHeights(const UIVertex* source, size_t whole,
                                                        CustomizeTextV4 textShift, CustomizeTextV4 shadowShift,
                                                        CustomizeTextV4 lift, CustomizeTextHeights& heights) {
  using V4 = CustomizeTextV4;
  V4 textTop = heights.textTop, textBottom = heights.textBottom;
  V4 shadowTop = heights.shadowTop, shadowBottom = heights.shadowBottom;
  for (size_t i = 0; i < whole; i += 3) {
    const UIVertex* v = source + i;
    const float y0 = v[0].position.y, y1 = v[1].position.y, y2 = v[2].position.y;
    const float cy = (std::min({y0, y1, y2}) + std::max({y0, y1, y2})) / 2;
    const V4 y = {y0, y1, y2, y0};
    const auto above = y > V4{cy, cy, cy, cy};
    const V4 text = y + (above ? textShift : -textShift);
    const V4 shadow = (y + (above ? shadowShift : -shadowShift)) + lift;
    textTop = CustomizeTextMax(textTop, text);
    textBottom = CustomizeTextMin(textBottom, text);
    shadowTop = CustomizeTextMax(shadowTop, shadow);
    shadowBottom = CustomizeTextMin(shadowBottom, shadow);
  }
  heights = {textTop, textBottom, shadowTop, shadowBottom};
}

}  // namespace

Color TextColorGradient::Evaluate(float time) const {
  if (colorKeys.empty()) return {1, 1, 1, 1};
  if (!(time > colorKeys.front().time)) return colorKeys.front().color;
  for (size_t i = 1; i < colorKeys.size(); ++i) {
    const Key& to = colorKeys[i];
    if (time > to.time) continue;
    const Key& from = colorKeys[i - 1];
    const float span = to.time - from.time;
    const float s = span > 0 ? (time - from.time) / span : 1.0f;
    const auto mix = [s](float a, float b) { return a + (b - a) * s; };
    return {mix(from.color.r, to.color.r), mix(from.color.g, to.color.g), mix(from.color.b, to.color.b),
            mix(from.color.a, to.color.a)};
  }
  return colorKeys.back().color;
}

Color TextColorGradient::FirstColor() const {
  return colorKeys.empty() ? Color{1, 1, 1, 1} : colorKeys.front().color;
}

Platform::Engine::Text* CustomizeTextComp::Graphic() const {
  return GetSceneObject().GetComponent<Platform::Engine::Text>().Get();
}

void CustomizeTextComp::Awake() {
  Platform::Engine::Text* graphic = Graphic();
  if (graphic != nullptr && CustomizeTextMatHash(graphic->GetMaterial().get()) != iMatHash) {
    auto material = std::make_shared<Platform::Engine::Material>(
        Platform::Engine::Shader::Find(sOutlineShader), sOutlineShader);
    iMatHash = CustomizeTextMatHash(material.get());
    graphic->SetMaterial(std::move(material));
  }
  if (CheckShader()) {
    SetShaderChannels();
    SetShaderParams();
    _Refresh();
  }
}

void CustomizeTextComp::OnDestroy() {
  if (Platform::Engine::Text* graphic = Graphic()) {
    graphic->SetMaterial(nullptr);
    graphic->SetVerticesDirty();
  }
}

bool CustomizeTextComp::CheckShader() {
  Platform::Engine::Text* graphic = Graphic();
  if (graphic == nullptr) {
    Platform::Engine::EngineLog::Error("No Graphic Component !");
    return false;
  }
  if (graphic->GetMaterial() == nullptr) {
    Platform::Engine::EngineLog::Error("No Material !");
    return false;
  }
  return true;
}

void CustomizeTextComp::SetShaderChannels() {
  Platform::Engine::Text* graphic = Graphic();
  Platform::Engine::Canvas* canvas = graphic != nullptr ? graphic->GetCanvas() : nullptr;
  if (canvas == nullptr) return;
  canvas->SetAdditionalShaderChannels(canvas->GetAdditionalShaderChannels() | 1 | 2 | 4);
}

void CustomizeTextComp::SetShaderParams() {
  Platform::Engine::Text* graphic = Graphic();
  if (graphic == nullptr || !graphic->HasOwnMaterial()) return;
  Platform::Engine::Material& material = *graphic->GetMaterial();
  material.SetColor("_OutlineColor", outlineColor);
  material.SetFloat("_OutlineWidth", outlineWidth);
  material.SetVector("_OutlineOffset", {shadowOutlineOffset.x, shadowOutlineOffset.y, 0, 0});
  material.SetColor("_ShadowOutlineColor", shadowOutlineColor);
  material.SetFloat("_ShadowOutlineWidth", shadowOutlineWidth);
}

void CustomizeTextComp::_Refresh() {
  SetShaderParams();
  if (Platform::Engine::Text* graphic = Graphic()) graphic->SetVerticesDirty();
}

#define CUSTOMIZE_TEXT_SETTER(Name, field, Type)     \
  void CustomizeTextComp::Set##Name(Type value) {    \
    field = value;                                   \
    if (Graphic() != nullptr) _Refresh();            \
  }
CUSTOMIZE_TEXT_SETTER(BUseTextGradient, bUseTextGradient, bool)
CUSTOMIZE_TEXT_SETTER(TextGradient, textGradient, const TextColorGradient&)
CUSTOMIZE_TEXT_SETTER(OutlineColor, outlineColor, const Color&)
CUSTOMIZE_TEXT_SETTER(OutlineWidth, outlineWidth, float)
CUSTOMIZE_TEXT_SETTER(BUseShadow, bUseShadow, bool)
CUSTOMIZE_TEXT_SETTER(BShadowAlphaStand, bShadowAlphaStand, bool)
CUSTOMIZE_TEXT_SETTER(BUseShadowGradient, bUseShadowGradient, bool)
CUSTOMIZE_TEXT_SETTER(ShadowGradient, shadowGradient, const TextColorGradient&)
CUSTOMIZE_TEXT_SETTER(ShadowOutlineColor, shadowOutlineColor, const Color&)
CUSTOMIZE_TEXT_SETTER(ShadowOutlineOffset, shadowOutlineOffset, const Vector2&)
CUSTOMIZE_TEXT_SETTER(ShadowOutlineWidth, shadowOutlineWidth, float)
#undef CUSTOMIZE_TEXT_SETTER

// The shadow copy goes over the source in place and the text behind it,
// so no vertex is shifted, cleared before it is written or revisited for
// its colour.
void CustomizeTextComp::ModifyMesh(std::vector<UIVertex>& vertices) {
  if (!bUseShadow) {
    ApplyOutline(vertices, outlineWidth);
    if (bUseTextGradient) ApplyGradient(vertices, textGradient);
    return;
  }
  if (vertices.empty()) return;
  using V4 = CustomizeTextV4;
  // Locals, not members: the vertex stores could alias them and force a
  // reload at every vertex.
  const Color32 shadow = Platform::Engine::ToColor32(shadowGradient.FirstColor());
  const Platform::Engine::Vector2 offset = shadowOutlineOffset;
  const bool alphaStand = bShadowAlphaStand;
  const float textWidth = outlineWidth;
  const float shadowWidth = shadowOutlineWidth;
  const bool textShade = bUseTextGradient;
  const bool shadowShade = bUseShadowGradient;
  const size_t count = vertices.size();
  const size_t whole = count - count % 3;
  // Adding -0 leaves every sum as it is, so the lanes without an offset
  // take it too.
  const V4 shadowOffset = {offset.x, offset.y, -0.0f, -0.0f};

  // The first pass reads the heights the gradients span; the second writes
  // both copies where they lie, the shadow over the source and the text
  // behind it.
  CustomizeTextSpan textSpan;
  CustomizeTextSpan shadowSpan;
  const UIVertex* const source = vertices.data();
  if (textShade || shadowShade) {
    // The text's heights and the shadow's, each vertex in its own lane
    // (lane 3 repeats lane 0), gathered lane by lane at the end.
    const V4 textShift = {textWidth, textWidth, textWidth, textWidth};
    const V4 shadowShift = {shadowWidth, shadowWidth, shadowWidth, shadowWidth};
    const V4 lift = {offset.y, offset.y, offset.y, offset.y};
    const float first = source[0].position.y;
    float textSeed = first, shadowSeed = first + offset.y;
    if (whole > 0) {
      const float y0 = first, y1 = source[1].position.y, y2 = source[2].position.y;
      const float cy = (std::min({y0, y1, y2}) + std::max({y0, y1, y2})) / 2;
      textSeed = y0 > cy ? y0 + textWidth : y0 + -textWidth;
      shadowSeed = (y0 > cy ? y0 + shadowWidth : y0 + -shadowWidth) + offset.y;
    }
    const V4 textSeeds = {textSeed, textSeed, textSeed, textSeed};
    const V4 shadowSeeds = {shadowSeed, shadowSeed, shadowSeed, shadowSeed};
    CustomizeTextHeights heights{textSeeds, textSeeds, shadowSeeds, shadowSeeds};
    CustomizeTextTriangleHeights(source, whole, textShift, shadowShift, lift, heights);
    textSpan = CustomizeTextSpan(textSeed);
    shadowSpan = CustomizeTextSpan(shadowSeed);
    for (int k = 0; k < 4; ++k) {
      textSpan.Add(heights.textTop[k]);
      textSpan.Add(heights.textBottom[k]);
      shadowSpan.Add(heights.shadowTop[k]);
      shadowSpan.Add(heights.shadowBottom[k]);
    }
    for (size_t i = whole; i < count; ++i) {
      const float y = source[i].position.y;
      textSpan.Add(y + -0.0f);
      shadowSpan.Add(y + offset.y);
    }
  }
  // Every slot is written below; the text copies of a trailing part
  // triangle start as its source.
  vertices.resize(2 * count);
  UIVertex* const all = vertices.data();
  for (size_t i = whole; i < count; ++i) all[count + i] = all[i];
  CustomizeTextShade textColors(textGradient, textSpan);
  CustomizeTextShade shadowColors(shadowGradient, shadowSpan);
  CustomizeTextShapeMemo memo(textWidth, shadowWidth);
  const CustomizeTextShadowSetup setup{shadowOffset, std::bit_cast<uint32_t>(shadow), shadow.a};
  using Rewrite = void (*)(UIVertex*, size_t, size_t, const CustomizeTextShadowSetup&, CustomizeTextShapeMemo&,
                           CustomizeTextShade&, CustomizeTextShade&);
  static constexpr Rewrite kRewrites[8] = {
      CustomizeTextShadowed<false, false, false>, CustomizeTextShadowed<true, false, false>,
      CustomizeTextShadowed<false, true, false>,  CustomizeTextShadowed<true, true, false>,
      CustomizeTextShadowed<false, false, true>,  CustomizeTextShadowed<true, false, true>,
      CustomizeTextShadowed<false, true, true>,   CustomizeTextShadowed<true, true, true>};
  kRewrites[int{textShade} | int{shadowShade} << 1 | int{alphaStand} << 2](all, count, whole, setup, memo,
                                                                            textColors, shadowColors);
  for (size_t i = whole; i < count; ++i) {
    UIVertex& text = all[count + i];
    if (textShade) text.color = textColors.Shade(text.position.y, text.color);
    UIVertex& back = all[i];
    CustomizeTextShadowVertex(back, shadow, offset, alphaStand);
    if (shadowShade) back.color = shadowColors.Shade(back.position.y, back.color);
  }
}

void CustomizeTextComp::ApplyOutline(std::vector<UIVertex>& list, float w) {
  CustomizeTextShapeMemo memo(w, w);
  CustomizeTextFrame frame;
  for (size_t i = 0; i + 3 <= list.size(); i += 3) {
    UIVertex* v = &list[i];
    CustomizeTextFrameOf(v, memo, frame);
    for (int k = 0; k < 3; ++k) {
      const CustomizeTextV4 place = __builtin_shufflevector(frame.p[k], frame.t[k], 0, 1, 4, 5);
      CustomizeTextPut(v[k], frame, k, place + frame.shape->delta[0][frame.side[k]],
                       std::bit_cast<uint32_t>(frame.p[k][3]));
    }
  }
}

void CustomizeTextComp::ApplyShadow(std::vector<UIVertex>& list, Color32 shadow) const {
  for (UIVertex& vertex : list) CustomizeTextShadowVertex(vertex, shadow, shadowOutlineOffset, bShadowAlphaStand);
}

void CustomizeTextComp::ApplyGradient(std::vector<UIVertex>& list, const TextColorGradient& gradient) {
  CustomizeTextSpan span(list.empty() ? 0.0f : list[0].position.y);
  for (const UIVertex& vertex : list) span.Add(vertex.position.y);
  CustomizeTextShade colors(gradient, span);
  for (UIVertex& vertex : list) vertex.color = colors.Shade(vertex.position.y, vertex.color);
}
