// The text label's glyph vertex stream, its mesh-modifier hook and its quad
// mesh.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/text.h"
#include "platform/engine/render/vertex_helper.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::UIVertex;

class TextMeshRecorder : public Platform::Engine::Behaviour, public Platform::Engine::IMeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    ++calls;
    vertices.resize(vertices.size() / 2);
  }
  int calls = 0;
};

TEST(TextMesh, GlyphsBecomeTwoTrianglesAndModifiersRewriteTheStream) {
  Platform::Engine::Runtime runtime;
  runtime.Registry().Register<TextMeshRecorder, Platform::Engine::Behaviour>("TextMeshRecorder", "TextMeshRecorder");
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<Platform::Engine::Text>();
  label.SetWrapping(false);
  label.SetFontSize(20);
  label.SetText("A B\nC");
  const std::vector<UIVertex> base = label.BuildBaseMesh();
  ASSERT_EQ(base.size(), 18u);  // the space draws nothing
  // Corners of "B": after "A " (20 wide), line 0 from y 0 down to -20.
  EXPECT_EQ(base[6].position, (Platform::Engine::Vector3{20, -20, 0}));
  EXPECT_EQ(base[8].position, (Platform::Engine::Vector3{30, 0, 0}));
  EXPECT_EQ(base[12].position, (Platform::Engine::Vector3{0, -40, 0}));  // "C" on line 1
  EXPECT_EQ(base[0].color, (Platform::Engine::Color32{255, 255, 255, 255}));

  auto recorder = object->AddComponent<TextMeshRecorder>();
  EXPECT_EQ(label.GetMesh().size(), 9u);
  EXPECT_EQ(label.GetMesh().size(), 9u);
  EXPECT_EQ(recorder->calls, 1) << "a kept mesh is not rewritten again";
  label.SetVerticesDirty();
  label.GetMesh();
  EXPECT_EQ(recorder->calls, 2);
  recorder->SetEnabled(false);
  label.SetText("AB");
  EXPECT_EQ(label.GetMesh().size(), 12u);
}

// Appends a moved copy of the stream, as a shadow does.
class TextMeshDoubler : public Platform::Engine::Behaviour, public Platform::Engine::IMeshModifier {
 public:
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    const size_t count = vertices.size();
    vertices.resize(2 * count);
    for (size_t i = 0; i < count; ++i) {
      vertices[count + i] = vertices[i];
      vertices[count + i].position.x += 1;
    }
  }
};

// The mesh is built again into the list it replaces: what was drawn
// before, longer or shorter, leaves nothing behind.
TEST(TextMesh, AMeshDrawnAgainIsTheMeshAFreshLabelDraws) {
  Platform::Engine::Runtime runtime;
  runtime.Registry().Register<TextMeshDoubler, Platform::Engine::Behaviour>("TextMeshDoubler", "TextMeshDoubler");
  const auto drawn = [&](const char* text) {
    const auto object = runtime.CreateUIObject("Fresh");
    auto& label = *object->AddComponent<Platform::Engine::Text>();
    label.SetWrapping(false);
    label.SetText(text);
    object->AddComponent<TextMeshDoubler>();
    return label.GetMesh();
  };
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<Platform::Engine::Text>();
  label.SetWrapping(false);
  object->AddComponent<TextMeshDoubler>();
  for (const char* text : {"ABC", "ABC", "A", "ABCDE", "", "AB"}) {
    label.SetText(text);
    label.SetVerticesDirty();
    EXPECT_EQ(label.GetMesh(), drawn(text)) << text;
    EXPECT_EQ(label.BuildBaseMesh().size() * 2, label.GetMesh().size()) << text;
  }
}

// --- The quad mesh: one quad a UTF-16 unit at a fixed advance, a
// placeholder tag one slot, the triangle stream six vertices a quad.


using Platform::Engine::Vector3;
using Platform::Engine::VertexHelper;

class QuadMeshProbe : public Platform::Engine::Text {
 public:
  void SetVerticesDirty() override {
    Text::SetVerticesDirty();
    ++dirtied;
  }
  int dirtied = 0;
  int populated = 0;

 protected:
  void OnPopulateMesh(VertexHelper& toFill) override {
    Text::OnPopulateMesh(toFill);
    ++populated;
  }
};

TEST(TextQuadMesh, EveryUtf16UnitIsOneQuadAndAPlaceholderOneSlot) {
  Platform::Engine::Runtime runtime;
  runtime.Registry().Register<QuadMeshProbe, Platform::Engine::Text>("QuadMeshProbe", "QuadMeshProbe");
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<QuadMeshProbe>();
  label.SetWrapping(false);
  label.SetFontSize(20);
  // a, blank, 中, the pair (two units), a placeholder, '\n', b.
  label.SetText("a 中\xF0\x9F\x98\x80<quad name=P />\nb");
  EXPECT_GE(label.dirtied, 1) << "SetText reaches the override";

  VertexHelper mesh;
  label.PopulateMesh(mesh);
  EXPECT_EQ(label.populated, 1);
  ASSERT_EQ(mesh.currentVertCount(), 8 * 4);
  std::vector<UIVertex> stream;
  mesh.GetUIVertexStream(stream);
  ASSERT_EQ(stream.size(), 8u * 6);

  // Slot i starts at x = 10 i (advance 0.5 × 20); corners top-left,
  // top-right, bottom-right, bottom-left.
  const auto topLeft = [&](int slot) { return mesh.Vertices()[static_cast<size_t>(slot) * 4].position; };
  EXPECT_EQ(topLeft(1), (Vector3{10, 0, 0}));  // the blank has its quad
  EXPECT_EQ(topLeft(4), (Vector3{40, 0, 0}));  // the second half of the pair
  EXPECT_EQ(topLeft(5), (Vector3{50, 0, 0}));  // the placeholder ...
  EXPECT_EQ(mesh.Vertices()[5 * 4 + 1].position, (Vector3{70, 0, 0}));  // ... a font size wide
  EXPECT_EQ(mesh.Vertices()[5 * 4 + 2].position, (Vector3{70, -20, 0}));
  EXPECT_EQ(topLeft(6), (Vector3{70, 0, 0}));  // the line break is zero wide
  EXPECT_EQ(mesh.Vertices()[6 * 4 + 1].position, (Vector3{70, 0, 0}));
  EXPECT_EQ(topLeft(7), (Vector3{0, -20, 0}));  // b on the next line

  // The stream's last vertex of slot i is that quad's top-left corner.
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(stream[static_cast<size_t>(6 * slot + 5)], mesh.Vertices()[static_cast<size_t>(4 * slot)]);
    EXPECT_EQ(stream[static_cast<size_t>(6 * slot + 2)], mesh.Vertices()[static_cast<size_t>(4 * slot + 2)]);
  }

  // A vertex set outside the mesh is refused.
  EXPECT_FALSE(mesh.TrySetUIVertex(UIVertex{}, 32));
  EXPECT_FALSE(mesh.TrySetUIVertex(UIVertex{}, -1));
  EXPECT_TRUE(mesh.TrySetUIVertex(UIVertex{}, 31));
  label.PopulateMesh(mesh);  // cleared first
  EXPECT_EQ(mesh.currentVertCount(), 32);
  EXPECT_EQ(mesh.currentIndexCount(), 48);
}

TEST(TextQuadMesh, AnUnclosedOrBrokenTagIsPlainText) {
  Platform::Engine::Runtime runtime;
  const auto object = runtime.CreateUIObject("Label");
  auto& label = *object->AddComponent<Platform::Engine::Text>();
  label.SetWrapping(false);
  for (const char* text : {"<quad name=P", "<quad name=P\n/>", "<quad/>"}) {
    label.SetText(text);
    VertexHelper mesh;
    label.PopulateMesh(mesh);
    EXPECT_EQ(mesh.currentVertCount(), 4 * static_cast<int32_t>(std::string_view(text).size())) << text;
  }
}

}  // namespace
