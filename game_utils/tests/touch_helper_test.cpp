// Presses, releases and whether they lie over UI: mouse and touch input,
// the editor's held button, canvas groups on the hit object, hits passed
// over for the next one, and the side bars of a tablet.

#include "game_utils/touch_helper.h"

#include <gtest/gtest.h>

#include <functional>

#include "game_utils/tests/position_test_world.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/screen.h"

namespace {

using Platform::Engine::Application;
using Platform::Engine::CanvasGroup;
using Platform::Engine::Input;
using Platform::Engine::TouchPhase;
using PositionTesting::PositionTestWorld;

// Both answers are listed for the same input, so a row also shows that a press is not taken for a
// release, or the reverse.
struct TouchHelperPressCase {
  const char* name;
  std::function<void()> script;  // the frame's input
  bool down;                     // IsTouch(…, false)
  bool up;                       // IsTouch(…, true)
};

TEST(TouchHelperTest, IsTouchReadsTheFramesPressOrRelease) {
  const TouchHelperPressCase cases[] = {
      {"mouse pressed", [] { Input::PressMouseButton(0); }, true, false},
      {"mouse released",
       [] {
         // EndFrame puts the press in an earlier frame, which leaves the release as the only
         // change in the frame being asked about.
         Input::PressMouseButton(0);
         Input::EndFrame();
         Input::ReleaseMouseButton(0);
       },
       false, true},
      {"mouse held outside the editor",
       [] {
         Input::PressMouseButton(0);
         Input::EndFrame();
       },
       false, false},
      {"mouse held in the editor",
       [] {
         // With the editor flag set, a button that is merely held answers true to both questions;
         // the same input without the flag, in the row above, answers false to both.
         Application::SetEditor(true);
         Input::PressMouseButton(0);
         Input::EndFrame();
       },
       true, true},
      {"mouse held in the editor with touch support",
       [] {
         Application::SetEditor(true);
         Input::SetTouchSupported(true);
         Input::PressMouseButton(0);
         Input::EndFrame();
       },
       true, true},
      {"first touch began",
       [] {
         Input::SetTouchSupported(true);
         Input::SetTouches({{1, {10, 10}, {}, TouchPhase::Began}});
       },
       true, false},
      {"first touch ended",
       [] {
         Input::SetTouchSupported(true);
         Input::SetTouches({{1, {10, 10}, {}, TouchPhase::Ended}});
       },
       false, true},
      {"only the second touch began",
       [] {
         Input::SetTouchSupported(true);
         // IsTouch goes by the first entry alone. That one is Stationary, so the Began of the
         // second goes unreported.
         Input::SetTouches(
             {{1, {10, 10}, {}, TouchPhase::Stationary}, {2, {20, 20}, {}, TouchPhase::Began}});
       },
       false, false},
      {"touch support ignores the mouse",
       [] {
         Input::SetTouchSupported(true);
         Input::PressMouseButton(0);
       },
       false, false},
      {"nothing", [] {}, false, false},
  };
  for (const TouchHelperPressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The scripts change static Input and Application state and never undo it, so each row relies
    // on a new world, built before its script runs, for a clean start. The last row expects false
    // twice right after a row that left the button pressed.
    PositionTestWorld world;
    c.script();
    EXPECT_EQ(TouchHelper::IsTouch(nullptr, false), c.down);
    EXPECT_EQ(TouchHelper::IsTouch(nullptr, true), c.up);
  }
}

struct TouchHelperOverUiCase {
  const char* name;
  std::function<void(PositionTestWorld&)> build;
  Platform::Engine::Vector2 point;
  bool overUi;
};

TEST(TouchHelperTest, PointsOverUiThatTakesThem) {
  using W = PositionTestWorld;
  // Each call adds another CanvasGroup, so calling it twice on one image gives that object two
  // groups.
  const auto group = [](const Platform::Engine::Handle<Platform::Engine::Image>& image) {
    return image->GetSceneObject().AddComponent<CanvasGroup>();
  };
  // The view spans 0.1 to 0.9 of the width, leaving a bar on either side. The rows below fit a
  // width of 1000: 0.1 * 1000 = 100, so x = 99 is in the left bar, x = 100 is already in the view,
  // and 901 is past the right edge at 900.
  const auto tablet = [] {
    UIManagerPort::isTablet = true;
    UIManagerPort::cameraViewRect = {0.1f, 0, 0.8f, 1};
  };
  const TouchHelperOverUiCase cases[] = {
      {"plain image",
       [](W& w) {
         w.AddUiImage("Button", {300, 200});
       },
       {320, 210},
       true},
      {"beside the image",
       [](W& w) {
         w.AddUiImage("Button", {300, 200});
       },
       {400, 210},
       false},
      {"alpha 0.1 reads as hidden",
       [&](W& w) {
         // The limit is exclusive: a group must have an alpha above 0.1 to count, so 0.1 fails and
         // 0.11 in the next row passes.
         group(w.AddUiImage("Button", {300, 200}))->SetAlpha(0.1f);
       },
       {300, 200},
       false},
      {"alpha 0.11 counts",
       [&](W& w) {
         group(w.AddUiImage("Button", {300, 200}))->SetAlpha(0.11f);
       },
       {300, 200},
       true},
      {"not interactable",
       [&](W& w) {
         group(w.AddUiImage("Button", {300, 200}))->SetInteractable(false);
       },
       {300, 200},
       false},
      {"one of two groups shuts it off",
       [&](W& w) {
         auto image = w.AddUiImage("Button", {300, 200});
         // This group keeps its defaults and would let the touch through; the second one, with
         // alpha 0, is enough to reject the object, so every group on it matters.
         group(image);
         group(image)->SetAlpha(0);
       },
       {300, 200},
       false},
      {"a parent's group does not count",
       [&](W& w) {
         auto image = w.AddUiImage("Button", {300, 200});
         // The parent is ruled out by its own group, so the true result must come from the child:
         // only groups on the hit object itself are consulted.
         auto child = w.engine.CreateUIObject("Label", &image->GetTransform());
         child->AddComponent<Platform::Engine::Image>();
         group(image)->SetInteractable(false);
       },
       {300, 200},
       true},
      {"a hidden top hit passes to the next",
       [&](W& w) {
         w.AddUiImage("Back", {300, 200});
         // A rejected hit does not end the search; the image behind it has no group and still
         // takes the point.
         group(w.AddUiImage("Front", {300, 200}))->SetAlpha(0);
       },
       {300, 200},
       true},
      {"tablet: left bar", [&](W&) { tablet(); }, {99, 250}, true},
      {"tablet: right bar", [&](W&) { tablet(); }, {901, 250}, true},
      {"tablet: bar edge belongs to the view", [&](W&) { tablet(); }, {100, 250}, false},
      {"tablet: inside the view without UI", [&](W&) { tablet(); }, {500, 250}, false},
      {"phone: the same point",
       [](W&) {
         // The view rect is the same as on the tablet, but isTablet is not set, so x = 99 does not
         // count as a bar.
         UIManagerPort::cameraViewRect = {0.1f, 0, 0.8f, 1};
       },
       {99, 250},
       false},
      {"tablet: a hidden hit in the bar is no bar touch",
       [&](W& w) {
         tablet();
         // x = 50 lies in the left bar, yet the bar counts only where nothing was hit. The image
         // is hit and then rejected for its alpha, and the answer stays false.
         group(w.AddUiImage("Strip", {50, 250}))->SetAlpha(0);
       },
       {50, 250},
       false},
  };
  for (const TouchHelperOverUiCase& c : cases) {
    SCOPED_TRACE(c.name);
    PositionTestWorld world;
    c.build(world);
    EXPECT_EQ(TouchHelper::IsPointerOverUIObject(c.point), c.overUi);
  }
}

TEST(TouchHelperTest, IsTouchOnUiTriesTheMouseOrEveryTouch) {
  PositionTestWorld world;
  world.AddUiImage("Button", {300, 200});
  Input::PressMouseButton(0);
  Input::SetMousePosition({300, 200, 0});
  EXPECT_TRUE(TouchHelper::IsTouchOnUI(nullptr, false));
  EXPECT_FALSE(TouchHelper::IsTouchOnUI(nullptr, true));  // no release this frame
  // The press still belongs to this frame; only the position has changed, so the position alone
  // turns the answer to false.
  Input::SetMousePosition({700, 200, 0});
  EXPECT_FALSE(TouchHelper::IsTouchOnUI(nullptr, false));

  Input::SetTouchSupported(true);
  // The touch that began is off the button, and the one on the button only moved. The result is
  // still true, because the phase is read from the first touch while the position may come from
  // another.
  Input::SetTouches(
      {{1, {700, 200}, {}, TouchPhase::Began}, {2, {300, 200}, {}, TouchPhase::Moved}});
  EXPECT_TRUE(TouchHelper::IsTouchOnUI(Platform::Engine::EventSystem::Current().get(), false));
  Input::SetTouches(
      {{1, {700, 200}, {}, TouchPhase::Began}, {2, {800, 200}, {}, TouchPhase::Moved}});
  EXPECT_FALSE(TouchHelper::IsTouchOnUI(nullptr, false));
  // The reverse case: the touch is on the button, but without a Began its position does not
  // matter.
  Input::SetTouches({{1, {300, 200}, {}, TouchPhase::Moved}});
  EXPECT_FALSE(TouchHelper::IsTouchOnUI(nullptr, false));  // no touch began
}

}  // namespace
