// The label core: the gray tag on and off, rich text tags that take no
// room, and margins inside the wrap width and the preferred size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_utils/lang_text.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector4;

// Gives each test a fresh engine with the components registered before the first label is made.
// The gray tests follow the text through SetText, SetGray and CancelGray, where gray is an opening
// and a closing tag stored around the text. The size tests set text and margins and compare the
// preferred size, asked of the label and of the layout system. MakeLabel fixes the rectangle's
// height at 100, and only the width matters to the wrapping.
class LangTextTest : public ::testing::Test {
 protected:
  LangTextTest() { GameUtils::RegisterGameUtilsComponents(engine.Registry()); }

  // A label on a UI object `width` wide (0: no wrapping width).
  Handle<LangText> MakeLabel(float width) {
    auto object = engine.CreateUIObject("Label");
    // A plain transform would make this reference cast throw, hence CreateUIObject.
    dynamic_cast<RectTransform&>(object->GetTransform()).SetSizeDelta({width, 100});
    return object->AddComponent<LangText>();
  }

  Platform::Engine::Runtime engine;
};

TEST_F(LangTextTest, GrayTagWrapsOnceAndCancelGivesTheTextBack) {
  struct Row {
    std::string text;
    std::string gray;
  };
  const std::string open(LangText::kGrayTagOpen);
  const std::string close(LangText::kGrayTagClose);
  // Both tags go around the text even when it is empty. The last two rows end in a closing tag of
  // their own, so cancelling must take off just the one that SetGray added and keep the text's.
  const std::vector<Row> rows = {
      {"", open + close},
      {"Attack", open + "Attack" + close},
      {"<color=#FF0000>Red</color>", open + "<color=#FF0000>Red</color>" + close},
      {"a</color>", open + "a</color>" + close},
  };
  // The label is reused, and every row begins with SetText, which replaces the whole string, tags
  // included.
  const Handle<LangText> label = MakeLabel(0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    label->SetText(row.text);
    label->CancelGray();  // not gray: nothing to take off
    EXPECT_EQ(label->GetText(), row.text);
    label->SetGray();
    label->SetGray();  // once is enough
    EXPECT_EQ(label->GetText(), row.gray);
    EXPECT_TRUE(label->IsGray());
    label->CancelGray();
    EXPECT_EQ(label->GetText(), row.text);
    EXPECT_FALSE(label->IsGray());
  }
}

TEST_F(LangTextTest, CancelOfATagWithoutItsCloseTakesOffTheOpeningTag) {
  const Handle<LangText> label = MakeLabel(0);
  // The opening tag is put in by hand with nothing to close it. CancelGray must still remove it
  // and must not cut into the text in search of a closing tag.
  label->SetText(std::string(LangText::kGrayTagOpen) + "cut");
  label->CancelGray();
  EXPECT_EQ(label->GetText(), "cut");
}

// Font 14: an ASCII character is 7 wide, a line 14 high.
TEST_F(LangTextTest, PreferredSizeCountsShownTextAndMargins) {
  struct Row {
    const char* name;
    std::string text;
    float width;
    Vector4 margin;
    float preferredWidth;
    float preferredHeight;
  };
  // Width is the longest unwrapped line plus left and right margins, height the wrapped lines plus
  // top and bottom. "abcd" is 4 * 7 + 1 + 3 = 32 by 14 + 2 + 4.5 = 20.5. A left margin of 7 leaves
  // 63 of 70, so the tenth character wraps and the height doubles to 28. Where the margins exceed
  // the rectangle, wrapping falls to one character a line, 42 + 2 = 44. A negative margin cannot
  // push the sum below 0.
  const std::vector<Row> rows = {
      {"plain", "abcd", 0, {}, 28, 14},
      {"tags take no room", "<color=#FF0000>ab</color><b>c</b><size=20>d</size>", 0, {}, 28, 14},
      {"an unknown tag is text", "<x>", 0, {}, 21, 14},
      {"margins add on", "abcd", 0, {1, 2, 3, 4.5f}, 32, 20.5f},
      {"fits the width", "abcdefghij", 70, {}, 70, 14},
      {"margins narrow the wrap", "abcdefghij", 70, {7, 0, 0, 0}, 77, 28},
      {"margins wider than the rectangle", "abc", 10, {6, 1, 6, 1}, 33, 44},
      {"empty text is its margins", "", 50, {0, 3, 0, 4}, 0, 7},
      {"never below zero", "", 0, {0, -3, 0, 0}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a new label, so no width or margin carries over.
    const Handle<LangText> label = MakeLabel(row.width);
    label->SetText(row.text);
    label->SetMargin(row.margin);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), row.preferredWidth);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), row.preferredHeight);
    const auto& rect = dynamic_cast<const RectTransform&>(label->GetTransform());
    // Checks that layout finds the label through its transform and gets the margins and the
    // wrapping included.
    EXPECT_FLOAT_EQ(Platform::Engine::LayoutUtility::GetPreferredHeight(rect), row.preferredHeight);
  }
}

TEST_F(LangTextTest, CopyKeepsMarginsAndText) {
  const Handle<LangText> label = MakeLabel(40);
  label->SetText("copied");
  label->SetMargin({1, 2, 3, 4});
  const auto copy = engine.Instantiate(label->GetSceneObject());
  const auto copied = copy->GetComponent<LangText>();
  // An ASSERT, because the lines below dereference the handle, and a clone without the component
  // should end the test here.
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->GetText(), "copied");
  EXPECT_EQ(copied->GetMargin(), (Vector4{1, 2, 3, 4}));
}

}  // namespace
