// The form manager's shared services: curved and straight flights into
// the UI, touch feedback, the per-kind float service and the renderers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/game_event_manager.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/float_base.h"
#include "ui/panels/float_icon_text.h"
#include "ui/panels/floats_lua_types.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Strings = std::vector<std::string>;

// Holds a whole UI world with a real manager, and drives it by stepping the clock. The tests start
// a service on the manager, step frames and then look at the layers, the callbacks and the
// manager's own lists.
class UIManagerSharedTest : public ::testing::Test {
 protected:
  UIManagerSharedTest() {
    // The component types may already be in this registry, so the floats are registered only when
    // they are not found.
    if (w.runtime.Registry().Find("FloatBase") == nullptr) RegisterUiFloatsComponents(w.runtime.Registry());
  }
  // Touches are global state of the input class, not of the world, so they are reset here and
  // don't leak into the next test.
  ~UIManagerSharedTest() override { Platform::Engine::Input::Reset(); }

  Transform& Bottom() { return w.Layer("BottomLayer"); }
  Transform& Top() { return w.Layer("TopLayer"); }
  Handle<SceneObject> UIObject(const std::string& name, Transform& parent) {
    return w.runtime.CreateUIObject(name, &parent);
  }
  // One frame of `dt` seconds.
  void Frame(float dt) { w.runtime.Step(dt); }

  UiTestSupport::UIManagerWorld w;
  // Bound to the manager inside w, so w has to be declared, and with that built, first.
  UIManager& m = *w.manager;
};

// --- curved flights ---

TEST_F(UIManagerSharedTest, CurvedFlightsStepEvery33MillisecondsAndFinishOnce) {
  struct Case {
    const char* name;
    std::vector<float> frames;  // frame lengths after the start
    bool stop;                  // Stop() right after the start
    int finishFrame;            // 1-based frame of the finish action; 0: never
    bool endsOnLastPoint;
  };
  // Forty frames are about 0.667 s, enough to go past the end of the 0.5 s flight.
  std::vector<float> sixtyFps(40, 1.0f / 60);
  const Case cases[] = {
      // 0.5 s: 15 steps, 16 points; step 16 is reached at 0.528 s.
      {"60 fps", sixtyFps, false, 32, true},
      // A frame that jumps from step 14 to step 20.
      {"jump", {0.47f, 0.2f}, false, 2, true},
      {"stopped", {1.0f / 60, 1.0f}, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<SceneObject> flying = UIObject("Flying", Bottom());
    Handle<SceneObject> target = UIObject("Target", Bottom());
    target->GetTransform().SetPosition({300, 900, 0});
    int finished = 0;
    int finishFrame = 0;
    int frame = 0;
    UIManager::FlyTask task = m.FlyToUINodeUseBeiSaiEr(&flying->GetTransform(), nullptr, &target->GetTransform(),
                                                       0.5f, UIManager::LayerEnum::Top, [&] {
                                                         ++finished;
                                                         finishFrame = frame;
                                                       },
                                                       1, false);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->routes->Length(), 16);
    EXPECT_EQ(flying->GetTransform().GetParent().Get(), &Top());
    // Copied now because the task drops its route when the flight ends, and the end position is
    // compared after that.
    const Vector3 last = (*task->routes)[15];
    // Stopping before the first frame has to drop the task from the manager's list without running
    // the finish action or moving the object to the end of the route.
    if (c.stop) task->Stop();
    std::vector<int32_t> applied;
    for (float dt : c.frames) {
      ++frame;
      Frame(dt);
      // The test keeps its own hold on the task, so the index can still be read in the frames
      // after the manager has let go of it.
      applied.push_back(task->index);
    }
    // The frames go on after the end in the 60 fps case, so a count of one also shows that the
    // finish isn't repeated.
    EXPECT_EQ(finished, c.finishFrame > 0 ? 1 : 0);
    EXPECT_EQ(finishFrame, c.finishFrame);
    EXPECT_TRUE(m.BeiSaiErFlyToTasks().empty());
    EXPECT_EQ(task->routes, nullptr);
    // In the jump case the clock goes from 0.47 s (step 14) to 0.67 s (step 20), past the last
    // index of 15. The object still has to land on the last point and not stay where it was.
    if (c.endsOnLastPoint) {
      EXPECT_EQ(flying->GetTransform().GetLocalPosition(), last);
    }
    // The index is the elapsed time divided by 0.033 s, rounded down. After 2 frames 0.0333 s
    // gives 1, after 4 frames 0.0667 s gives 2, after 30 frames 0.5 s gives 15. Frame 32, at 0.533
    // s, gives 16, and that ends the flight.
    if (c.frames == sixtyFps) {
      // The object moves about every second frame.
      EXPECT_EQ(applied[1], 1);
      EXPECT_EQ(applied[3], 2);
      EXPECT_EQ(applied[5], 3);
      EXPECT_EQ(applied[29], 15);
    }
  }
}

TEST_F(UIManagerSharedTest, CurvedFlightsWithoutARouteGiveNone) {
  struct Case {
    const char* name;
    bool target;
    float flyTime;
    bool activeAfter;
  };
  const Case cases[] = {
      {"too short", true, 0.065f, false},
      {"no target", false, 0.5f, true},
  };
  // 0.065 s holds only one whole step of 0.033 s, which is too few for a route, while the 0.066 s
  // used after the loop holds two.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<SceneObject> flying = UIObject("Flying", Bottom());
    Handle<SceneObject> target = UIObject("Target", Bottom());
    EXPECT_EQ(m.FlyToUINodeUseBeiSaiEr(&flying->GetTransform(), nullptr, c.target ? &target->GetTransform() : nullptr,
                                       c.flyTime, UIManager::LayerEnum::Top, {}, 1, false),
              nullptr);
    // Both cases return null but leave the object differently: a flight that is too short hides
    // it, while a missing target leaves it showing. A caller that gets null can't assume either.
    EXPECT_EQ(flying->ActiveSelf(), c.activeAfter);
    EXPECT_TRUE(m.BeiSaiErFlyToTasks().empty());
  }
  // The shortest flight with a route.
  Handle<SceneObject> flying = UIObject("Flying", Bottom());
  Handle<SceneObject> target = UIObject("Target", Bottom());
  EXPECT_NE(m.FlyToUINodeUseBeiSaiEr(&flying->GetTransform(), nullptr, &target->GetTransform(), 0.066f,
                                     UIManager::LayerEnum::Top, {}, 1, false),
            nullptr);
}

TEST_F(UIManagerSharedTest, DisposeDestroysTheFlyingObjects) {
  Handle<SceneObject> flying = UIObject("Flying", Bottom());
  Handle<SceneObject> target = UIObject("Target", Bottom());
  int finished = 0;
  ASSERT_NE(m.FlyToUINodeUseBeiSaiEr(&flying->GetTransform(), nullptr, &target->GetTransform(), 0.5f,
                                     UIManager::LayerEnum::Top, [&] { ++finished; }, 1, false),
            nullptr);
  // The task list is emptied inside the call, while the flying object itself is looked at only
  // after some frames.
  m.Dispose();
  EXPECT_TRUE(m.BeiSaiErFlyToTasks().empty());
  // Twenty steps are 0.625 s, longer than the 0.5 s flight, so the finish action would have run by
  // now if the flight were still alive.
  w.Step(20);
  EXPECT_FALSE(flying);
  EXPECT_EQ(finished, 0);
  m.LoadUIClickEffect({10, 10, 0});  // the config tables are not ready: nothing
}

TEST_F(UIManagerSharedTest, StraightFlightsTweenToTheTargetAndScaleWhateverUseScaleSays) {
  Handle<SceneObject> flying = UIObject("Flying", Bottom());
  // Gives the object a layer of its own before the child is made, so that the check below sees the
  // flight set the layer of the children as well.
  flying->SetLayer(3);
  Handle<SceneObject> child = UIObject("Child", flying->GetTransform());
  Handle<SceneObject> target = UIObject("Target", Bottom());
  target->GetTransform().SetPosition({540, 960, 0});
  int finished = 0;
  // The scale switch is off, yet the target scale of 2 is applied all the same. Callers that don't
  // want a change of size have to pass a scale of 1.
  m.FlyToUINode(&flying->GetTransform(), nullptr, &target->GetTransform(), 0.5f, UIManager::LayerEnum::Middle, false,
                {2, 2, 2}, [&] { ++finished; });
  EXPECT_EQ(flying->GetTransform().GetParent().Get(), &w.Layer("MiddleLayer"));
  EXPECT_EQ(child->GetLayer(), m.GetSceneObject().GetLayer());
  w.Step(20);  // 0.625 s
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(flying->GetTransform().GetLocalScale(), (Vector3{2, 2, 2}));
  // The target's world x and y read as a screen point of the main canvas.
  const std::optional<Platform::Engine::Vector2> point =
      Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(w.Layer("BottomLayer"), {540, 960}, nullptr);
  // The conversion can fail and give no point, so this is checked before the value is used.
  ASSERT_TRUE(point);
  EXPECT_EQ(flying->GetTransform().GetLocalPosition(), (Vector3{point->x, point->y, 0}));
}

TEST_F(UIManagerSharedTest, SetToUIParentKeepsTheWorldPlacement) {
  Handle<SceneObject> root = w.runtime.CreateObject("Elsewhere");
  root->GetTransform().SetPosition({10, 20, 30});
  Handle<SceneObject> object = w.runtime.CreateObject("Object", &root->GetTransform());
  // The parent at (10, 20, 30) and the local offset (1, 2, 3) put the object at (11, 22, 33) in
  // the world. After the change of parent that world position has to hold, so the local one is
  // worked out anew.
  object->GetTransform().SetLocalPosition({1, 2, 3});
  m.SetToUIParent(&object->GetTransform(), UIManager::LayerEnum::Top);
  EXPECT_EQ(object->GetTransform().GetParent().Get(), &Top());
  EXPECT_EQ(object->GetTransform().GetPosition(), (Vector3{11, 22, 33}));
}

// --- touches ---

TEST_F(UIManagerSharedTest, TouchesRaisePressAndReleaseAndAMoveOverTenPixelsDrags) {
  using Platform::Engine::Input;
  using Platform::Engine::Touch;
  using Platform::Engine::TouchPhase;
  Strings heard;
  // Both handlers write to a local of this test. They share a tag so that one call at the end can
  // remove them before that local goes away.
  GameEventManager::RegistEvent("OnMouseDown", "FlyTest", [&](const std::string& key, const auto&) { heard.push_back(key); });
  GameEventManager::RegistEvent("OnMouseUp", "FlyTest", [&](const std::string& key, const auto&) { heard.push_back(key); });
  // Plays one touch event: the manager reads the touch in the first step, then the input frame is
  // closed, and two more steps let the event bus deliver. The list is replaced at each call, so a
  // finger not named in it is absent from that frame.
  const auto touch = [&](float x, TouchPhase phase, int32_t finger = 0) {
    Input::SetTouches({Touch{finger, {x, 100}, {0, 0}, phase}});
    w.Step();
    Input::EndFrame();
    w.Step(2);  // past the bus's next delivery
  };
  struct Case {
    float moveTo;
    bool drags;
  };
  // From x = 100, a move to 110 is exactly ten pixels and not yet a drag, while 111 is. The limit
  // itself is excluded.
  for (const Case& c : {Case{110, false}, Case{111, true}}) {
    SCOPED_TRACE(c.moveTo);
    touch(100, TouchPhase::Began);
    EXPECT_EQ(m.LastPressPosition(), (Vector3{100, 100, 0}));
    touch(c.moveTo, TouchPhase::Moved);
    EXPECT_EQ(m.IsDragging(), c.drags);
    // A second finger touching down during a drag is no press.
    touch(300, TouchPhase::Began, 1);
    // While dragging, the press position stays with the first finger. Without a drag the second
    // finger counts as a new press and moves it to 300.
    EXPECT_EQ(m.LastPressPosition(), c.drags ? (Vector3{100, 100, 0}) : (Vector3{300, 100, 0}));
    touch(c.moveTo, TouchPhase::Ended);
    EXPECT_FALSE(m.IsDragging());
    // Without a drag the second finger adds a press of its own, so two presses are followed by one
    // release.
    EXPECT_EQ(heard, c.drags ? (Strings{"OnMouseDown", "OnMouseUp"})
                             : (Strings{"OnMouseDown", "OnMouseDown", "OnMouseUp"}));
    heard.clear();
  }
  // The event manager is static and outlives the test, so the handlers must not stay registered.
  GameEventManager::UnRegistByTag("FlyTest");
}

// --- floats of a kind ---

TEST_F(UIManagerSharedTest, FloatsOfAKindWaitForTheHoldAndArePooled) {
  std::vector<std::pair<int, FloatBase*>> shown;  // frame, float
  int frame = 0;
  const auto note = [&](FloatBase* made) { shown.emplace_back(frame, made); };
  // Two floats of one kind asked for in the same frame. The second has to wait, and the time
  // between them is what the test measures.
  UIManager::ShowFloat(FloatIconText::kKind, note);
  UIManager::ShowFloat(FloatIconText::kKind, note);
  for (; frame < 64; ++frame) w.Step();  // 2 s
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_NE(shown[0].second, nullptr);
  // The first float is still in use when the second is shown, so the second has to be a new object
  // and not the first one taken back.
  EXPECT_NE(shown[0].second, shown[1].second);
  // The first holds for 1 s after it started (32 frames of 1/32 s).
  EXPECT_GE(shown[1].first - shown[0].first, 32);
  // Two frames of slack allow for the steps it takes to notice that the hold is over.
  EXPECT_LE(shown[1].first - shown[0].first, 34);
  // After 2 s the second float is still the current one, and the first has gone back to the pool.
  EXPECT_EQ(m.FloatCurrent(FloatIconText::kKind).Get(), shown[1].second);
  EXPECT_EQ(m.FloatPool(FloatIconText::kKind).size(), 1u);
  EXPECT_EQ(shown[0].second->GetTransform().GetParent().Get(), &Top());
  // With one float idle in the pool, the third request takes that one instead of making another.
  UIManager::ShowFloat(FloatIconText::kKind, note);
  for (int i = 0; i < 64; ++i) w.Step();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].second, shown[0].second) << "reused from the pool";
}

TEST_F(UIManagerSharedTest, AFloatKindWhoseTemplateNeverArrivesEndsItsWaitsAndLogsOnce) {
  Platform::Engine::LogCapture log;
  int calls = 0;
  UIManager::ShowFloat("NoSuchFloat", [&](FloatBase*) { ++calls; });
  w.Step(4);
  // The callback is dropped when the load fails. It isn't called with null, so a caller waiting
  // for it hears nothing.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(m.IsFloatKindKnown("NoSuchFloat"));
  const Strings lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Failed to load float template: NoSuchFloat") != std::string::npos; }),
            1);
  // The routine has ended: a float of the kind asks for the template again.
  UIManager::ShowFloat("NoSuchFloat", [&](FloatBase*) { ++calls; });
  w.Step(4);
  EXPECT_EQ(calls, 0);
  const Strings again = log.Lines();
  // The capture still holds the first message, so two lines in total mean one more from the second
  // attempt.
  EXPECT_EQ(std::count_if(again.begin(), again.end(),
                          [](const std::string& l) { return l.find("Failed to load float template: NoSuchFloat") != std::string::npos; }),
            2);
  int loaded = 0;
  // Both callbacks have to run although they ask for the same kind.
  m.EnsureFloatTemplateLoaded(FloatIconText::kKind, [&] { ++loaded; });
  m.EnsureFloatTemplateLoaded(FloatIconText::kKind, [&] { ++loaded; });
  w.Step(2);
  EXPECT_EQ(loaded, 2) << "a known kind is told at once";
  EXPECT_TRUE(m.FloatTemplate(FloatIconText::kKind));
}

// --- renderers ---

constexpr const char* kLoginRendererJson = R"({"name": "LoginRenderer",
  "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/UI_MainPanel"}}]})";

TEST_F(UIManagerSharedTest, TheLoginRendererLivesWhileATagHoldsIt) {
  w.ServeTemplate("Prefabs/UI/Login/LoginRenderer", kLoginRendererJson);
  Strings told;
  // The first tag starts the load, so its callback comes only after the steps below.
  m.InitLoginRenderer("progress", [&](UIManager::TransformHandle t) { told.push_back("progress " + t->GetName()); });
  w.Step(2);
  // The renderer exists by now, so this callback runs inside the call: no step lies between it and
  // the check.
  m.InitLoginRenderer("login", [&](UIManager::TransformHandle t) { told.push_back("login " + t->GetName()); });
  // The same tag again, with an empty callback. The tag isn't listed twice, so a single removal is
  // enough to give it up.
  m.InitLoginRenderer("login", {});
  EXPECT_EQ(told, (Strings{"progress LoginRenderer", "login LoginRenderer"}));
  EXPECT_EQ(m.UseRenderUITag(), (Strings{"progress", "login"}));
  const UIManager::GameObject renderer = m.LoginRenderObj();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->GetTransform().GetParent().Get(), &m.GetTransform());
  // One tag remains, so the renderer has to survive the step. Only the removal of the last tag
  // destroys it.
  m.RemoveLoginRender("progress");
  w.Step();
  EXPECT_TRUE(renderer);
  m.RemoveLoginRender("login");
  w.Step();
  EXPECT_FALSE(renderer);
  EXPECT_FALSE(m.LoginRenderObj());
}

TEST_F(UIManagerSharedTest, TheLineUpRendererMovesBetweenTheManagerAndTheCache) {
  w.ServeTemplate("Prefabs/UI/Battle/BattleEmbattleRenderer", R"({"name": "BattleEmbattleRenderer"})");
  m.HideBattleEmbattleRenderer();  // none yet: nothing
  m.ShowBattleEmbattleRenderer();
  w.Step(2);
  const UIManager::GameObject renderer = m.BattleEmbattleRendererObj();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->GetTransform().GetParent().Get(), &m.GetTransform());
  // Hiding moves the renderer under the cache root and doesn't destroy it, so the next show brings
  // back the same object without loading it again.
  m.HideBattleEmbattleRenderer();
  EXPECT_EQ(renderer->GetTransform().GetParent().Get(), m.UICacheRoot().Get());
  m.ShowBattleEmbattleRenderer();
  EXPECT_EQ(renderer->GetTransform().GetParent().Get(), &m.GetTransform());
  EXPECT_EQ(m.BattleEmbattleRendererObj(), renderer) << "loaded once";
}

TEST_F(UIManagerSharedTest, ConfigLoadSuccessLoadsTheAltarThenRunsTheHook) {
  w.ServeTemplate("Prefabs/UI/Home/PrayerAltarRenderer", R"({"name": "PrayerAltarRenderer"})");
  Strings order;
  // The hook is static and captures locals of this test by reference, so it is cleared right after
  // the one call that needs it.
  UIManager::OnConfigLoadSuccess = [&] {
    order.push_back(m.GetTransform().Find("PrayerAltarRenderer") ? "hook after altar" : "hook without altar");
  };
  // No step follows, so the altar has to be loaded and attached under the manager within this very
  // call, before the hook runs. Code in the hook can rely on finding it.
  m.ConfigLoadSuccess();
  UIManager::OnConfigLoadSuccess = nullptr;
  EXPECT_EQ(order, (Strings{"hook after altar"}));
  EXPECT_EQ(m.LoginBgPath(), "Image/LoginImg/Login_Bg_Medium Shot2");
}

}  // namespace

namespace {

// --- from scripts ---

TEST_F(UIManagerSharedTest, ScriptsFlyObjectsAndSetTheSharedHooks) {
  w.ServeTemplate("Prefabs/UI/Login/LoginRenderer", kLoginRendererJson);
  // Each chunk gets its own local M, and eval takes the first value returned, so a chunk passed to
  // it has to end in a return.
  const auto eval = [this](const std::string& chunk) {
    return w.lua->LuaEnv().ToText(w.lua->DoString("local M = Game.UI.UIManager.Instance\n" + chunk).at(0));
  };
  Handle<SceneObject> flying = UIObject("Flying", Bottom());
  Handle<SceneObject> target = UIObject("Target", Bottom());
  // A global, because the locals of one chunk are not seen by the next and the counter is read
  // from a later one.
  w.lua->DoString("flyDone = 0");
  // The last argument, true, has to come back as the task's inMainPanel. The nil stands where the
  // C++ tests pass a null pointer.
  EXPECT_EQ(eval("local f = M.BottomLayer:Find('Flying')\n"
                 "local t = M.BottomLayer:Find('Target')\n"
                 "task = M:FlyToUINodeUseBeiSaiEr(f, nil, t, 0.5, Game.UI.UIManager.LayerEnum.Top,\n"
                 "  function() flyDone = flyDone + 1 end, 1, true)\n"
                 "return tostring(task.inMainPanel)"),
            "true");
  w.Step(20);
  EXPECT_EQ(eval("return flyDone"), "1");
  EXPECT_EQ(eval("M.LoginBgPath = 'Image/LoginImg/Other'\n"
                 "Game.UI.UIManager.OnConfigLoadSuccess = function() configDone = true end\n"
                 "M:ConfigLoadSuccess()\n"
                 "M:InitLoginRenderer('script', function(t) rendererName = t.name end)\n"
                 "return M.LoginBgPath .. ' ' .. tostring(configDone)"),
            "Image/LoginImg/Other true");
  w.Step(2);
  EXPECT_EQ(eval("return rendererName"), "LoginRenderer");
  // The static hook now holds a function of this world's Lua state, so it is cleared before the
  // world is torn down.
  UIManager::OnConfigLoadSuccess = nullptr;
}

}  // namespace
