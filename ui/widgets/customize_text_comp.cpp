#include "ui/widgets/customize_text_comp.h"

#include <algorithm>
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

int32_t CustomizeTextMatHash(const Platform::Engine::Material* material) {
  return static_cast<int32_t>(std::hash<const void*>{}(material));
}

float CustomizeTextLength(float x, float y) {
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

// Normalised x of (x, y); a vector of length 1e-5 or less gives zero.
float CustomizeTextNormX(float x, float y) {
  const float length = CustomizeTextLength(x, y);
  return length > 1e-5f ? x / length : 0.0f;
}

uint8_t CustomizeTextScaleAlpha(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(static_cast<int32_t>(a) * b / 255);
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

void CustomizeTextComp::ModifyMesh(std::vector<UIVertex>& vertices) {
  mShadow.clear();
  if (bUseShadow) {
    mShadow.assign(vertices.begin(), vertices.end());
    ApplyOutline(mShadow, shadowOutlineWidth);
    ApplyShadow(mShadow, Platform::Engine::ToColor32(shadowGradient.FirstColor()));
    if (bUseShadowGradient) ApplyGradient(mShadow, shadowGradient);
  }
  ApplyOutline(vertices, outlineWidth);
  if (bUseTextGradient) ApplyGradient(vertices, textGradient);
  if (!mShadow.empty()) {
    // The shadow goes first, so the text draws over it.
    vertices.insert(vertices.begin(), mShadow.begin(), mShadow.end());
  }
}

void CustomizeTextComp::ApplyOutline(std::vector<UIVertex>& list, float w) {
  const size_t count = list.size();
  for (size_t i = 0; i + 3 <= count; i += 3) {
    UIVertex* v = &list[i];
    const float minX = std::min({v[0].position.x, v[1].position.x, v[2].position.x});
    const float maxX = std::max({v[0].position.x, v[1].position.x, v[2].position.x});
    const float minY = std::min({v[0].position.y, v[1].position.y, v[2].position.y});
    const float maxY = std::max({v[0].position.y, v[1].position.y, v[2].position.y});
    const float cx = (minX + maxX) / 2;
    const float cy = (minY + maxY) / 2;
    const float d1x = v[1].position.x - v[0].position.x, d1y = v[1].position.y - v[0].position.y;
    const float d2x = v[2].position.x - v[1].position.x, d2y = v[2].position.y - v[1].position.y;
    const float u1x = v[1].uv[0].x - v[0].uv[0].x, u1y = v[1].uv[0].y - v[0].uv[0].y;
    const float u2x = v[2].uv[0].x - v[1].uv[0].x, u2y = v[2].uv[0].y - v[1].uv[0].y;
    const bool firstIsX = std::abs(CustomizeTextNormX(d1x, d1y)) > std::abs(CustomizeTextNormX(d2x, d2y));
    const float ex = firstIsX ? d1x : d2x, exy = firstIsX ? d1y : d2y;
    const float ey = firstIsX ? d2x : d1x, eyy = firstIsX ? d2y : d1y;
    const float uvXx = firstIsX ? u1x : u2x, uvXy = firstIsX ? u1y : u2y;
    const float uvYx = firstIsX ? u2x : u1x, uvYy = firstIsX ? u2y : u1y;
    const float xLength = CustomizeTextLength(ex, exy);
    const float yLength = CustomizeTextLength(ey, eyy);
    const float sx = ex > 0 ? 1.0f : -1.0f;
    const float sy = eyy > 0 ? 1.0f : -1.0f;
    const float uvMinX = std::min({v[0].uv[0].x, v[1].uv[0].x, v[2].uv[0].x});
    const float uvMaxX = std::max({v[0].uv[0].x, v[1].uv[0].x, v[2].uv[0].x});
    const float uvMinY = std::min({v[0].uv[0].y, v[1].uv[0].y, v[2].uv[0].y});
    const float uvMaxY = std::max({v[0].uv[0].y, v[1].uv[0].y, v[2].uv[0].y});
    for (int k = 0; k < 3; ++k) {
      UIVertex& vertex = v[k];
      const float ox = vertex.position.x > cx ? w : -w;
      const float oy = vertex.position.y > cy ? w : -w;
      vertex.position.x += ox;
      vertex.position.y += oy;
      // A degenerate edge has no texture direction to stretch along.
      const float ax = xLength > 0 ? ox * sx / xLength : 0.0f;
      const float ay = yLength > 0 ? oy * sy / yLength : 0.0f;
      vertex.uv[0].x += uvXx * ax + uvYx * ay;
      vertex.uv[0].y += uvXy * ax + uvYy * ay;
      vertex.uv[1] = {uvMinX, uvMinY, 0, 0};
      vertex.uv[2] = {uvMaxX, uvMaxY, 0, 0};
    }
  }
}

void CustomizeTextComp::ApplyShadow(std::vector<UIVertex>& list, Color32 shadow) const {
  for (UIVertex& vertex : list) {
    vertex.position.x += shadowOutlineOffset.x;
    vertex.position.y += shadowOutlineOffset.y;
    vertex.color.r = shadow.r;
    vertex.color.g = shadow.g;
    vertex.color.b = shadow.b;
    vertex.color.a = bShadowAlphaStand ? shadow.a : CustomizeTextScaleAlpha(vertex.color.a, shadow.a);
    vertex.uv[3].x = -1;
  }
}

void CustomizeTextComp::ApplyGradient(std::vector<UIVertex>& list, const TextColorGradient& gradient) {
  if (list.empty()) return;
  float top = list.front().position.y;
  float bottom = top;
  for (const UIVertex& vertex : list) {
    top = std::max(top, vertex.position.y);
    bottom = std::min(bottom, vertex.position.y);
  }
  const float height = top - bottom;
  for (UIVertex& vertex : list) {
    const float at = height > 0 ? (top - vertex.position.y) / height : 0.0f;
    const Color32 g = Platform::Engine::ToColor32(gradient.Evaluate(at));
    vertex.color.r = g.r;
    vertex.color.g = g.g;
    vertex.color.b = g.b;
    vertex.color.a = CustomizeTextScaleAlpha(g.a, vertex.color.a);
  }
}
