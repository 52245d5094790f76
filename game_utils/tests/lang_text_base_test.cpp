// The label base: the gray tag on and off, rich text tags that take no
// room, and margins inside the wrap width and the preferred size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/layout.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector4;

// The components are registered in the constructor, before any test body asks for a label, and
// each test has an engine of its own. Some tests work on the stored string, where gray is a tag
// inside the text itself, others on the sizes that layout sees. Labels come from MakeLabel, whose
// width alone decides the wrapping; the rectangle's height stays at 100 and does not enter the
// expected sizes.
class LangTextBaseTest : public ::testing::Test {
 protected:
  LangTextBaseTest() { GameUtils::RegisterGameUtilsComponents(engine.Registry()); }

  // A label on a UI object `width` wide (0: no wrapping width).
  Handle<LangTextBase> MakeLabel(float width) {
    auto object = engine.CreateUIObject("Label");
    // The cast to a reference throws if the transform is not a RectTransform, so the object has to
    // be made as a UI object.
    dynamic_cast<RectTransform&>(object->GetTransform()).SetSizeDelta({width, 100});
    return object->AddComponent<LangTextBase>();
  }

  Platform::Engine::Runtime engine;
};

TEST_F(LangTextBaseTest, GrayTagGoesInFrontOnceAndCancelGivesTheTextBack) {
  struct Row {
    std::string text;
    std::string gray;
  };
  const std::string tag(LangTextBase::kGrayTag);
  // The gray form is the tag followed by the untouched text, with no closing tag added. Texts with
  // colour tags of their own check that cancelling leaves those alone, including a stray closing
  // tag.
  const std::vector<Row> rows = {
      {"", tag},
      {"Attack", tag + "Attack"},
      {"<color=#FF0000>Red</color>", tag + "<color=#FF0000>Red</color>"},
      {"a</color>", tag + "a</color>"},
  };
  // One label serves all rows. SetText replaces the whole string, so a row does not inherit the
  // gray state of the one before.
  const Handle<LangTextBase> label = MakeLabel(0);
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

TEST_F(LangTextBaseTest, GrayTagAnywhereCountsAndCancelTakesOutEveryOne) {
  const std::string tag(LangTextBase::kGrayTag);
  const Handle<LangTextBase> label = MakeLabel(0);
  label->SetText("a" + tag + "b");
  label->SetGray();  // held already, though not in front
  EXPECT_EQ(label->GetText(), "a" + tag + "b");
  // Tags in front, side by side and at the end must all go, not just the first one found.
  label->SetText(tag + "a" + tag + tag + "b" + tag);
  label->CancelGray();
  EXPECT_EQ(label->GetText(), "ab");
  // One pass, as a replace does: a tag that the removal puts together stays.
  label->SetText("<color=#" + tag + "747474>x");
  // Taking out the inner tag joins "<color=#" and "747474>" into a new gray tag. The removal does
  // not scan its own result again, so that one remains in front of the x.
  label->CancelGray();
  EXPECT_EQ(label->GetText(), tag + "x");
}

TEST_F(LangTextBaseTest, CancelOfALoneTagTakesItOff) {
  const Handle<LangTextBase> label = MakeLabel(0);
  label->SetText(std::string(LangTextBase::kGrayTag) + "cut");
  label->CancelGray();
  EXPECT_EQ(label->GetText(), "cut");
}

// Font 14: an ASCII character is 7 wide, a line 14 high.
TEST_F(LangTextBaseTest, PreferredSizeCountsShownTextAndMargins) {
  struct Row {
    const char* name;
    std::string text;
    float width;
    Vector4 margin;
    float preferredWidth;
    float preferredHeight;
  };
  // With a left margin of 7, 63 of the 70 units remain, room for nine characters, so ten need two
  // lines: 28 high. The preferred width ignores wrapping: 70 + 7 = 77. Margins of 6 + 6 in a width
  // of 10 leave no room, so each character takes its own line: 3 * 14 + 1 + 1 = 44. Empty text has
  // no line height, only 3 + 4 = 7. The size=20 tag changes neither width nor height.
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
    const Handle<LangTextBase> label = MakeLabel(row.width);
    label->SetText(row.text);
    label->SetMargin(row.margin);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), row.preferredWidth);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), row.preferredHeight);
    const auto& rect = dynamic_cast<const RectTransform&>(label->GetTransform());
    // The layout system, asked through the transform, must report the same height as the label
    // itself.
    EXPECT_FLOAT_EQ(Platform::Engine::LayoutUtility::GetPreferredHeight(rect), row.preferredHeight);
  }
}

TEST_F(LangTextBaseTest, CopyKeepsMarginsAndText) {
  const Handle<LangTextBase> label = MakeLabel(40);
  label->SetText("copied");
  label->SetMargin({1, 2, 3, 4});
  // The whole scene object is cloned, and the label is then looked up on the clone, so the values
  // checked are those of the copy.
  const auto copy = engine.Instantiate(label->GetSceneObject());
  const auto copied = copy->GetComponent<LangTextBase>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->GetText(), "copied");
  // Four different numbers, so a swapped or dropped side would show.
  EXPECT_EQ(copied->GetMargin(), (Vector4{1, 2, 3, 4}));
}

}  // namespace
