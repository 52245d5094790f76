/*
 * Measures a label's text and builds its two meshes. Measuring and the triangle mesh step through
 * code points, while the quad mesh steps through UTF-16 units; each walk keeps a running x and a
 * line number and breaks lines by the same kind of test. GetMesh caches the triangle list after
 * the modifiers have rewritten it, and PopulateMesh fills a caller's VertexHelper anew at each
 * call. WrapWidth feeds both meshes and the preferred height, with 0 meaning no wrapping.
 */
#include "platform/engine/render/text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "platform/engine/described_params.h"
#include "platform/engine/render/vertex_helper.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

namespace {

// One corner of a glyph's quad: its place, the label's colour and its cell
// in the font atlas.
UIVertex TextGlyphCorner(float x, float y, float u, float v, const Color32& color) {
  UIVertex vertex;
  vertex.position = {x, y, 0};
  vertex.color = color;
  vertex.uv[0] = {u, v, 0, 0};
  return vertex;
}

}  // namespace

void Text::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"color", "raycastTarget", "text", "fontSize", "alignment"});
  ReadGraphicParams(params);
  ReadParam(params, "text", mText);
  ReadParam(params, "fontSize", mFontSize);
  // Read as a plain number, starting from the current alignment, so that SetAlignmentValue can
  // check the range before it becomes a TextAnchor.
  int32_t alignment = static_cast<int32_t>(mAlignment);
  ReadParam(params, "alignment", alignment);
  SetAlignmentValue(alignment);
}

TextExtent MeasureTextLines(std::string_view text, float fontSize, float wrapWidth) {
  TextExtent extent;
  if (text.empty()) return extent;
  extent.lines = 1;
  float hardLine = 0;  // the line so far, up to the last '\n'
  float softLine = 0;  // the same, since the last wrap
  size_t pos = 0;
  while (pos < text.size()) {
    // Decoding moves pos past the character; nothing else advances this loop.
    const char32_t cp = CommonLang::DecodeUtf8At(text, pos);
    if (cp == U'\n') {
      extent.width = std::max(extent.width, hardLine);
      hardLine = softLine = 0;
      // Counted at the break itself, so a text ending in '\n' has an empty last line: "a\n" gives
      // 2 lines.
      ++extent.lines;
      continue;
    }
    const float advance = cp < 0x80 ? fontSize * 0.5f : fontSize;
    // The softLine > 0 test lets a character wider than wrapWidth stay on an empty line instead of
    // adding a line before it.
    if (wrapWidth > 0 && softLine > 0 && softLine + advance > wrapWidth) {
      ++extent.lines;
      softLine = 0;
    }
    softLine += advance;
    hardLine += advance;
  }
  // The last line has no '\n' to record its width, so it is taken here.
  extent.width = std::max(extent.width, hardLine);
  return extent;
}

void Text::SetAlignmentValue(int32_t alignment) {
  if (alignment < 0 || alignment > 8)
    throw CommonLang::ArgumentOutOfRangeException(
        "alignment", "A text alignment is 0 to 8, not " + std::to_string(alignment) + ".");
  mAlignment = static_cast<TextAnchor>(alignment);
}

TextExtent Text::Measure(float wrapWidth) const {
  return MeasureTextLines(mText, static_cast<float>(mFontSize), wrapWidth);
}

float Text::WrapWidth() const {
  if (!mWrapping) return 0;
  const RectTransform* rect = GetRectTransform();
  // Without a rectangle the width is 0, and the text stays unwrapped.
  return rect != nullptr ? rect->GetRect().width : 0;
}

float Text::GetPreferredWidth() const {
  return Measure(0).width;
}

float Text::GetPreferredHeight() const {
  // An empty text has 0 lines, hence height 0.
  return static_cast<float>(Measure(WrapWidth()).lines) * static_cast<float>(mFontSize) *
         mLineSpacing;
}

Color32 ToColor32(const Color& color) noexcept {
  const auto channel = [](float v) -> uint8_t {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128. Full intensity
    // scales to 255.5, which the next line holds at 255.
    const float scaled = ClampUnit(v) * 255.0f + 0.5f;
    return static_cast<uint8_t>(scaled >= 255.0f ? 255 : static_cast<int>(scaled));
  };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

std::vector<UIVertex> Text::BuildBaseMesh() const {
  std::vector<UIVertex> mesh;
  BuildBaseMeshInto(mesh);
  return mesh;
}

void Text::BuildBaseMeshInto(std::vector<UIVertex>& mesh) const {
  mesh.clear();
  const float size = static_cast<float>(mFontSize);
  const float lineHeight = size * mLineSpacing;
  const float wrapWidth = WrapWidth();
  const Color32 color = ToColor32(GetColor());
  constexpr float kCell = 1.0f / 16;
  float x = 0;
  int32_t line = 0;
  size_t pos = 0;
  while (pos < mText.size()) {
    const char32_t cp = CommonLang::DecodeUtf8At(mText, pos);
    if (cp == U'\n') {
      x = 0;
      ++line;
      continue;
    }
    const float advance = cp < 0x80 ? size * 0.5f : size;
    // Same breaking rule as MeasureTextLines, so mesh and measure agree.
    if (wrapWidth > 0 && x > 0 && x + advance > wrapWidth) {
      x = 0;
      ++line;
    }
    if (cp != U' ' && cp != U'\t') {
      const float top = -static_cast<float>(line) * lineHeight;
      const float bottom = top - size;
      // The low four bits of the code point pick the column and the next four the row. 'A' (65) is
      // column 1, row 4, so u0 is 0.0625 and v0 is 0.25. Code points 256 apart share a cell.
      const float u0 = static_cast<float>(cp % 16) * kCell;
      const float v0 = static_cast<float>((cp / 16) % 16) * kCell;
      const auto corner = [&](float px, float py, float u, float v) { return TextGlyphCorner(px, py, u, v, color); };
      const UIVertex bl = corner(x, bottom, u0, v0);
      const UIVertex tl = corner(x, top, u0, v0 + kCell);
      const UIVertex tr = corner(x + advance, top, u0 + kCell, v0 + kCell);
      const UIVertex br = corner(x + advance, bottom, u0 + kCell, v0);
      // One at a time: the corners go straight into the list, with no
      // block of six copied in after them.
      mesh.push_back(bl);
      mesh.push_back(tl);
      mesh.push_back(tr);
      mesh.push_back(tr);
      mesh.push_back(br);
      mesh.push_back(bl);
    }
    x += advance;
  }
}

namespace {

// The length of the placeholder tag "<quad ... />" at `pos` of `units`, 0
// when none starts there.
size_t QuadTagLength(std::u16string_view units, size_t pos) {
  constexpr std::u16string_view kOpen = u"<quad ";
  constexpr std::u16string_view kClose = u"/>";
  // pos must not exceed the length of units, or substr throws; OnPopulateMesh calls this only for
  // positions inside the text.
  if (units.substr(pos, kOpen.size()) != kOpen) return 0;
  const size_t close = units.find(kClose, pos + kOpen.size());
  const size_t newline = units.find(u'\n', pos);
  // A tag has to close on its own line; otherwise its characters count as ordinary units.
  if (close == std::u16string_view::npos || (newline != std::u16string_view::npos && newline < close))
    return 0;
  // The length includes both delimiters: for "<quad a/>" at 0, the close is at 7 and the result is
  // 9.
  return close + kClose.size() - pos;
}

}  // namespace

void Text::PopulateMesh(VertexHelper& toFill) {
  // Overrides of OnPopulateMesh append to an empty helper, so quad 0 belongs to slot 0.
  toFill.Clear();
  OnPopulateMesh(toFill);
}

void Text::OnPopulateMesh(VertexHelper& toFill) {
  const std::u16string units = CommonLang::Utf8ToUtf16(mText);
  const float size = static_cast<float>(mFontSize);
  const float lineHeight = size * mLineSpacing;
  const float wrapWidth = WrapWidth();
  const Color32 color = ToColor32(GetColor());
  constexpr float kCell = 1.0f / 16;
  float x = 0;
  int32_t line = 0;
  size_t pos = 0;
  while (pos < units.size()) {
    const char16_t unit = units[pos];
    const size_t quad = QuadTagLength(units, pos);
    float advance = quad > 0 ? size : size * kFixedAdvance;
    // A line break still adds a quad, collapsed to zero width, which keeps the slot numbering
    // unbroken.
    if (unit == u'\n') advance = 0;
    if (unit != u'\n' && wrapWidth > 0 && x > 0 && x + advance > wrapWidth) {
      x = 0;
      ++line;
    }
    const float top = -static_cast<float>(line) * lineHeight;
    const float bottom = top - size;
    const float u0 = static_cast<float>(unit % 16) * kCell;
    const float v0 = static_cast<float>((unit / 16) % 16) * kCell;
    const auto corner = [&](float px, float py, float u, float v) { return TextGlyphCorner(px, py, u, v, color); };
    toFill.AddUIVertexQuad(corner(x, top, u0, v0 + kCell), corner(x + advance, top, u0 + kCell, v0 + kCell),
                           corner(x + advance, bottom, u0 + kCell, v0), corner(x, bottom, u0, v0));
    if (unit == u'\n') {
      x = 0;
      ++line;
    } else {
      x += advance;
    }
    // A tag is skipped whole after its single quad, so the slots after it are numbered by units
    // minus the tag's length plus one.
    pos += quad > 0 ? quad : 1;
  }
}

const std::vector<UIVertex>& Text::GetMesh() {
  const float wrapWidth = WrapWidth();
  if (mMeshValid && mMeshColor == GetColor() && mMeshWrapWidth == wrapWidth) return mMesh;
  // Built into the list it replaces: a label drawn again, frame after
  // frame, reuses the room its last mesh (modifiers' copies included) took.
  BuildBaseMeshInto(mMesh);
  mMeshColor = GetColor();
  mMeshWrapWidth = wrapWidth;
  // Set before the modifiers run, so one that calls GetMesh gets the list in progress rather than
  // starting another build.
  mMeshValid = true;
  ++mMeshBuildCount;
  // A modifier may mark the mesh dirty while it runs; what it wrote stands.
  for (const Handle<Component>& component : GetSceneObject().GetComponents<Component>()) {
    // The interface is not a Component, hence the cast on every component. A modifier that is not
    // a Behaviour has no enabled switch and always runs.
    auto* modifier = dynamic_cast<IMeshModifier*>(component.Get());
    const auto* behaviour = dynamic_cast<const Behaviour*>(component.Get());
    if (modifier == nullptr || (behaviour != nullptr && !behaviour->IsEnabled())) continue;
    modifier->ModifyMesh(mMesh);
  }
  // SetVerticesDirty called by a modifier clears the flag; without this the next GetMesh would
  // build again.
  mMeshValid = true;
  return mMesh;
}

// The copy must be a Text, as the cast is unchecked. The cached mesh and the counters are left
// out, so the copy builds its own.
void Text::CloneInto(Component& copy) const {
  Graphic::CloneInto(copy);
  auto& other = static_cast<Text&>(copy);
  other.mText = mText;
  other.mFontSize = mFontSize;
  other.mAlignment = mAlignment;
  other.mLineSpacing = mLineSpacing;
  other.mWrapping = mWrapping;
}

}  // namespace Platform::Engine
