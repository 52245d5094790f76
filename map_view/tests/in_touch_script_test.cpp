// Touch scripts: a good script plays its frames into Input with each
// finger's movement since the last frame; malformed scripts are refused
// with one line naming the frame, the touch and the member at fault.

#include <gtest/gtest.h>

#include <string>

#include "map_view/tests/in_touch_fixture.h"
#include "map_view/touch_script.h"

namespace {

using namespace InTesting;

TEST(InTouchScriptTest, FramesPlayIntoInput) {
  InInputGuard input;
  // The guard has just switched touch support on. It is switched off again so that the check after
  // Apply shows that applying a frame turns it on.
  Input::SetTouchSupported(false);
  std::string error;
  const auto script = TouchScript::Parse(R"({"frames": [
      [{"id": 0, "phase": "began", "x": 100, "y": 200}],
      [{"id": 0, "phase": "moved", "x": 110.5, "y": 190},
       {"id": 3, "phase": "began", "x": 5, "y": 6}],
      [],
      [{"id": 3, "phase": "canceled", "x": 5, "y": 6},
       {"id": 0, "phase": "stationary", "x": 110.5, "y": 190}],
      [{"id": 0, "phase": "ended", "x": 111, "y": 190}]]})",
                                         &error);
  // Prints the parser's message if the script is refused; going on would read an empty optional.
  ASSERT_TRUE(script.has_value()) << error;
  ASSERT_EQ(script->FrameCount(), 5u);
  // Frame 1 is applied without frame 0 before it. The movement below therefore comes from the
  // script's own earlier frames and not from what Input held.
  script->Apply(1);
  EXPECT_TRUE(Input::TouchSupported());
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position.x, 110.5f);
  // 110.5 - 100 = 10.5 across and 190 - 200 = -10 down the script's y values.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 10.5f);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition.y, -10);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
  // Finger 3 first appears in this frame, so it has no earlier position and its movement is 0.
  EXPECT_EQ(Input::GetTouch(1).deltaPosition.x, 0);
  script->Apply(2);
  // An empty frame is valid and clears the touches of the frame before.
  EXPECT_EQ(Input::TouchCount(), 0);
  // Touches keep the order of the script and are not sorted by finger: 3 comes before 0 here.
  EXPECT_EQ(script->FrameAt(3)[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(script->FrameAt(3)[1].phase, TouchPhase::Stationary);
  EXPECT_EQ(script->FrameAt(4)[0].phase, TouchPhase::Ended);
  // 111 - 110.5, measured from finger 0 in frame 3, where it was listed second.
  EXPECT_EQ(script->FrameAt(4)[0].deltaPosition.x, 0.5f);
  // A script without frames is accepted, and the error pointer may be null.
  EXPECT_TRUE(TouchScript::Parse(R"({"frames": []})", nullptr).has_value());
}

TEST(InTouchScriptTest, MalformedScriptsAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text has one fault, and frames and touches are counted from 0. 4294967296 is 2 to the
  // 32nd and does not fit the id. 1e300 is a finite double but far beyond the largest float, so it
  // is out of range and not malformed. For a repeated finger the later touch is named.
  const Case cases[] = {
      {"{\"frames\": [", "touch script: not valid JSON"},
      {"[]", "touch script: must be an object with \"frames\""},
      {"{}", "touch script: member \"frames\" is missing"},
      {R"({"frames": {}})", "touch script: member \"frames\" must be a list"},
      {R"({"frames": [[], 3]})", "touch script: frame 1: must be a list of touches"},
      {R"({"frames": [["x"]]})", "touch script: frame 0, touch 0: must be an object"},
      {R"({"frames": [[{"phase": "began", "x": 1, "y": 1}]]})",
       "touch script: frame 0, touch 0: member \"id\" is missing"},
      {R"({"frames": [[{"id": 1.5, "phase": "began", "x": 1, "y": 1}]]})",
       "touch script: frame 0, touch 0: member \"id\" must be a 32-bit integer"},
      {R"({"frames": [[{"id": 4294967296, "phase": "began", "x": 1, "y": 1}]]})",
       "touch script: frame 0, touch 0: member \"id\" must be a 32-bit integer"},
      {R"({"frames": [[{"id": 0, "x": 1, "y": 1}]]})",
       "touch script: frame 0, touch 0: member \"phase\" is missing"},
      {R"({"frames": [[], [{"id": 0, "phase": "cancelled", "x": 1, "y": 1}]]})",
       "touch script: frame 1, touch 0: member \"phase\" must be began, moved, stationary, ended "
       "or canceled"},
      {R"({"frames": [[{"id": 0, "phase": 1, "x": 1, "y": 1}]]})",
       "touch script: frame 0, touch 0: member \"phase\" must be began, moved, stationary, ended "
       "or canceled"},
      {R"({"frames": [[{"id": 0, "phase": "began", "y": 1}]]})",
       "touch script: frame 0, touch 0: member \"x\" is missing"},
      {R"({"frames": [[{"id": 0, "phase": "began", "x": 1, "y": "2"}]]})",
       "touch script: frame 0, touch 0: member \"y\" must be a finite number"},
      {R"({"frames": [[{"id": 0, "phase": "began", "x": 1e300, "y": 2}]]})",
       "touch script: frame 0, touch 0: member \"x\" is out of range"},
      {R"({"frames": [[{"id": 0, "phase": "began", "x": 1, "y": 2, "z": 0}]]})",
       "touch script: frame 0, touch 0: member \"z\" is not known"},
      {R"({"frames": [[{"id": 0, "phase": "began", "x": 1, "y": 2},
                       {"id": 0, "phase": "began", "x": 3, "y": 4}]]})",
       "touch script: frame 0, touch 1: member \"id\" repeats finger 0 of this frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new string for each case, so a message left from the case before cannot match.
    std::string error;
    EXPECT_FALSE(TouchScript::Parse(c.text, &error).has_value());
    // The whole line is compared, so a change of wording in the parser has to be made here too.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
