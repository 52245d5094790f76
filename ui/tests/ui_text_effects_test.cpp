// The text effect's mesh rewrite (outline, shadow copy, gradients) and the
// number sprite row.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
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

// A mesh with every kind of triangle the rewrite meets: glyph quads on
// two lines, a turned quad, a degenerate triangle, a trailing pair.
std::vector<UIVertex> TextEffectsMixedMesh(Text& label) {
  std::vector<UIVertex> mesh = label.BuildBaseMesh();
  const auto at = [](float x, float y, float u, float v, uint8_t a) {
    UIVertex vertex;
    vertex.position = {x, y, 0.5f};
    vertex.color = {10, 20, 30, a};
    vertex.uv[0] = {u, v, 0.25f, 0.75f};
    vertex.uv[3] = {0.5f, 0, 0, 0};
    return vertex;
  };
  // A quad turned by about 30 degrees.
  mesh.push_back(at(100, -50, 0.1f, 0.1f, 200));
  mesh.push_back(at(95, -41.3f, 0.1f, 0.2f, 100));
  mesh.push_back(at(103.7f, -36.3f, 0.2f, 0.2f, 50));
  mesh.push_back(at(3, 3, 0.3f, 0.3f, 7));  // degenerate: all in one point
  mesh.push_back(at(3, 3, 0.3f, 0.3f, 9));
  mesh.push_back(at(3, 3, 0.3f, 0.3f, 11));
  mesh.push_back(at(-7, 11, 0.9f, 0.9f, 255));  // trailing pair
  mesh.push_back(at(-5, 13, 0.8f, 0.95f, 0));
  for (size_t i = 0; i < mesh.size(); ++i) mesh[i].color.a = static_cast<uint8_t>(mesh[i].color.a - i * 7);
  return mesh;
}

// Two gradients, both widths and a shadow offset, none of them round.
void TextEffectsMixedSettings(CustomizeTextComp& effect) {
  effect.textGradient.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 1, 0, 0.5f}, 0.4f}, {{0, 0, 1, 1}, 1}};
  effect.shadowGradient.colorKeys = {{{0.2f, 0.3f, 0.4f, 0.6f}, 0}, {{1, 1, 0, 1}, 0.7f}};
  effect.outlineWidth = 1.7f;
  effect.shadowOutlineWidth = 0.9f;
  effect.shadowOutlineOffset = {2.3f, -1.1f};
}

// Bits 1, 2, 4, 8: shadow, text gradient, shadow gradient, the shadow's
// own alpha.
void TextEffectsSetFlags(CustomizeTextComp& effect, int bits) {
  effect.bUseShadow = bits & 1;
  effect.bUseTextGradient = bits & 2;
  effect.bUseShadowGradient = bits & 4;
  effect.bShadowAlphaStand = bits & 8;
}

// The rewrite of `base` by `effect`, step by step: the shadow copy
// outlined, shifted and shaded, then the text copy outlined and shaded.
std::vector<UIVertex> TextEffectsBySteps(const CustomizeTextComp& effect, const std::vector<UIVertex>& base) {
  std::vector<UIVertex> shadow;
  if (effect.bUseShadow) {
    shadow = base;
    CustomizeTextComp::ApplyOutline(shadow, effect.shadowOutlineWidth);
    effect.ApplyShadow(shadow, Platform::Engine::ToColor32(effect.shadowGradient.FirstColor()));
    if (effect.bUseShadowGradient) CustomizeTextComp::ApplyGradient(shadow, effect.shadowGradient);
  }
  std::vector<UIVertex> text = base;
  CustomizeTextComp::ApplyOutline(text, effect.outlineWidth);
  if (effect.bUseTextGradient) CustomizeTextComp::ApplyGradient(text, effect.textGradient);
  shadow.insert(shadow.end(), text.begin(), text.end());
  return shadow;
}

// Every combination of shadow, both gradients and the shadow's own alpha.
void TextEffectsExpectSteps(CustomizeTextComp& effect, const std::vector<UIVertex>& base) {
  for (int bits = 0; bits < 16; ++bits) {
    TextEffectsSetFlags(effect, bits);
    const std::vector<UIVertex> expected = TextEffectsBySteps(effect, base);
    std::vector<UIVertex> mesh = base;
    effect.ModifyMesh(mesh);
    ASSERT_EQ(mesh.size(), expected.size()) << bits;
    for (size_t i = 0; i < mesh.size(); ++i) ASSERT_EQ(mesh[i], expected[i]) << "case " << bits << " vertex " << i;
  }
}

TEST_F(TextEffectsWorld, TheOnePassRewriteGivesWhatTheStepsGiveInTurn) {
  Text& label = Label("AB C\nDEF");
  const std::vector<UIVertex> base = TextEffectsMixedMesh(label);
  auto effect = mObject->AddComponent<CustomizeTextComp>();
  TextEffectsMixedSettings(*effect);
  TextEffectsExpectSteps(*effect, base);
}

// The rewrite keeps the colours of the last heights and colours it met,
// starting from those of a vertex at +0 of colour 0: vertices there must
// not take the start for granted, and a run of new heights and colours
// must replace what is kept, on both sides of each triangle's centre.
TEST_F(TextEffectsWorld, TheRewriteGivesTheStepsColoursAtTheStartingKeyAndPastTheKeptOnes) {
  Label("A");
  std::vector<UIVertex> base;
  const auto at = [&base](float x, float y, Platform::Engine::Color32 color) {
    UIVertex vertex;
    vertex.position = {x, y, 0};
    vertex.color = color;
    vertex.uv[0] = {x / 64, y / 64, 0, 0};
    base.push_back(vertex);
  };
  // Triangles with a corner at +0 of colour 0, below and above the centre.
  at(0, 0, {0, 0, 0, 0});
  at(10, 0, {0, 0, 0, 0});
  at(10, 12, {0, 0, 0, 0});
  at(0, -12, {0, 0, 0, 0});
  at(10, -12, {0, 0, 0, 0});
  at(0, 0, {0, 0, 0, 0});
  // Then glyphs at heights and in colours that keep changing.
  for (int i = 0; i < 12; ++i) {
    const float y = static_cast<float>(i * 7 % 5) * 3.5f - 4;
    const Platform::Engine::Color32 color{static_cast<uint8_t>(40 * i), 90, 200, static_cast<uint8_t>(255 - 20 * i)};
    at(10.0f * i, y, color);
    at(10.0f * i + 8, y, color);
    at(10.0f * i + 8, y + 9, i % 3 == 0 ? Platform::Engine::Color32{0, 0, 0, 0} : color);
  }
  auto effect = mObject->AddComponent<CustomizeTextComp>();
  TextEffectsMixedSettings(*effect);
  TextEffectsExpectSteps(*effect, base);
}

// FNV-1a over the bit patterns of every field, so a change in any float
// shows, signed zeros included.
uint64_t TextEffectsMeshDigest(const std::vector<UIVertex>& mesh) {
  uint64_t h = 0xcbf29ce484222325ull;
  const auto mix = [&h](uint32_t word) {
    for (int b = 0; b < 4; ++b) h = (h ^ ((word >> (8 * b)) & 0xff)) * 0x100000001b3ull;
  };
  for (const UIVertex& v : mesh) {
    for (float f : {v.position.x, v.position.y, v.position.z}) mix(std::bit_cast<uint32_t>(f));
    mix(std::bit_cast<uint32_t>(v.color));
    for (const auto& uv : v.uv)
      for (float f : {uv.x, uv.y, uv.z, uv.w}) mix(std::bit_cast<uint32_t>(f));
  }
  return h;
}

TEST_F(TextEffectsWorld, TheRewriteOfAMixedMeshKeepsItsExactBits) {
  Text& label = Label("AB C\nDEF");
  const std::vector<UIVertex> base = TextEffectsMixedMesh(label);
  auto effect = mObject->AddComponent<CustomizeTextComp>();
  TextEffectsMixedSettings(*effect);
  // By flags: shadow, text gradient, shadow gradient, the shadow's own alpha.
  const uint64_t expected[16] = {
      0x26eba9b397fb01c0ull, 0x48c9f503a4f85edbull, 0xf1520c2591e2bbe4ull, 0x636bb23046ddc88full,
      0x26eba9b397fb01c0ull, 0x1a92ef7cd881d398ull, 0xf1520c2591e2bbe4ull, 0xb707da6229a72aecull,
      0x26eba9b397fb01c0ull, 0x0564d900156b1979ull, 0xf1520c2591e2bbe4ull, 0x0e00bee293c94571ull,
      0x26eba9b397fb01c0ull, 0x3924c2e72fa50cabull, 0xf1520c2591e2bbe4ull, 0x77f446b8f973285full};
  for (int bits = 0; bits < 16; ++bits) {
    TextEffectsSetFlags(*effect, bits);
    std::vector<UIVertex> mesh = base;
    effect->ModifyMesh(mesh);
    ASSERT_EQ(mesh.size(), base.size() * (effect->bUseShadow ? 2 : 1)) << bits;
    EXPECT_EQ(TextEffectsMeshDigest(mesh), expected[bits]) << "case " << bits;
  }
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
