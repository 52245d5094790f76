#pragma once

// Text: a plain text graphic with a deterministic measure, so layouts come
// out the same on every machine.
//
// Measure: a character is fontSize × 0.5 wide when it is ASCII and
// fontSize wide otherwise (code points, UTF-8 decoded). Lines are split at
// each '\n'; with wrapping on and a rectangle wider than 0, a line is also
// broken before the character that would make it wider than the
// rectangle (characters are never split; a line always takes at least
// one). Preferred width: the widest line as split at '\n' only. Preferred
// height: lines × fontSize × lineSpacing. An empty text measures 0 × 0.
//
// A label that shows something else than its raw text (rich text, tags)
// overrides Measure and can reuse MeasureTextLines on what it shows.
//
// Mesh: the label draws a triangle list, two triangles a glyph (corners
// bottom-left, top-left, top-right, then top-right, bottom-right,
// bottom-left). Glyphs sit on lines as measured, left to right from the
// rectangle's top-left corner (local x 0, y 0 at the top of the first
// line, y growing upwards); white space takes its place but draws no quad.
// A glyph's texture rectangle is its code point's cell of a 16 × 16 grid
// over the unit square. Every vertex has the label's colour. Before the
// stream is handed out, each enabled component of the object that is an
// IMeshModifier rewrites it, in component order. The mesh is built on
// demand and kept until SetVerticesDirty or a text change.
//
// Quad mesh (PopulateMesh, the populate step a canvas runs): one quad of
// four vertices for every UTF-16 unit of the text, white space and line
// breaks included, each kFixedAdvance × fontSize wide, except that a
// placeholder tag "<quad ... />" takes one slot fontSize wide. The quads
// follow the same lines and breaking as the triangle mesh above; a '\n'
// slot is zero wide and ends its line. So slot i of the text is quad i:
// vertices 4i to 4i+3 of the mesh, 6i to 6i+5 of its vertex stream.
// Subclasses lay things over it by overriding OnPopulateMesh.
//
// SetVerticesDirty is virtual: a label that keeps things derived from its
// text (images over placeholders) refreshes them there.
//
// A copy made by Runtime::Instantiate takes every setting.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/graphic.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Engine {

// The nine places a text can sit in its rectangle.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// The size of a measured text: its widest line and its line count.
struct TextExtent {
  float width = 0;
  int32_t lines = 0;

  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// An 8-bit colour, as vertices carry it.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  friend bool operator==(const Color32&, const Color32&) = default;
};

// `color` in 8-bit channels (clamped, rounded to nearest).
Color32 ToColor32(const Color& color) noexcept;

// One vertex of a UI mesh.
struct UIVertex {
  Vector3 position;
  Color32 color;
  std::array<Vector4, 4> uv{};  // texture sets 0 to 3

  friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

// A component that rewrites the mesh of the graphic on its object.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  // `vertices` is a triangle list; the modifier may replace it whole.
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// Measures `text` as Text does (see the top comment); `wrapWidth` <= 0
// does not wrap.
TextExtent MeasureTextLines(std::string_view text, float fontSize, float wrapWidth);

class VertexHelper;

class Text : public Graphic {
 public:
  // A UTF-16 unit's advance in the quad mesh, in font sizes.
  static constexpr float kFixedAdvance = 0.5f;

  void ApplyParams(const nlohmann::json& params) override;
  const std::string& GetText() const noexcept { return mText; }
  void SetText(std::string text) {
    mText = std::move(text);
    SetVerticesDirty();
  }
  // 14 by default.
  int32_t GetFontSize() const noexcept { return mFontSize; }
  void SetFontSize(int32_t size) noexcept {
    mFontSize = size;
    SetVerticesDirty();
  }
  TextAnchor GetAlignment() const noexcept { return mAlignment; }
  void SetAlignment(TextAnchor alignment) noexcept { mAlignment = alignment; }
  // Takes an alignment as its number; throws
  // CommonLang::ArgumentOutOfRangeException outside 0 to 8.
  void SetAlignmentValue(int32_t alignment);
  // 1 by default.
  float GetLineSpacing() const noexcept { return mLineSpacing; }
  void SetLineSpacing(float spacing) noexcept {
    mLineSpacing = spacing;
    SetVerticesDirty();
  }
  // Wraps at the rectangle's width; on by default.
  bool GetWrapping() const noexcept { return mWrapping; }
  void SetWrapping(bool wrapping) noexcept {
    mWrapping = wrapping;
    SetVerticesDirty();
  }

  float GetPreferredWidth() const;
  float GetPreferredHeight() const;

  // The mesh as drawn, modifiers applied (see the top comment).
  const std::vector<UIVertex>& GetMesh();
  // The label's own triangle list, before any modifier.
  std::vector<UIVertex> BuildBaseMesh() const;
  // The same into `mesh`, which is cleared first and keeps its room.
  void BuildBaseMeshInto(std::vector<UIVertex>& mesh) const;
  // Asks for the mesh to be built again at its next use; counted.
  virtual void SetVerticesDirty() {
    mMeshValid = false;
    ++mVerticesDirtyCount;
  }
  // The populate step: `toFill` cleared, then OnPopulateMesh.
  void PopulateMesh(VertexHelper& toFill);
  int32_t VerticesDirtyCount() const noexcept { return mVerticesDirtyCount; }
  // Times the mesh was built.
  int32_t MeshBuildCount() const noexcept { return mMeshBuildCount; }

 protected:
  // Measures what the label shows, broken at `wrapWidth` (<= 0: not
  // wrapped).
  virtual TextExtent Measure(float wrapWidth) const;
  // Fills `toFill` with the quad mesh (see the top comment).
  virtual void OnPopulateMesh(VertexHelper& toFill);
  // The width lines wrap at: the rectangle's when wrapping is on, else 0.
  float WrapWidth() const;
  void CloneInto(Component& copy) const override;

 private:
  std::string mText;
  int32_t mFontSize = 14;
  TextAnchor mAlignment = TextAnchor::UpperLeft;
  float mLineSpacing = 1;
  bool mWrapping = true;
  std::vector<UIVertex> mMesh;
  bool mMeshValid = false;
  // What the kept mesh was built from, beside the settings above: a
  // colour or rectangle change shows without a dirty mark.
  Color mMeshColor;
  float mMeshWrapWidth = 0;
  int32_t mVerticesDirtyCount = 0;
  int32_t mMeshBuildCount = 0;
};

}  // namespace Platform::Engine
