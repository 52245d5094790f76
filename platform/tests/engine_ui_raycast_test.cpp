// UI ray casts: which graphics a screen point hits, in which order, and
// what keeps a graphic out (ray cast target off, inactive, disabled,
// blocking canvas groups, canvases without a raycaster, points outside the
// event camera's viewport).

#include "platform/engine/ui_raycast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/engine_ui_raycast_lua_types.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Engine {
namespace {

// An overlay scene on a 1000 × 500 screen: every UI object sits at the
// screen point (500, 250) with the default 100 × 100 rectangle.
class UiRaycastScene {
 public:
  // The runtime member is already built when this body runs, so its registry is there to take the
  // UI components before an object asks for one.
  UiRaycastScene() {
    Screen::SetSize(1000, 500);
    RegisterUiRaycastComponents(runtime.Registry());
  }
  // The screen size is global and outlives the scene, so it is put back before the next test.
  ~UiRaycastScene() { Screen::Reset(); }

  // A canvas object (a root one at the screen point when `parent` is
  // null) with a raycaster unless told otherwise.
  Handle<SceneObject> AddCanvas(const std::string& name, int32_t order, Transform* parent = nullptr,
                                bool raycaster = true) {
    Handle<SceneObject> object = runtime.CreateUIObject(name, parent);
    // Only a root canvas is moved; a nested one keeps its default place in the parent and so ends
    // up at the same screen point.
    if (parent == nullptr) object->GetTransform().SetPosition({500, 250, 0});
    Canvas& canvas = *object->AddComponent<Canvas>();
    canvas.SetSortingOrder(order);
    // A nested canvas needs this for its own order to count against its parent's; the popup case
    // relies on it.
    canvas.SetOverrideSorting(parent != nullptr);
    if (raycaster) object->AddComponent<GraphicRaycaster>();
    return object;
  }
  // A new image becomes the last sibling, so the order of the calls is the drawing order the cases
  // depend on.
  Handle<Image> AddImage(const std::string& name, const Handle<SceneObject>& parent) {
    return runtime.CreateUIObject(name, &parent->GetTransform())->AddComponent<Image>();
  }
  // Keeps the order RaycastAll returns, topmost first. The current event system exists only while
  // a runtime does, so the scene must be alive.
  std::vector<std::string> HitNames(Vector2 point = {500, 250}) {
    std::vector<std::string> names;
    for (const RaycastResult& hit : EventSystem::Current()->RaycastAll(point))
      names.push_back(hit.gameObject->GetName());
    return names;
  }

  Runtime runtime;
};

// `build` fills an empty scene, and `hits` lists the expected names from the top down.
struct UiRaycastOrderCase {
  const char* name;
  std::function<void(UiRaycastScene&)> build;
  std::vector<std::string> hits;
};

TEST(UiRaycastTest, HitsComeTopFirst) {
  using S = UiRaycastScene;
  const UiRaycastOrderCase cases[] = {
      {"later sibling lies on top",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         s.AddImage("A", canvas);
         s.AddImage("B", canvas);
       },
       {"B", "A"}},
      {"child drawn over its parent",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         auto a = s.AddImage("A", canvas);
         // Drawing goes parent, children, next sibling: A, C, B. Hits are the reverse, so B comes
         // before C although it is not nested as deep.
         s.AddImage("C", HandleOf(&a->GetSceneObject()));
         s.AddImage("B", canvas);
       },
       {"B", "C", "A"}},
      {"nested canvas with a higher sorting order wins over later siblings",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         // The popup is made before A, so sibling order alone would put A on top; only the sorting
         // order of 5 turns that round.
         auto popup = s.AddCanvas("Popup", 5, &canvas->GetTransform());
         s.AddImage("P", popup);
         s.AddImage("A", canvas);
       },
       {"P", "A"}},
      {"root canvas with the higher sorting order first",
       [](S& s) {
         // The higher canvas is made first on purpose: with equal orders the later one would win,
         // so creation order cannot give the expected result.
         s.AddImage("Top", s.AddCanvas("High", 3));
         s.AddImage("Bottom", s.AddCanvas("Low", 0));
       },
       {"Top", "Bottom"}},
      {"equal sorting orders: the later root canvas first",
       [](S& s) {
         s.AddImage("First", s.AddCanvas("One", 1));
         s.AddImage("Second", s.AddCanvas("Two", 1));
       },
       {"Second", "First"}},
      {"ray cast target off",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         s.AddImage("A", canvas);
         s.AddImage("Off", canvas)->SetRaycastTarget(false);
       },
       {"A"}},
      {"inactive object and disabled graphic",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         s.AddImage("A", canvas);
         s.AddImage("Hidden", canvas)->GetSceneObject().SetActive(false);
         s.AddImage("Disabled", canvas)->SetEnabled(false);
       },
       {"A"}},
      {"canvas group that blocks no ray casts",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         auto group = s.runtime.CreateUIObject("Group", &canvas->GetTransform());
         // The group sits on an object between the canvas and the image, so its setting has to
         // reach the graphics below it.
         group->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         s.AddImage("Inside", group);
         s.AddImage("A", canvas);
       },
       {"A"}},
      {"nested canvas without a raycaster, disabled raycaster",
       [](S& s) {
         auto canvas = s.AddCanvas("Canvas", 0);
         // The parent's raycaster does not answer for graphics of a nested canvas. With order 4
         // this image would otherwise come first.
         s.AddImage("Silent", s.AddCanvas("Nested", 4, &canvas->GetTransform(), false));
         s.AddImage("A", canvas);
         auto off = s.AddCanvas("Off", 9);
         // Order 9 would put this canvas on top of the others, so a disabled raycaster that still
         // answered would show up at once.
         off->GetComponent<GraphicRaycaster>()->SetEnabled(false);
         s.AddImage("Unseen", off);
       },
       {"A"}},
  };
  for (const UiRaycastOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiRaycastScene scene;
    c.build(scene);
    EXPECT_EQ(scene.HitNames(), c.hits);
    // The rectangles reach from 450 to 550 across, so x = 560 misses them by 10.
    EXPECT_TRUE(scene.HitNames({560, 250}).empty());  // beside every rectangle
  }
}

TEST(UiRaycastTest, HitsCarryTheirOrderDepthAndRaycaster) {
  UiRaycastScene scene;
  auto canvas = scene.AddCanvas("Canvas", 2);
  scene.AddImage("A", canvas);
  scene.AddImage("B", canvas);
  // Off the centre but still inside both rectangles, so that the reported screen position can be
  // told from the default point.
  const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll({510, 260});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic->GetName(), "B");
  // Depth counts the graphics of the canvas in drawing order from 0. The canvas object carries no
  // graphic, so A has 0 and B has 1.
  EXPECT_EQ(hits[0].depth, 1);
  EXPECT_EQ(hits[1].depth, 0);
  EXPECT_EQ(hits[0].sortingOrder, 2);
  EXPECT_EQ(hits[0].module, canvas->GetComponent<GraphicRaycaster>());
  // An overlay canvas has no camera to measure from, so its distance is 0.
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].screenPosition, (Vector2{510, 260}));
}

// A screen-space camera canvas seen by a camera that draws only the
// middle half of the screen, as on a tablet with side bars.
TEST(UiRaycastTest, CameraCanvasesHitOnlyInsideTheViewport) {
  UiRaycastScene scene;
  auto eye = scene.runtime.CreateObject("UICamera");
  eye->GetTransform().SetPosition({0, 0, -10});
  Camera& camera = *eye->AddComponent<Camera>();
  camera.SetFieldOfView(90);
  // On the 1000-pixel screen the view covers x from 250 to 750, so 300 lies inside while 100 and
  // 900 fall on the bars.
  camera.SetRect({0.25f, 0, 0.5f, 1});
  auto canvasObject = scene.runtime.CreateUIObject("Canvas");
  canvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
  Canvas& canvas = *canvasObject->AddComponent<Canvas>();
  canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(HandleOf(&camera));
  canvasObject->AddComponent<GraphicRaycaster>();
  auto wide = scene.AddImage("Wide", canvasObject);
  // At a scale of 0.01 the image is 1000 units wide, far more than the camera sees. A ray through
  // a side bar would still meet it, so the misses below come from the viewport alone.
  dynamic_cast<RectTransform&>(wide->GetTransform()).SetSizeDelta({100000, 100000});

  EXPECT_EQ(canvasObject->GetComponent<GraphicRaycaster>()->GetEventCamera(), &camera);
  const std::vector<RaycastResult> hits = EventSystem::Current()->RaycastAll({500, 250});
  ASSERT_EQ(hits.size(), 1u);
  // The camera stands 10 units from the canvas, and 9.7 leaves 0.3 for the near plane.
  EXPECT_NEAR(hits[0].distance, 9.7f, 1e-4f);       // from the near plane
  EXPECT_TRUE(scene.HitNames({100, 250}).empty());  // left bar
  EXPECT_TRUE(scene.HitNames({900, 250}).empty());  // right bar
  EXPECT_EQ(scene.HitNames({300, 250}), std::vector<std::string>{"Wide"});
}

TEST(UiRaycastTest, EventSystemLivesWithItsRuntime) {
  // Needs that no runtime is alive when the test starts.
  EXPECT_EQ(EventSystem::Current(), nullptr);
  std::shared_ptr<EventSystem> kept;
  {
    UiRaycastScene scene;
    kept = EventSystem::Current();
    EXPECT_EQ(kept, EventSystem::Current());
    scene.AddImage("A", scene.AddCanvas("Canvas", 0));
    EXPECT_EQ(kept->RaycastAll({500, 250}).size(), 1u);
  }
  // The event system outlives its runtime through `kept`; it then has no scene to search and
  // returns an empty list.
  EXPECT_TRUE(kept->RaycastAll({500, 250}).empty());
  Runtime next;
  // Holding `kept` keeps the old object's address in use, so a new event system cannot compare
  // equal by chance.
  EXPECT_NE(EventSystem::Current(), kept);
}

// Returns a function, so that the test can hand in the raycaster. Lua lists start at 1, so hits[1]
// is the topmost graphic, B. The raycaster is disabled last because the checks before it need its
// hits.
constexpr const char* kUiRaycastLuaScript = R"(
return function(raycaster)
  local hits = EventSystem.current:RaycastAll(Vector2.New(500, 250))
  assert(#hits == 2 and hits[1].gameObject.name == "B" and hits[2].graphic.name == "A")
  assert(hits[1].depth == 1 and hits[1].sortingOrder == 0 and hits[1].distance == 0)
  assert(hits[1].module:GetInstanceID() == raycaster:GetInstanceID())
  assert(raycaster.eventCamera == nil and raycaster.canvas.sortingOrder == 0)
  assert(#raycaster:Raycast(Vector2.New(500, 250)) == 2)
  raycaster.enabled = false
  assert(#EventSystem.current:RaycastAll(Vector2.New(500, 250)) == 0)
  return "ok"
end
)";

TEST(UiRaycastTest, ScriptsCastThroughTheCurrentEventSystem) {
  UiRaycastScene scene;
  auto canvas = scene.AddCanvas("Canvas", 0);
  scene.AddImage("A", canvas);
  scene.AddImage("B", canvas);
  Lua::LuaTypeRegistry registry;
  Lua::RegisterEngineLuaTypes(registry);
  Lua::RegisterEngineCameraLuaTypes(registry);
  Lua::RegisterEngineRenderLuaTypes(registry);
  Lua::RegisterEngineUiRaycastLuaTypes(registry);
  Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  // The types have to be in the state before the script runs, since it uses Vector2 and
  // EventSystem by name.
  registry.RegisterAll(state.State());
  // Turns the function returned by the script into a typed C++ call. "ok" comes back only when
  // each assert in it has held.
  const auto check = Lua::Delegate<std::string(GraphicRaycaster*)>::FromLua(
      state.DoString(kUiRaycastLuaScript, "raycast").at(0));
  EXPECT_EQ(check(canvas->GetComponent<GraphicRaycaster>().Get()), "ok");
}

}  // namespace
}  // namespace Platform::Engine
