// The text label's glyph vertex stream and its mesh-modifier hook.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/render/text.h"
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

}  // namespace
