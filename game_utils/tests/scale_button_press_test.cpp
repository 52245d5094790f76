// A ScaleButton's press cycle on a stepped clock: presses refused while
// they come too quickly and accepted again after ResetButton, the shrink
// and the bounce, the click delayed into the bounce or fired at once, two
// touches that silence every handler, and the drags that cancel the look.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/scale_button_port.h"
#include "game_utils/scale_button.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::PointerEvent;
using Platform::Engine::PointerEventKind;

constexpr float kPressFrame = 1.0f / 64;

// Counts the releases that clear the opening flag.
class PressCountingPort final : public ScaleButtonPort {
 public:
  void ClearOnOpening() override { ++cleared; }
  int cleared = 0;
};

class ScaleButtonPressTest : public ::testing::Test {
 protected:
  ScaleButtonPressTest() {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    ScaleButtonPort::Install(port);
    object = runtime.CreateUIObject("Btn");
    button = object->AddComponent<ScaleButton>();
    button->OnClick().AddListener([this] { Note("click"); });
    button->OnTouchDown = [this] { Note("down"); };
    button->OnTouchUp = [this] { Note("up"); };
    Frames(16);  // game time 0.25 s: past the first wait
    frame = 0;
  }
  ~ScaleButtonPressTest() override {
    ScaleButtonPort::Install(nullptr);
    Platform::Engine::Input::Reset();
  }
  void Note(const std::string& what) { trace.push_back(what + "@" + std::to_string(frame)); }
  void Send(PointerEventKind kind, Platform::Engine::ScreenPoint at = {0, 0}) {
    Platform::Engine::SendPointerEvent(*object, PointerEvent{kind, at, 0});
  }
  // A press, its release and the click, all in one frame.
  void Tap() {
    Send(PointerEventKind::Down);
    Send(PointerEventKind::Up);
    Send(PointerEventKind::Click);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      runtime.Step(kPressFrame);
    }
  }
  float Scale() const { return object->GetTransform().GetLocalScale().x; }

  Platform::Engine::Runtime runtime;
  std::shared_ptr<PressCountingPort> port = std::make_shared<PressCountingPort>();
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  Platform::Engine::Handle<ScaleButton> button;
  std::vector<std::string> trace;
  int frame = 0;
};

TEST_F(ScaleButtonPressTest, RefusesAPressTooSoonUntilReset) {
  Tap();
  Frames(6);  // 0.09375 s: the bounce is under way
  const float bouncing = Scale();
  Tap();      // refused: no hooks, no new bounce, no click
  EXPECT_FALSE(button->clickEnabled);
  Frames(20);
  EXPECT_EQ(trace, (std::vector<std::string>{"down@0", "up@0", "click@8"}));
  EXPECT_NE(bouncing, 1.0f);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(port->cleared, 2);  // a refused release clears the flag too

  trace.clear();
  frame = 0;
  Tap();
  Frames(2);
  button->ResetButton();
  EXPECT_EQ(Scale(), 1.0f);
  Tap();  // at once after the reset
  Frames(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"down@0", "up@0", "down@2", "up@2", "click@10"}));
}

TEST_F(ScaleButtonPressTest, ShrinksThenBouncesBackToItsRest) {
  button->SetBaseScale(2);
  Send(PointerEventKind::Down);
  Frames(3);
  EXPECT_FLOAT_EQ(Scale(), 1.9f);
  Send(PointerEventKind::Up);
  float peak = 0;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    peak = std::max(peak, Scale());
  }
  EXPECT_FLOAT_EQ(peak, 2.2f);
  EXPECT_EQ(Scale(), 2.0f);
  EXPECT_EQ(button->upstep, 3);
  EXPECT_EQ(button->_tweener_4, nullptr);
  EXPECT_FALSE(button->touchStep);
}

TEST_F(ScaleButtonPressTest, ClickWaitsForTheBounceOnlyWhenScaling) {
  struct Case {
    float zoomIn;
    std::vector<std::string> trace;
    size_t heardBy7;  // entries heard after 7 frames
    bool scaled;
  };
  // 0.12 s is 7.68 frames: the delay runs out in the eighth.
  const Case cases[] = {{0.95f, {"down@0", "up@0", "click@8"}, 2, true},
                        {1.0f, {"down@0", "up@0", "click@0"}, 3, false}};
  for (const Case& c : cases) {
    trace.clear();
    frame = 0;
    button->ResetButton();
    button->SetButtonScale(c.zoomIn);
    Send(PointerEventKind::Down);
    Frames(1);
    const float pressed = Scale();
    frame = 0;
    Send(PointerEventKind::Up);
    Send(PointerEventKind::Click);
    Frames(7);
    EXPECT_EQ(trace.size(), c.heardBy7) << c.zoomIn;
    Frames(1);
    EXPECT_EQ(trace, c.trace) << c.zoomIn;
    EXPECT_EQ(pressed != 1.0f, c.scaled) << c.zoomIn;
  }
}

TEST_F(ScaleButtonPressTest, TwoTouchesSilenceEveryHandler) {
  Platform::Engine::Touch first;
  Platform::Engine::Touch second;
  second.fingerId = 1;
  Platform::Engine::Input::SetTouches({first, second});
  Tap();
  Frames(10);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(port->cleared, 0);
  EXPECT_EQ(button->clickTime, 0);

  Platform::Engine::Input::SetTouches({first});
  Tap();
  Frames(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"down@10", "up@10", "click@18"}));
  EXPECT_EQ(port->cleared, 1);
}

TEST_F(ScaleButtonPressTest, DragsPutTheRestScaleBack) {
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&object->GetTransform());
  ASSERT_NE(rect, nullptr);
  rect->SetSizeDelta({100, 100});  // centred on (0, 0): -50 up to 50, shrunk to 0.95 when pressed
  struct Case {
    PointerEventKind kind;
    Platform::Engine::ScreenPoint at;
    bool cancels;
  };
  const Case cases[] = {
      {PointerEventKind::BeginDrag, {0, 0}, true},
      {PointerEventKind::EndDrag, {45, -47}, false},
      {PointerEventKind::EndDrag, {50, 0}, true},
  };
  for (const Case& c : cases) {
    button->ResetButton();
    Send(PointerEventKind::Down);
    Frames(3);
    Send(c.kind, c.at);
    EXPECT_EQ(!button->touchStep, c.cancels) << c.at.x;
    EXPECT_EQ(Scale() == 1.0f, c.cancels) << c.at.x;
    Send(PointerEventKind::Up);
  }
  button->ResetButton();
  EXPECT_TRUE(button->IsInRange({-50, 49}));
  EXPECT_FALSE(button->IsInRange({0, 50}));
}

}  // namespace
