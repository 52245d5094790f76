// The text effect's mesh rewrite (outline, shadow copy, gradients) and the
// number sprite row.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/widgets/customize_text_comp.h"
#include "ui/widgets/num_to_pic_tools.h"
#include "ui/widgets/timed_widgets.h"

namespace {

using Platform::Engine::Text;
using Platform::Engine::UIVertex;

class TextEffectsWorld : public ::testing::Test {
 protected:
  void SetUp() override { RegisterUiTextWidgetsComponents(mRuntime.Registry()); }
  // A label of `text` at font size 20 (ASCII glyphs 10 wide).
  Text& Label(const char* text) {
    mObject = mRuntime.CreateUIObject("Label");
    Text& label = *mObject->AddComponent<Text>();
    label.SetWrapping(false);
    label.SetFontSize(20);
    label.SetText(text);
    return label;
  }
  Platform::Engine::Runtime mRuntime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mObject;
};

float Width(const std::vector<UIVertex>& mesh, size_t first, size_t count) {
  float lo = mesh[first].position.x, hi = lo;
  for (size_t i = first; i < first + count; ++i) {
    lo = std::min(lo, mesh[i].position.x);
    hi = std::max(hi, mesh[i].position.x);
  }
  return hi - lo;
}

TEST_F(TextEffectsWorld, AnOutlineGrowsTheGlyphAndKeepsItsTextureRectangle) {
  Text& label = Label("A");
  const std::vector<UIVertex> plain = label.BuildBaseMesh();
  auto effect = mObject->AddComponent<CustomizeTextComp>();
  effect->SetOutlineWidth(2);
  const std::vector<UIVertex>& mesh = label.GetMesh();
  ASSERT_EQ(mesh.size(), 6u);
  EXPECT_FLOAT_EQ(Width(plain, 0, 6), 10);
  EXPECT_FLOAT_EQ(Width(mesh, 0, 6), 14);
  const float du = 1.0f / 16;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(mesh[i].uv[1].x, plain[0].uv[0].x) << i;
    EXPECT_FLOAT_EQ(mesh[i].uv[2].x, plain[0].uv[0].x + du) << i;
  }
  // Texture coordinates grow in the same proportion: 14 / 10 of the cell.
  float uLo = 1, uHi = 0;
  for (const UIVertex& v : mesh) uLo = std::min(uLo, v.uv[0].x), uHi = std::max(uHi, v.uv[0].x);
  EXPECT_NEAR(uHi - uLo, du * 1.4f, 1e-6);
  EXPECT_EQ(label.GetMaterial()->GetShader()->GetName(), "Customize/TextEffect");
}

TEST_F(TextEffectsWorld, AShadowCopyDrawsFirstShiftedWithItsOwnAlpha) {
  struct Case {
    bool alphaStand;
    float textAlpha;
    uint8_t shadowAlpha;
  };
  for (const Case c : {Case{false, 128 / 255.0f, 128}, Case{true, 128 / 255.0f, 255}}) {
    Text& label = Label("AB");
    label.SetColor({1, 1, 1, c.textAlpha});
    auto effect = mObject->AddComponent<CustomizeTextComp>();
    TextColorGradient shadow;
    shadow.colorKeys = {{{0, 0, 0, 1}, 0}};
    effect->SetShadowGradient(shadow);
    effect->SetShadowOutlineOffset({2, -2});
    effect->SetBShadowAlphaStand(c.alphaStand);
    effect->SetBUseShadow(true);
    const std::vector<UIVertex> plain = label.BuildBaseMesh();
    const std::vector<UIVertex>& mesh = label.GetMesh();
    ASSERT_EQ(mesh.size(), 2 * plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_FLOAT_EQ(mesh[i].position.x, plain[i].position.x + 2) << i;
      EXPECT_FLOAT_EQ(mesh[i].position.y, plain[i].position.y - 2) << i;
      EXPECT_FLOAT_EQ(mesh[i].uv[3].x, -1);
      EXPECT_EQ(mesh[i].color.a, c.shadowAlpha);
      EXPECT_EQ(mesh[i].color.r, 0);
      // The text follows, in place and in its own colour.
      EXPECT_EQ(mesh[plain.size() + i].position, plain[i].position) << i;
      EXPECT_EQ(mesh[plain.size() + i].color, plain[i].color) << i;
    }
  }
}

TEST_F(TextEffectsWorld, AGradientRunsFromTheTopOfTheFirstLineToTheBottomOfTheLast) {
  Text& label = Label("A\nB");
  auto effect = mObject->AddComponent<CustomizeTextComp>();
  TextColorGradient gradient;
  gradient.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
  effect->SetTextGradient(gradient);
  effect->SetBUseTextGradient(true);
  const std::vector<UIVertex>& mesh = label.GetMesh();
  ASSERT_EQ(mesh.size(), 12u);
  EXPECT_EQ(mesh[1].color, (Platform::Engine::Color32{255, 0, 0, 255}));  // top-left, first line
  EXPECT_EQ(mesh[6 + 0].color, (Platform::Engine::Color32{0, 0, 255, 255}));  // bottom-left, last line
}

TEST_F(TextEffectsWorld, AFlatGradientTakesItsStartColour) {
  std::vector<UIVertex> flat(3);
  TextColorGradient gradient;
  gradient.colorKeys = {{{0, 1, 0, 1}, 0}, {{1, 0, 0, 1}, 1}};
  CustomizeTextComp::ApplyGradient(flat, gradient);
  for (const UIVertex& v : flat) EXPECT_EQ(v.color, (Platform::Engine::Color32{0, 255, 0, 0}));
}

TEST_F(TextEffectsWorld, ANumberRowIsCentredAndHidesSpareRenderers) {
  const auto prefab = mRuntime.CreateObject("Num");
  prefab->AddComponent<Platform::Engine::SpriteRenderer>();
  const auto row = mRuntime.CreateObject("Row");
  auto tools = row->AddComponent<NumToPicTools>();
  tools->numPrefab = prefab;
  NumToPicTools::RendererList list;
  tools->Show(list, "123", &row->GetTransform());
  tools->Show(list, "12", &row->GetTransform());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FLOAT_EQ(list[0]->GetTransform().GetLocalPosition().x, -10);
  EXPECT_FLOAT_EQ(list[1]->GetTransform().GetLocalPosition().x, 10);
  EXPECT_EQ(list[1]->GetSprite(), "StageNum_2");
  EXPECT_TRUE(list[0]->IsEnabled());
  EXPECT_FALSE(list[2]->IsEnabled());
  EXPECT_EQ(tools->numLength, 2);
}

}  // namespace
