// Scripted input: touches, mouse buttons and keys held from frame to
// frame, the this-frame flags EndFrame clears, and the editor flag.

#include "platform/engine/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"

namespace Platform::Engine {
namespace {

// Drives the static Input state as a host would and reads it back as scripts see it. The rhythm is
// to script some input, read it, then call EndFrame, which drops the pressed and released flags,
// turns remaining touches stationary and removes finished ones. Input and the editor flag outlive
// a test, so the fixture resets Input before and after and puts the flag back to false afterwards.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Reset(); }
  ~InputTest() override {
    Input::Reset();
    Application::SetEditor(false);
  }

  // "held/down/up" of the left button, then each touch as "id:phase".
  static std::string Frame() {
    std::string text = std::string(Input::GetMouseButton(0) ? "H" : "-") +
                       (Input::GetMouseButtonDown(0) ? "D" : "-") +
                       (Input::GetMouseButtonUp(0) ? "U" : "-");
    for (int32_t i = 0; i < Input::TouchCount(); ++i) {
      // Indexed by the enumerator's value, so the names must stand in the order of TouchPhase.
      static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
      const Touch touch = Input::GetTouch(i);
      text += " " + std::to_string(touch.fingerId) + ":" + kPhases[static_cast<int>(touch.phase)];
    }
    return text;
  }
};

TEST_F(InputTest, StateHoldsUntilChangedAndEndFrameClearsTheFrameFlags) {
  struct Step {
    const char* name;
    void (*script)();
    const char* frame;
  };
  // The steps build on each other and cannot be reordered. When finger 7 is set before finger 3
  // the output still lists 3 first, as setting a known finger updates its entry in place. Ended
  // and cancelled touches are still listed in their own frame and are gone in the next.
  const Step steps[] = {
      {"nothing yet", [] {}, "---"},
      {"press and touch",
       [] {
         Input::PressMouseButton(0);
         Input::SetTouch({3, {10, 20}, {}, TouchPhase::Began});
       },
       "HD- 3:Began"},
      {"held: stationary", [] {}, "H-- 3:Stationary"},
      {"second finger, first moves",
       [] {
         Input::SetTouch({7, {50, 60}, {}, TouchPhase::Began});
         Input::SetTouch({3, {12, 20}, {2, 0}, TouchPhase::Moved});
       },
       "H-- 3:Moved 7:Began"},
      {"pressing again while held changes nothing", [] { Input::PressMouseButton(0); },
       "H-- 3:Stationary 7:Stationary"},
      {"release and lift",
       [] {
         Input::ReleaseMouseButton(0);
         Input::SetTouch({3, {12, 20}, {}, TouchPhase::Ended});
         Input::SetTouch({7, {50, 60}, {}, TouchPhase::Canceled});
       },
       "--U 3:Ended 7:Canceled"},
      {"all gone", [] {}, "---"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.script();
    // Read before EndFrame, or the D and U marks would already be cleared.
    EXPECT_EQ(Frame(), step.frame);
    Input::EndFrame();
  }
  // The last EndFrame left no touches, so even index 0 is out of range.
  EXPECT_THROW(Input::GetTouch(0), CommonLang::ArgumentOutOfRangeException);
  EXPECT_FALSE(Input::GetMouseButton(7));  // unknown buttons read as up
}

TEST_F(InputTest, KeysMousePositionTouchSupportAndTheEditorFlag) {
  Input::PressKey(KeyCode::BackQuote);
  EXPECT_TRUE(Input::GetKey(KeyCode::BackQuote));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::BackQuote));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  Input::EndFrame();
  EXPECT_TRUE(Input::GetKey(KeyCode::BackQuote));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::BackQuote));
  // A release acts at once: the key reads as up and no longer held without waiting for EndFrame.
  Input::ReleaseKey(KeyCode::BackQuote);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::BackQuote));
  EXPECT_FALSE(Input::GetKey(KeyCode::BackQuote));

  Input::SetMousePosition({300, 200, 0});
  // EndFrame clears flags, not the mouse position, which stays until it is set again.
  Input::EndFrame();
  EXPECT_EQ(Input::MousePosition(), (Vector3{300, 200, 0}));

  EXPECT_FALSE(Input::TouchSupported());
  Input::SetTouchSupported(true);
  EXPECT_TRUE(Input::TouchSupported());
  Input::SetTouches({{1, {}, {}, TouchPhase::Began}, {2, {}, {}, TouchPhase::Began}});
  EXPECT_EQ(Input::TouchCount(), 2);
  // Reset takes back touch support as well as the touches.
  Input::Reset();
  EXPECT_FALSE(Input::TouchSupported());
  EXPECT_EQ(Input::TouchCount(), 0);

  EXPECT_FALSE(Application::IsEditor());
  Application::SetEditor(true);
  EXPECT_TRUE(Application::IsEditor());
}

}  // namespace
}  // namespace Platform::Engine
