#include "ui/widgets/customize_text_comp.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// The two edges of a triangle, (p2 - p1) and (p3 - p2): all the costly
// part of its outline (square roots, divisions) depends on them alone.
struct CustomizeTextEdges {
  float d1x, d1y, d2x, d2y;

  bool SameBits(const CustomizeTextEdges& o) const {
    return std::bit_cast<uint32_t>(d1x) == std::bit_cast<uint32_t>(o.d1x) &&
           std::bit_cast<uint32_t>(d1y) == std::bit_cast<uint32_t>(o.d1y) &&
           std::bit_cast<uint32_t>(d2x) == std::bit_cast<uint32_t>(o.d2x) &&
           std::bit_cast<uint32_t>(d2y) == std::bit_cast<uint32_t>(o.d2y);
  }
};

// A triangle's outline at one width: the texture shift of a vertex on
// either side of the centre.
struct CustomizeTextShift {
  float w;
  float axRight, axLeft, ayUp, ayDown;
};

// Which edge runs along x, and the shifts at the text's and the shadow's
// widths.
struct CustomizeTextAxes {
  bool firstIsX;
  CustomizeTextShift shift[2];
};

CustomizeTextAxes CustomizeTextAxesOf(const CustomizeTextEdges& e, float w0, float w1) {
  CustomizeTextAxes axes;
  const float length1 = CustomizeTextLength(e.d1x, e.d1y);
  const float length2 = CustomizeTextLength(e.d2x, e.d2y);
  axes.firstIsX = std::abs(CustomizeTextNormX(e.d1x, length1)) > std::abs(CustomizeTextNormX(e.d2x, length2));
  const float ex = axes.firstIsX ? e.d1x : e.d2x;
  const float eyy = axes.firstIsX ? e.d2y : e.d1y;
  const float xLength = axes.firstIsX ? length1 : length2;
  const float yLength = axes.firstIsX ? length2 : length1;
  const float sx = ex > 0 ? 1.0f : -1.0f;
  const float sy = eyy > 0 ? 1.0f : -1.0f;
  const float widths[2] = {w0, w1};
  for (int i = 0; i < 2; ++i) {
    const float w = widths[i];
    // A degenerate edge has no texture direction to stretch along.
    CustomizeTextShift& s = axes.shift[i];
    s = {w, 0.0f, 0.0f, 0.0f, 0.0f};
    if (xLength > 0) {
      s.axRight = w * sx / xLength;
      s.axLeft = -w * sx / xLength;
    }
    if (yLength > 0) {
      s.ayUp = w * sy / yLength;
      s.ayDown = -w * sy / yLength;
    }
  }
  return axes;
}

// Glyph quads of one font size repeat the same two triangle shapes, so the
// axes of the last two shapes are kept.
class CustomizeTextAxesMemo {
 public:
  CustomizeTextAxesMemo(float w0, float w1) : mW0(w0), mW1(w1) {}
  [[gnu::always_inline]] inline const CustomizeTextAxes& Get(const CustomizeTextEdges& e) {
    if (mFilled > 0 && mEdges[0].SameBits(e)) return mAxes[0];
    if (mFilled > 1 && mEdges[1].SameBits(e)) return mAxes[1];
    const int slot = mNext;
    mEdges[slot] = e;
    mAxes[slot] = CustomizeTextAxesOf(e, mW0, mW1);
    mNext ^= 1;
    mFilled = std::min(mFilled + 1, 2);
    return mAxes[slot];
  }

 private:
  float mW0, mW1;
  CustomizeTextEdges mEdges[2];
  CustomizeTextAxes mAxes[2];
  int mFilled = 0;
  int mNext = 0;
};

// What the outline of one triangle needs besides its width, so the text
// and its shadow copy share one look at the source vertices.
struct CustomizeTextFrame {
  bool right[3];  // x beyond the centre
  bool up[3];     // y beyond the centre
  float uvXx, uvXy, uvYx, uvYy;
  const CustomizeTextAxes* axes;
  Platform::Engine::Vector4 uvMin, uvMax;
};

[[gnu::always_inline]] inline CustomizeTextFrame CustomizeTextFrameOf(const UIVertex* v, CustomizeTextAxesMemo& memo) {
  CustomizeTextFrame f;
  const float minX = std::min({v[0].position.x, v[1].position.x, v[2].position.x});
  const float maxX = std::max({v[0].position.x, v[1].position.x, v[2].position.x});
  const float minY = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
  const float maxY = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
  const float cx = (minX + maxX) / 2;
  const float cy = (minY + maxY) / 2;
  for (int k = 0; k < 3; ++k) {
    f.right[k] = v[k].position.x > cx;
    f.up[k] = v[k].position.y > cy;
  }
  const CustomizeTextEdges edges{v[1].position.x - v[0].position.x, v[1].position.y - v[0].position.y,
                                 v[2].position.x - v[1].position.x, v[2].position.y - v[1].position.y};
  f.axes = &memo.Get(edges);
  const bool firstIsX = f.axes->firstIsX;
  const float u1x = v[1].uv[0].x - v[0].uv[0].x, u1y = v[1].uv[0].y - v[0].uv[0].y;
  const float u2x = v[2].uv[0].x - v[1].uv[0].x, u2y = v[2].uv[0].y - v[1].uv[0].y;
  f.uvXx = firstIsX ? u1x : u2x;
  f.uvXy = firstIsX ? u1y : u2y;
  f.uvYx = firstIsX ? u2x : u1x;
  f.uvYy = firstIsX ? u2y : u1y;
  f.uvMin = {std::min({v[0].uv[0].x, v[1].uv[0].x, v[2].uv[0].x}),
             std::min({v[0].uv[0].y, v[1].uv[0].y, v[2].uv[0].y}), 0, 0};
  f.uvMax = {std::max({v[0].uv[0].x, v[1].uv[0].x, v[2].uv[0].x}),
             std::max({v[0].uv[0].y, v[1].uv[0].y, v[2].uv[0].y}), 0, 0};
  return f;
}

// A vertex's position and texture set 0 (x, y) once outlined; `which`:
// 0 the text's width, 1 the shadow's.
struct CustomizeTextMoved {
  float x, y, u, v;
};

[[gnu::always_inline]] inline CustomizeTextMoved CustomizeTextMove(const UIVertex& src, const CustomizeTextFrame& f,
                                                                   int which, int k) {
  const CustomizeTextShift& s = f.axes->shift[which];
  const float ax = f.right[k] ? s.axRight : s.axLeft;
  const float ay = f.up[k] ? s.ayUp : s.ayDown;
  return {src.position.x + (f.right[k] ? s.w : -s.w), src.position.y + (f.up[k] ? s.w : -s.w),
          src.uv[0].x + (f.uvXx * ax + f.uvYx * ay), src.uv[0].y + (f.uvXy * ax + f.uvYy * ay)};
}

[[gnu::always_inline]] inline void CustomizeTextOutlineVertex(UIVertex& vertex, const CustomizeTextFrame& f,
                                                              int which, int k) {
  const CustomizeTextMoved m = CustomizeTextMove(vertex, f, which, k);
  vertex.position.x = m.x;
  vertex.position.y = m.y;
  vertex.uv[0].x = m.u;
  vertex.uv[0].y = m.v;
  vertex.uv[1] = f.uvMin;
  vertex.uv[2] = f.uvMax;
}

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

// Highest and lowest y of a list, as the gradient spans it.
struct CustomizeTextSpan {
  float top = 0, bottom = 0;
  bool any = false;
  void Add(float y) {
    if (!any) {
      top = bottom = y;
      any = true;
    }
    top = std::max(top, y);
    bottom = std::min(bottom, y);
  }
};

// A gradient over a span, by height. Text meshes hold few distinct
// heights (two a line), so the colours of the last two are kept instead
// of evaluating the gradient at every vertex.
class CustomizeTextShade {
 public:
  CustomizeTextShade(const TextColorGradient& gradient, const CustomizeTextSpan& span)
      : mGradient(gradient), mTop(span.top), mHeight(span.top - span.bottom) {}

  [[gnu::always_inline]] inline Color32 At(float y) {
    const uint32_t key = std::bit_cast<uint32_t>(y);
    if (mFilled > 0 && mKeys[0] == key) return mColors[0];
    if (mFilled > 1 && mKeys[1] == key) return mColors[1];
    const float at = mHeight > 0 ? (mTop - y) / mHeight : 0.0f;
    const Color32 g = Platform::Engine::ToColor32(mGradient.Evaluate(at));
    mKeys[mNext] = key;
    mColors[mNext] = g;
    mNext ^= 1;
    mFilled = std::min(mFilled + 1, 2);
    return g;
  }
  // The colour of a vertex at `y` that had `color`.
  [[gnu::always_inline]] inline Color32 Shade(float y, Color32 color) {
    const Color32 g = At(y);
    return {g.r, g.g, g.b, CustomizeTextScaleAlpha(g.a, color.a)};
  }

 private:
  const TextColorGradient& mGradient;
  float mTop;
  float mHeight;
  uint32_t mKeys[2] = {0, 0};
  Color32 mColors[2];
  int mFilled = 0;
  int mNext = 0;
};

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

// Two passes over the source triangles: the first finds the heights the
// gradients span, the second writes both copies whole, the shadow over
// its source in place and the text appended behind, so no vertex is
// shifted, copied twice or revisited for its colour.
void CustomizeTextComp::ModifyMesh(std::vector<UIVertex>& vertices) {
  if (!bUseShadow) {
    ApplyOutline(vertices, outlineWidth);
    if (bUseTextGradient) ApplyGradient(vertices, textGradient);
    return;
  }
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

  CustomizeTextSpan textSpan;
  CustomizeTextSpan shadowSpan;
  if (textShade || shadowShade) {
    for (size_t i = 0; i < whole; i += 3) {
      const UIVertex* v = &vertices[i];
      const float minY = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
      const float maxY = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
      const float cy = (minY + maxY) / 2;
      for (int k = 0; k < 3; ++k) {
        const float y = v[k].position.y;
        const bool up = y > cy;
        textSpan.Add(y + (up ? textWidth : -textWidth));
        shadowSpan.Add((y + (up ? shadowWidth : -shadowWidth)) + offset.y);
      }
    }
    for (size_t i = whole; i < count; ++i) {
      textSpan.Add(vertices[i].position.y);
      shadowSpan.Add(vertices[i].position.y + offset.y);
    }
  }
  CustomizeTextShade textColors(textGradient, textSpan);
  CustomizeTextShade shadowColors(shadowGradient, shadowSpan);
  // Each output vertex is written once, from values held in locals:
  // changing a copied vertex where it lies reads back what was just
  // stored, and the shadow overwrites its own source.
  vertices.resize(2 * count);
  UIVertex* const all = vertices.data();
  CustomizeTextAxesMemo memo(textWidth, shadowWidth);
  for (size_t i = 0; i < whole; i += 3) {
    UIVertex* v = all + i;
    const CustomizeTextFrame frame = CustomizeTextFrameOf(v, memo);
    for (int k = 0; k < 3; ++k) {
      const float z = v[k].position.z;
      const Color32 color = v[k].color;
      const Vector4 uv0 = v[k].uv[0];
      const Vector4 uv3 = v[k].uv[3];
      const CustomizeTextMoved t = CustomizeTextMove(v[k], frame, 0, k);
      const CustomizeTextMoved m = CustomizeTextMove(v[k], frame, 1, k);
      UIVertex& text = all[count + i + k];
      text.position = {t.x, t.y, z};
      text.color = textShade ? textColors.Shade(t.y, color) : color;
      text.uv = {Vector4{t.u, t.v, uv0.z, uv0.w}, frame.uvMin, frame.uvMax, uv3};
      UIVertex& back = v[k];
      back.position = {m.x + offset.x, m.y + offset.y, z};
      const Color32 flat = CustomizeTextShadowColor(shadow, alphaStand, color);
      back.color = shadowShade ? shadowColors.Shade(back.position.y, flat) : flat;
      back.uv = {Vector4{m.u, m.v, uv0.z, uv0.w}, frame.uvMin, frame.uvMax, Vector4{-1, uv3.y, uv3.z, uv3.w}};
    }
  }
  for (size_t i = whole; i < count; ++i) {
    UIVertex& text = all[count + i];
    text = all[i];
    if (textShade) text.color = textColors.Shade(text.position.y, text.color);
    UIVertex& back = all[i];
    CustomizeTextShadowVertex(back, shadow, offset, alphaStand);
    if (shadowShade) back.color = shadowColors.Shade(back.position.y, back.color);
  }
}

void CustomizeTextComp::ApplyOutline(std::vector<UIVertex>& list, float w) {
  CustomizeTextAxesMemo memo(w, w);
  for (size_t i = 0; i + 3 <= list.size(); i += 3) {
    UIVertex* v = &list[i];
    const CustomizeTextFrame frame = CustomizeTextFrameOf(v, memo);
    for (int k = 0; k < 3; ++k) CustomizeTextOutlineVertex(v[k], frame, 0, k);
  }
}

void CustomizeTextComp::ApplyShadow(std::vector<UIVertex>& list, Color32 shadow) const {
  for (UIVertex& vertex : list) CustomizeTextShadowVertex(vertex, shadow, shadowOutlineOffset, bShadowAlphaStand);
}

void CustomizeTextComp::ApplyGradient(std::vector<UIVertex>& list, const TextColorGradient& gradient) {
  CustomizeTextSpan span;
  for (const UIVertex& vertex : list) span.Add(vertex.position.y);
  CustomizeTextShade colors(gradient, span);
  for (UIVertex& vertex : list) vertex.color = colors.Shade(vertex.position.y, vertex.color);
}
