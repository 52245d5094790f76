// Pointer gestures on a stepped clock: short and long presses, the pulse
// while a long press lasts, StopClick, right clicks, and the script twin's
// handlers set from a real Lua state.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/pointer_events.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "game_utils/lifecycle_comp.h"
#include "ui/widgets/buttons_registration.h"
#include "ui/widgets/ui_event_trigger.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::PointerButton;
using Platform::Engine::PointerEvent;
using Platform::Engine::PointerEventKind;
using Platform::Engine::SceneObject;

// One sixty-fourth of a second is an exact binary fraction, so sums of frames carry no rounding
// and the frame numbers in the traces can be compared exactly.
constexpr float kButtonsFrame = 1.0f / 64;

// The handlers set in the constructor write what happened and in which frame into trace, so a test
// drives Send and Frames and then compares one list of strings that covers both order and timing.
class ButtonsGestureTest : public ::testing::Test {
 protected:
  // Components are registered before the object is created, because UIEventTrigger::Get needs its
  // type known to the runtime. The closing step goes straight to the runtime and leaves frame at
  // 0, so a press sent first in a test is stamped "@0".
  ButtonsGestureTest() {
    GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterUiButtonsComponents(runtime.Registry());
    object = runtime.CreateUIObject("Btn");
    trigger = UIEventTrigger::Get(object.Get());
    trigger->onPointerDown = [this](const PointerEvent&, SceneObject* o) { Note("down", o); };
    trigger->onPointerUp = [this](const PointerEvent&, SceneObject* o) { Note("up", o); };
    trigger->onPointerLong = [this](SceneObject* o) { Note("long", o); };
    trigger->onPress = [this](SceneObject* o) { Note("press", o); };
    trigger->click = [this](SceneObject* o) { Note("click", o); };
    trigger->rightClick = [this](SceneObject* o) { Note("right", o); };
    runtime.Step(kButtonsFrame);
  }
  // Besides recording, this checks that the trigger handed its own object to the handler.
  void Note(const std::string& what, SceneObject* o) {
    EXPECT_EQ(o, object.Get());
    trace.push_back(what + "@" + std::to_string(frame));
  }
  // Sending does not advance the clock, so whatever a handler notes during the call carries the
  // number of the last finished frame.
  void Send(PointerEventKind kind, PointerButton button = PointerButton::Left) {
    Platform::Engine::SendPointerEvent(*object, PointerEvent{kind, {1, 2}, -1, button});
  }
  // The counter goes up before the step, so a handler that runs inside the step is stamped with
  // that step's number, and the first step after a reset is frame 1.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      runtime.Step(kButtonsFrame);
    }
  }

  // Declared ahead of the handles, so it is destroyed after them.
  Platform::Engine::Runtime runtime;
  Handle<SceneObject> object;
  Handle<UIEventTrigger> trigger;
  std::vector<std::string> trace;
  // Counts the steps made through Frames since the last reset; tests set it back to 0 to number a
  // new press from its own start.
  int frame = 0;
};

TEST_F(ButtonsGestureTest, ShortAndLongPressTimelines) {
  struct Case {
    const char* name;
    // Steps between Down and Up: 13 / 64 is about 0.203 s, 32 / 64 is 0.5 s and 64 / 64 is 1 s.
    // The two longer rows expect no "up", because a release that ends a long press does not reach
    // onPointerUp.
    int heldFrames;
    std::vector<std::string> trace;
  };
  // 0.2 s, 0.5 s and 1 s at 64 frames a second: the press turns long in
  // frame 20 (0.3125 s > 0.3), pulses at once, then every 16 frames.
  const Case cases[] = {
      {"0.2 s", 13, {"down@0", "up@13"}},
      {"0.5 s", 32, {"down@0", "long@20", "press@20"}},
      {"1 s", 64, {"down@0", "long@20", "press@20", "press@36", "press@52"}},
  };
  for (const Case& c : cases) {
    trace.clear();
    frame = 0;
    // The pulse time outlives a release. The 0.5 s row stops 12 frames after its pulse, so without
    // this line the 1 s row would need 4 more frames instead of an immediate pulse, and its first
    // "press" would come in frame 23 rather than 20.
    trigger->pressTime = trigger->pressTime_wiat;  // as on a fresh trigger
    Send(PointerEventKind::Down);
    Frames(c.heldFrames);
    Send(PointerEventKind::Up);
    EXPECT_EQ(trace, c.trace) << c.name;
    // Both flags must be down after a short release as well as after a long one.
    EXPECT_FALSE(trigger->clickStatus || trigger->checkPress) << c.name;
  }
}

// pressTime is not reset between presses, so a second long press pulses on the remainder of the
// first one's wait instead of at once.
TEST_F(ButtonsGestureTest, LaterLongPressesCarryThePulseTime) {
  Send(PointerEventKind::Down);
  Frames(24);  // long in frame 20, pulse then, pressTime 4 frames on
  Send(PointerEventKind::Up);
  trace.clear();
  frame = 0;
  Send(PointerEventKind::Down);
  // Frame 20 itself counts towards the pulse, so the 12 missing frames are 20 to 31. The following
  // pulse would be due in frame 47, beyond these 40 frames.
  Frames(40);
  // Long in frame 20; the carried 4/64 s plus 12 more frames reach 0.25 s.
  EXPECT_EQ(trace, (std::vector<std::string>{"down@0", "long@20", "press@31"}));
}

TEST_F(ButtonsGestureTest, StopClickAndClickButtons) {
  Send(PointerEventKind::Down);
  Frames(10);
  // Frame 10 lies before the turn to a long press in frame 20. The 30 frames after it run past
  // that point, which shows that neither "long" nor "press" follows, and the later Up leaves no
  // entry either.
  trigger->StopClick();
  Frames(30);
  Send(PointerEventKind::Up);
  // The right button goes to rightClick, while the middle and the left button both go to click,
  // hence one "right" and two "click" entries in frame 40.
  Send(PointerEventKind::Click, PointerButton::Right);
  Send(PointerEventKind::Click, PointerButton::Middle);
  Send(PointerEventKind::Click);
  EXPECT_EQ(trace, (std::vector<std::string>{"down@0", "right@40", "click@40", "click@40"}));
  EXPECT_EQ(trigger->clickTime, 0);
}

// Script handlers are set through the Lua binding, and native pointer events then have to reach
// them in a fixed order.
TEST(ButtonsLuaTriggerTest, ScriptHandlersFollowTheNativeSteps) {
  Platform::Engine::Runtime runtime;
  GameUtils::RegisterGameUtilsComponents(runtime.Registry());
    RegisterUiButtonsComponents(runtime.Registry());
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  RegisterUiButtonsLuaTypes(registry);
  // The loader has no script for any name, so the state runs on the registered types and the
  // inline chunks below.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  Handle<SceneObject> object = runtime.CreateUIObject("LuaBtn");
  SceneObject* raw = object.Get();
  lua.SetField(lua.Globals(), "btn", [raw](lua_State* L) { Platform::Lua::Marshal<SceneObject*>::Push(L, raw); });
  // log is a global so that the later chunk can read it back, while t can stay local because the
  // trigger is a component on the object. GetByLua attaches that component, which is why
  // GetComponent finds it afterwards.
  lua.DoString(R"(
    log = {}
    local t = LuaEventTrigger.GetByLua(btn)
    t._OnPointDown = function(e) log[#log + 1] = "down" .. e.button end
    t._OnPointUp = function(e) log[#log + 1] = "up" end
    t._OnPointerClick = function(e) log[#log + 1] = "click" .. e.button end
    t._OnBeginDrag = function(e, o) log[#log + 1] = "begin " .. type(o) .. tostring(e.dragging) end
    t._OnDrop = function(e) log[#log + 1] = "drop" end
    t.onDown = function(o) log[#log + 1] = "onDown" end
    t.onUp = function(o) log[#log + 1] = "onUp" end
  )", "buttons test");
  const auto trigger = object->GetComponent<LuaEventTrigger>();
  ASSERT_TRUE(trigger);
  // A second call for the same object must return the existing trigger, not add another one.
  EXPECT_EQ(LuaEventTrigger::GetByLua(raw).Get(), trigger.Get());
  // Drag has no script handler here, so it passes without an entry between "begin" and "drop".
  for (const PointerEventKind kind : {PointerEventKind::Down, PointerEventKind::Up, PointerEventKind::BeginDrag,
                                      PointerEventKind::Drag, PointerEventKind::Drop})
    Platform::Engine::SendPointerEvent(*object, PointerEvent{kind, {0, 0}, 0});
  Platform::Engine::SendPointerEvent(*object, PointerEvent{PointerEventKind::Click, {0, 0}, 0, PointerButton::Right});
  const auto log = lua.DoString("return table.concat(log, ',')", "buttons test");
  // For a press and a release the handler that takes the event runs before the plain one, as in
  // "down0,onDown". The digits are the button values: 0 for the default left button, 1 for the
  // right one in "click1".
  EXPECT_EQ(lua.ToText(log.at(0)), "down0,onDown,up,onUp,begin userdatafalse,drop,click1");
  EXPECT_FALSE(trigger->clickStatus);  // the native release step ran first

}

}  // namespace
