// Pointer streams through the UI ray cast: which handler object hears the
// press, when a drag begins, and what the release sends (click, or drop and
// drag end), with the button and the drag state on every event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/pointer_events.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"

namespace Platform::Engine {
namespace {

// Notes "<tag>.<callback>[:R][:drag]" per event.
class PointerInputProbe : public Behaviour, public IPointerHandler {
 public:
  // Written without a null check, so a PointerInputScene must be alive whenever a probe can hear
  // an event.
  inline static std::vector<std::string>* sTrace = nullptr;
  std::string mTag;

  void OnPointerDown(const PointerEvent& e) override { Note("Down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("Up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("Click", e); }
  void OnBeginDrag(const PointerEvent& e) override { Note("BeginDrag", e); }
  void OnDrag(const PointerEvent& e) override { Note("Drag", e); }
  void OnEndDrag(const PointerEvent& e) override { Note("EndDrag", e); }
  void OnDrop(const PointerEvent& e) override { Note("Drop", e); }

 private:
  // The left button and the state of not dragging add nothing, which keeps the common lines short.
  // A right press on A reads "A.Down:R", and a drag step reads "A.Drag:drag".
  void Note(const char* what, const PointerEvent& e) {
    std::string line = mTag + "." + what;
    if (e.button == PointerButton::Right) line += ":R";
    if (e.dragging) line += ":drag";
    sTrace->push_back(line);
  }
};

// A 1000 × 500 overlay screen: "A" (with a handler and a bare child image
// "AChild") at (500, 250), "B" at (800, 250), each 100 × 100.
class PointerInputScene {
 public:
  // Sets the screen size first, then registers the component types, and after that builds the
  // canvas and its targets, as the later steps use what the earlier ones set.
  PointerInputScene() {
    Screen::SetSize(1000, 500);
    RegisterUiRaycastComponents(runtime.Registry());
    runtime.Registry().Register<PointerInputProbe, Behaviour>("PointerInputProbe", "Test.PointerInputProbe");
    PointerInputProbe::sTrace = &trace;
    canvas = runtime.CreateUIObject("Canvas");
    // Placed at the centre of the 1000 by 500 screen, so that the positions given to the targets
    // are the same numbers as the pointer coordinates in the tests.
    canvas->GetTransform().SetPosition({500, 250, 0});
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    a = AddTarget("A", {500, 250, 0});
    auto child = runtime.CreateUIObject("AChild", &a->GetTransform());
    child->AddComponent<Image>();
    // Shifted 40 to the right, the child covers x from 490 to 590 while A ends at 550. A press at
    // 580 therefore hits the child alone.
    child->GetTransform().SetPosition({540, 250, 0});
    AddTarget("B", {800, 250, 0});
  }
  // The trace pointer and the screen size are static, so both are put back for the tests that
  // follow.
  ~PointerInputScene() {
    PointerInputProbe::sTrace = nullptr;
    Screen::Reset();
  }
  // The image gives the ray cast something to hit, and the probe on the same object hears the
  // result.
  Handle<SceneObject> AddTarget(const std::string& name, Vector3 at) {
    auto object = runtime.CreateUIObject(name, &canvas->GetTransform());
    object->GetTransform().SetPosition(at);
    object->AddComponent<Image>();
    object->AddComponent<PointerInputProbe>()->mTag = name;
    return object;
  }

  Runtime runtime;
  std::vector<std::string> trace;
  Handle<SceneObject> canvas;
  Handle<SceneObject> a;
};

struct PointerInputStep {
  char what;  // 'p' press, 'm' move, 'r' release
  float x;
  float y;
  // Used by press steps alone; the loop passes no button with a move or a release.
  PointerButton button = PointerButton::Left;
};

struct PointerInputCase {
  const char* name;
  std::vector<PointerInputStep> steps;
  std::vector<std::string> trace;
};

TEST(PointerInputTest, StreamsBecomeClicksOrDrags) {
  // A move of (6, 2), about 6.3 units, stays a tap, while one of 10 starts a drag, so the
  // threshold lies between them. The first move past it sends both BeginDrag and Drag. The right
  // tap's release names no button, yet its events carry ":R", because the button is remembered
  // from the press. After a drag, the release sends Up to A, Drop to B and EndDrag to A, with no
  // click.
  const PointerInputCase cases[] = {
      {"tap", {{'p', 500, 250}, {'r', 500, 250}}, {"A.Down", "A.Up", "A.Click"}},
      {"right tap",
       {{'p', 500, 250, PointerButton::Right}, {'r', 500, 250}},
       {"A.Down:R", "A.Up:R", "A.Click:R"}},
      {"small move is no drag", {{'p', 500, 250}, {'m', 506, 252}, {'r', 506, 252}}, {"A.Down", "A.Up", "A.Click"}},
      {"child hit goes to the handler ancestor", {{'p', 580, 250}, {'r', 580, 250}}, {"A.Down", "A.Up", "A.Click"}},
      {"release elsewhere is no click", {{'p', 500, 250}, {'r', 100, 100}}, {"A.Down", "A.Up"}},
      {"drag and drop",
       {{'p', 500, 250}, {'m', 510, 250}, {'m', 800, 250}, {'r', 800, 250}},
       {"A.Down", "A.BeginDrag:drag", "A.Drag:drag", "A.Drag:drag", "A.Up:drag", "B.Drop:drag", "A.EndDrag:drag"}},
      {"press on nothing", {{'p', 100, 100}, {'m', 300, 100}, {'r', 500, 250}}, {}},
  };
  for (const PointerInputCase& c : cases) {
    // A new scene for each case, so no trace line or pressed pointer is left over from the one
    // before.
    PointerInputScene scene;
    const auto system = EventSystem::Current();
    for (const PointerInputStep& step : c.steps) {
      if (step.what == 'p') system->PointerPress(1, {step.x, step.y}, step.button);
      if (step.what == 'm') system->PointerMove(1, {step.x, step.y});
      if (step.what == 'r') system->PointerRelease(1, {step.x, step.y});
    }
    EXPECT_EQ(scene.trace, c.trace) << c.name;
    // The press is forgotten on release in each case, including the one where nothing was hit.
    EXPECT_FALSE(system->PressedObject(1)) << c.name;
  }
}

// Two presses overlap, and the second pointer is released first. Each release must be matched with
// the press of its own pointer, so both end in a click on their own target.
TEST(PointerInputTest, PointersAreKeptApartAndSelectionIsWeak) {
  PointerInputScene scene;
  const auto system = EventSystem::Current();
  system->PointerPress(1, {500, 250});
  system->PointerPress(2, {800, 250});
  // Pointer 2's press on B has not replaced what pointer 1 holds.
  EXPECT_EQ(system->PressedObject(1).Get(), scene.a.Get());
  system->PointerRelease(2, {800, 250});
  system->PointerRelease(1, {500, 250});
  EXPECT_EQ(scene.trace, (std::vector<std::string>{"A.Down", "B.Down", "B.Up", "B.Click", "A.Up", "A.Click"}));

  system->SetSelectedGameObject(scene.a);
  EXPECT_EQ(system->GetCurrentSelectedGameObject().Get(), scene.a.Get());
  // The event system's selection must not keep the object alive: once it is destroyed, the
  // selection reads as empty without anyone clearing it.
  scene.runtime.DestroyImmediate(scene.a.Get());
  EXPECT_FALSE(system->GetCurrentSelectedGameObject());
}

}  // namespace
}  // namespace Platform::Engine
