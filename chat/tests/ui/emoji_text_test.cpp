// The emoji label: one pooled image per placeholder, its slot in the
// label's quad mesh, the placeholder's quad collapsed under the image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/str.h"
#include "chat/ui/chat_markup_registration.h"
#include "chat/ui/emoji_text.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/vertex_helper.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::Vector2;

// Placeholders as long as the label's index rule assumes.
constexpr const char* kEmojiTextQuadA = "<quad name=Picture_3000 />";
constexpr const char* kEmojiTextQuadB = "<quad name=Picture_3001 />";

class EmojiTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    LangText::RegisterType(runtime.Registry());
    RegisterLuaScriptComponents(runtime.Registry());
    RegisterChatMarkupComponents(runtime.Registry());
    object = runtime.CreateUIObject("Label");
    object->SetLayer(5);
    label = object->AddComponent<EmojiText>().Get();
    label->SetWrapping(false);
    label->SetFontSize(20);
  }

  std::vector<bool> PoolEnabled() const {
    std::vector<bool> enabled;
    for (const Handle<Image>& image : label->imagePool) enabled.push_back(image && image->IsEnabled());
    return enabled;
  }
  static Platform::Engine::RectTransform& RectOf(const Image& image) { return *image.GetRectTransform(); }

  Platform::Engine::Runtime runtime;
  Handle<Platform::Engine::SceneObject> object;
  EmojiText* label = nullptr;
};

TEST_F(EmojiTextTest, EachPlaceholderTakesOneSlotAndOneEnabledImage) {
  EXPECT_EQ(EmojiText::regularLength, 26);
  label->SetText(CommonLang::Str(std::string("ab") + kEmojiTextQuadA + "cd" + kEmojiTextQuadB));
  // First at 2: slot c = 3. Second at 30, one placeholder before: c = 30 − 24.
  EXPECT_EQ(label->imagesMatchIndex, (std::vector<int32_t>{17, 35}));
  EXPECT_EQ(label->imageVertexIndex, (std::vector<int32_t>{11, 23}));
  ASSERT_EQ(label->imagePool.size(), 2u);
  EXPECT_EQ(PoolEnabled(), (std::vector<bool>{true, true}));
  for (const Handle<Image>& image : label->imagePool) {
    EXPECT_EQ(RectOf(*image).GetSizeDelta(), (Vector2{20, 20}));
    EXPECT_EQ(image->GetSceneObject().GetLayer(), 5);
    EXPECT_EQ(image->GetTransform().ParentOrNull(), &object->GetTransform());
  }

  // Laid out: the image's centre half an image right of and below the
  // slot's top-left corner, 4 lower; the slot's quad collapses to that corner.
  Platform::Engine::VertexHelper mesh;
  label->PopulateMesh(mesh);
  ASSERT_EQ(mesh.currentVertCount(), 6 * 4);  // a, b, placeholder, c, d, placeholder
  EXPECT_EQ(RectOf(*label->imagePool[0]).GetAnchoredPosition(), (Vector2{20 + 10, -10 - 4}));
  EXPECT_EQ(RectOf(*label->imagePool[1]).GetAnchoredPosition(), (Vector2{20 + 20 + 20 + 10, -10 - 4}));
  for (int32_t i = 8; i < 12; ++i) {
    Platform::Engine::UIVertex v;
    mesh.PopulateUIVertex(v, i);
    EXPECT_EQ(v.position, (Platform::Engine::Vector3{20, 0, 0})) << i;
    EXPECT_EQ(v.uv[0], (Platform::Engine::Vector4{0, 0, 0, 0})) << i;
  }
  Platform::Engine::UIVertex untouched;
  mesh.PopulateUIVertex(untouched, 12);  // "c" keeps its glyph
  EXPECT_NE(untouched.uv[0], (Platform::Engine::Vector4{0, 0, 0, 0}));

  // One placeholder left: the pool keeps both, the second disabled; none
  // left: every pool image disabled.
  label->SetText(CommonLang::Str(std::string(kEmojiTextQuadA)));
  EXPECT_EQ(label->imagesMatchIndex, (std::vector<int32_t>{5}));
  EXPECT_EQ(PoolEnabled(), (std::vector<bool>{true, false}));
  label->SetText(CommonLang::Str("plain"));
  EXPECT_TRUE(label->imagesMatchIndex.empty());
  EXPECT_EQ(PoolEnabled(), (std::vector<bool>{false, false}));
}

TEST_F(EmojiTextTest, APlaceholderPastTheStreamKeepsItsImageAtTheOrigin) {
  // Longer placeholders than the rule assumes: the second's slot lies
  // past the two slots the mesh has.
  label->SetText(CommonLang::Str("<quad name=Picture_300000 /><quad name=Picture_300001 />"));
  EXPECT_EQ(label->imagesMatchIndex, (std::vector<int32_t>{5, 23}));
  Platform::Engine::VertexHelper mesh;
  label->PopulateMesh(mesh);
  ASSERT_EQ(mesh.currentVertCount(), 8);
  EXPECT_EQ(RectOf(*label->imagePool[0]).GetAnchoredPosition(), (Vector2{10, -14}));
  EXPECT_EQ(RectOf(*label->imagePool[1]).GetAnchoredPosition(), (Vector2{0, 0}));
}

TEST_F(EmojiTextTest, ThePoolRefillsFromTheLabelsActiveImages) {
  const Handle<Image> own =
      runtime.CreateUIObject("Own", &object->GetTransform())->AddComponent<Image>();
  const Handle<Image> hidden =
      runtime.CreateUIObject("Hidden", &object->GetTransform())->AddComponent<Image>();
  hidden->GetSceneObject().SetActive(false);
  label->SetText(CommonLang::Str(std::string(kEmojiTextQuadA)));
  ASSERT_EQ(label->imagePool.size(), 1u);
  EXPECT_EQ(label->imagePool[0], own) << "an active image under the label is reused";

  // Every pooled image destroyed: the pool is found again, then grown.
  runtime.DestroyImmediate(&own->GetSceneObject());
  label->SetText(CommonLang::Str(std::string(kEmojiTextQuadA) + kEmojiTextQuadB));
  ASSERT_EQ(label->imagePool.size(), 2u);
  EXPECT_FALSE(label->imagePool[0] == hidden);
  EXPECT_FALSE(label->imagePool[1] == hidden);
  EXPECT_EQ(PoolEnabled(), (std::vector<bool>{true, true}));
}

}  // namespace
