// The component, animation and label shortcuts: canvases with or without
// their hit-test component, get-or-add, layers, material vectors,
// animators with and without a controller, label heights rounded up,
// alignment, the clipboard and render textures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "game_utils/ui_animation_com.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/clipboard.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Animator;
using Platform::Engine::Canvas;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

class FunUiComponentsTest : public ::testing::Test {
 protected:
  // Components are also added by type name below, which needs them in this engine's registry
  // first.
  FunUiComponentsTest() { GameUtils::RegisterGameUtilsComponents(engine.Registry()); }
  // Counts the components of a type on the object itself and on everything below it.
  static int Count(const SceneObject& o, const char* type) {
    return static_cast<int>(o.GetComponentsInChildren(type, true).size());
  }

  Platform::Engine::Runtime engine;
};

TEST_F(FunUiComponentsTest, BindCanvasAddsARaycasterOnlyWhenAskedAndMissing) {
  struct Row {
    const char* name;
    bool hasCanvas;
    bool hasRaycaster;
    bool bind;
    int raycasters;
  };
  // The last row shows that not asking leaves an existing raycaster in place; it is never taken
  // away.
  const std::vector<Row> rows = {
      {"bare, not asked", false, false, false, 0},
      {"bare, asked", false, false, true, 1},
      {"has both, asked", true, true, true, 1},
      {"has a canvas, asked", true, false, true, 1},
      {"has a raycaster, not asked", false, true, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto o = engine.CreateUIObject("Form");
    if (row.hasCanvas) o->AddComponent<Canvas>()->SetEnabled(false);  // a disabled one counts
    if (row.hasRaycaster) o->AddComponent("ClientGraphicsRaycaster");
    Fun::BindCanvas(*o, row.bind);
    // The repeated call must change nothing: the counts below hold for one call and for two.
    Fun::BindCanvas(*o, row.bind);
    EXPECT_EQ(Count(*o, "Canvas"), 1);
    EXPECT_EQ(Count(*o, "ClientGraphicsRaycaster"), row.raycasters);
  }
}

TEST_F(FunUiComponentsTest, BindersGetOrAddOne) {
  auto o = engine.CreateUIObject("Form");
  const auto animation = Fun::BindUIAnimationCom(*o);
  const auto safeArea = Fun::BindUIAdaptScreenSafeArea(*o);
  ASSERT_TRUE(animation);
  ASSERT_TRUE(safeArea);
  // Comparing the pointers shows that the second call returned the first component, not an equal
  // new one.
  EXPECT_EQ(Fun::BindUIAnimationCom(*o).Get(), animation.Get());
  EXPECT_EQ(Fun::BindUIAdaptScreenSafeArea(*o).Get(), safeArea.Get());
  EXPECT_EQ(o->ComponentCount(), 3);  // the transform and the two
}

TEST_F(FunUiComponentsTest, SortingLayerCoversTheSubtree) {
  auto root = engine.CreateObject("Root");
  auto child = engine.CreateObject("Child", &root->GetTransform());
  auto leaf = engine.CreateObject("Leaf", &child->GetTransform());
  // An inactive child must not stop the walk: both it and the leaf beneath it have to get the
  // layer.
  child->SetActive(false);
  Fun::SetSortingLayer(*root, 5);
  for (const auto& o : {root, child, leaf}) EXPECT_EQ(o->GetLayer(), 5) << o->GetName();
  // 32 is refused with an exception rather than being cut down to a valid layer.
  EXPECT_THROW(Fun::SetSortingLayer(*root, 32), CommonLang::ArgumentOutOfRangeException);
}

TEST_F(FunUiComponentsTest, MaterialVectorIsXYWithZeroRest) {
  Platform::Engine::Material material(nullptr, "Flow");
  // Starts with nines everywhere, so zeros in the last two places can only come from the call
  // itself.
  material.SetVector("_Offset", {9, 9, 9, 9});
  Fun::SetMaterialVector(&material, "_Offset", 0.5f, -2);
  EXPECT_EQ(material.GetVector("_Offset"), (Platform::Engine::Vector4{0.5f, -2, 0, 0}));
  Fun::SetMaterialVector(nullptr, "_Offset", 1, 1);  // nothing to set
}

TEST_F(FunUiComponentsTest, AnimatorHelpersWithAndWithoutAController) {
  auto animated = engine.CreateObject("Animated");
  const auto animator = animated->AddComponent<Animator>();
  // Switched off first, so that it becomes visible which helper enables the animator and which
  // does not.
  animator->SetEnabled(false);
  auto still = engine.CreateObject("Still");

  Fun::PlayAni_Name(animator.Get(), "Idle");
  EXPECT_EQ(animator->GetLastPlayedState(), "Idle");
  EXPECT_FALSE(animator->IsEnabled());  // the plain form does not enable
  // A null animator is accepted and does nothing; the play count further down confirms that.
  Fun::PlayAni_Name(nullptr, "Idle");

  Fun::PlayAni_Trans_Name(*animated, "Open");
  EXPECT_TRUE(animator->IsEnabled());
  EXPECT_EQ(animator->GetLastPlayedState(), "Open");
  // One play for "Idle" and one for "Open".
  EXPECT_EQ(animator->PlayCount(), 2);
  Fun::StopAni_Trans_Name(*animated);
  EXPECT_FALSE(animator->IsEnabled());
  // Stopping only disables the animator; it does not play a state to do so.
  EXPECT_EQ(animator->PlayCount(), 2);

  // An object without an animator is passed over silently by both helpers.
  Fun::PlayAni_Trans_Name(*still, "Open");
  Fun::StopAni_Trans_Name(*still);
  EXPECT_EQ(still->ComponentCount(), 1);  // nothing added
}

// Font 14; heights are lines × 14 × line spacing plus the margins.
TEST_F(FunUiComponentsTest, TextHeightIsThePreferredHeightRoundedUp) {
  struct Row {
    const char* name;
    float lineSpacing;
    float top;
    float bottom;
    float layoutHeight;  // an explicit layout element's, when above 0
    int expected;
  };
  // Two lines of font 14 give 2 × 14 × 1 = 28. A margin of 0.25 makes 28.25, which rounds up to
  // 29. Two margins of 0.5 add up to a whole 1 before rounding, so the result is 29 and not 30. In
  // the last row the layout element's 40.2 replaces the label's own 28 and rounds up to 41.
  const std::vector<Row> rows = {
      {"whole", 1, 0, 0, 0, 28},
      {"a bit over", 1, 0.25f, 0, 0, 29},
      {"spacing", 1.1f, 0, 0, 0, 31},  // 30.8
      {"margins make it whole", 1, 0.5f, 0.5f, 0, 29},
      {"the layout utility decides", 1, 0, 0, 40.2f, 41},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto o = engine.CreateUIObject("Label");
    // The width of 70 decides where the text wraps. The height of 10 is smaller than any expected
    // result, so an answer taken from the rectangle would be noticed. The reference cast throws if
    // the object has no RectTransform.
    dynamic_cast<Platform::Engine::RectTransform&>(o->GetTransform()).SetSizeDelta({70, 10});
    const auto label = o->AddComponent<LangTextBase>();
    label->SetText("abcdefghijk");  // two lines at 70 wide
    label->SetLineSpacing(row.lineSpacing);
    label->SetMargin({0, row.top, 0, row.bottom});
    if (row.layoutHeight > 0)
      o->AddComponent<Platform::Engine::LayoutElement>()->SetPreferredHeight(row.layoutHeight);
    EXPECT_EQ(Fun::GetTxtHeight(*label), row.expected);
    // Text, spacing and margin were all changed, yet measuring may cost only one rebuild of the
    // label.
    EXPECT_EQ(label->RebuildCount(), 1);
  }
}

TEST_F(FunUiComponentsTest, TextAlignmentTakesTheOptionsNumber) {
  const auto label = engine.CreateUIObject("Label")->AddComponent<LangTextBase>();
  Fun::SetTextAlignment(*label, 4);
  EXPECT_EQ(label->GetAlignment(), Platform::Engine::TextAnchor::MiddleCenter);
  // The number is refused before anything is stored, so the label keeps the alignment from the
  // first call.
  EXPECT_THROW(Fun::SetTextAlignment(*label, 9), CommonLang::ArgumentOutOfRangeException);
  EXPECT_EQ(label->GetAlignment(), Platform::Engine::TextAnchor::MiddleCenter);
}

TEST_F(FunUiComponentsTest, CopyTextFillsTheClipboardBeforeTheCallback) {
  std::string seen;
  // The callback reads the clipboard while CopyText is still running, so a callback made before
  // the copy would see an older text.
  Fun::CopyText("Invite 42", [&] { seen = Platform::Engine::Clipboard::GetText(); });
  EXPECT_EQ(seen, "Invite 42");
  // An empty callback is allowed; the text is copied all the same.
  Fun::CopyText("Plain", {});
  EXPECT_EQ(Platform::Engine::Clipboard::GetText(), "Plain");
}

TEST_F(FunUiComponentsTest, RenderTextureHasTheSizeAndDepthAsked) {
  const auto texture = Fun::CreateRenderTexture(256, 128, 24);
  EXPECT_EQ(texture->GetWidth(), 256);
  EXPECT_EQ(texture->GetHeight(), 128);
  EXPECT_EQ(texture->GetDepth(), 24);
  // The depth is checked against accepted values: 24 passes, while 8 throws.
  EXPECT_THROW(Fun::CreateRenderTexture(256, 128, 8), CommonLang::ArgumentOutOfRangeException);
}

}  // namespace
