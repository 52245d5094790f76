// What scripts reach of cameras, ray casts, input, UI rectangles, layout
// and scroll views, checked from a script handed the native objects.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/layout.h"
#include "platform/engine/physics.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/scroll_rect.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Engine {
namespace {

// Builds a small scene in C++, then calls one Lua function that asserts what it reads and returns
// "ok". Scene, input and screen size are set first, the Lua types are registered next, and the
// function gets the scroll view and the item as arguments, while it finds the camera through
// Camera.main. Its last block changes the scroll position, so the C++ side steps the runtime once
// more and reads the Lua global `heard` to see that the listener ran in that step. Screen and
// Input are static state, hence the resets at the end.
constexpr float kCameraLuaFrame = 1.0f / 32;

// Each block asserts; the function returns "ok" when all hold. `heard`
// collects what the value-changed listener got.
constexpr const char* kCameraLuaScript = R"(
heard = {}
return function(scroll, item)
  do  -- the main camera looks down at the ground
    local cam = Camera.main
    assert(cam.orthographic == false and cam.fieldOfView == 90 and cam.pixelWidth == 1000)
    local screen = cam:WorldToScreenPoint(Vector3.New(0, 0, 0))
    assert(math.abs(screen.x - 500) < 1e-3 and math.abs(screen.y - 250) < 1e-3)
    local ray = cam:ScreenPointToRay(Vector3.New(500, 250, 0))
    local hit = Physics.Raycast(ray, 100, 1 << 9)
    assert(hit ~= nil and hit.collider.name == "Ground" and math.abs(hit.distance - 9.7) < 1e-3)
    assert(Physics.Raycast(ray, 100, 1 << 3) == nil)
    assert(Physics.Raycast(ray, 5) == nil)
  end
  do  -- input scripted by the host
    assert(Input.touchCount == 1 and Input.touchSupported)
    local touch = Input.GetTouch(0)
    assert(touch.fingerId == 4 and touch.phase == TouchPhase.Began and touch.position.x == 30)
    assert(Input.GetMouseButtonDown(0) and not Input.GetMouseButtonUp(0))
    assert(Input.GetKeyDown(KeyCode.BackQuote) and not Input.GetKeyDown(KeyCode.Return))
    assert(Input.mousePosition.y == 40 and Application.isEditor == false)
  end
  do  -- rectangles and their local points
    local content = scroll.content
    assert(content.pivot.y == 1 and content.rect.height == 900)
    item.sizeDelta = Vector2.New(60, 20)
    assert(item.rect.width == 60 and item.offsetMax.x == 30)
    item:SetSizeWithCurrentAnchors(RectTransform.Axis.Vertical, 44)
    assert(item.sizeDelta.y == 44)
    local localPoint = RectUtility.ScreenPointToLocalPointInRectangle(item, Vector2.New(15, 5), nil)
    assert(localPoint.x == 15 and localPoint.y == 5)
    assert(RectUtility.RectangleContainsScreenPoint(item, Vector2.New(15, 5), nil))
    assert(not RectUtility.RectangleContainsScreenPoint(item, Vector2.New(45, 5), nil))
  end
  do  -- the scroll view, heard in the next frame
    assert(scroll.verticalNormalizedPosition == 1 and not scroll.horizontal)
    token = scroll.onValueChanged:AddListener(function(position) heard[#heard + 1] = position.y end)
    scroll.verticalNormalizedPosition = 0
    assert(#heard == 0)
  end
  return "ok"
end
)";

TEST(EngineCameraLuaTest, ScriptsReachCamerasRaysInputRectanglesAndScrollViews) {
  Screen::SetSize(1000, 500);
  Input::Reset();
  Runtime runtime;
  const Handle<SceneObject> eye = runtime.CreateObject("Eye");
  // Looking straight down from y = 10 puts the world origin in the middle of the 1000 × 500
  // screen, at (500, 250). The ray starts on the near plane 0.3 below the eye, so the ground is
  // 9.7 away and a ray limited to 5 misses it.
  eye->GetTransform().SetPosition({0, 10, 0});
  eye->GetTransform().SetEulerAngles({90, 0, 0});
  Camera& camera = *eye->AddComponent<Camera>();
  camera.SetFieldOfView(90);
  camera.SetMain(true);
  const Handle<SceneObject> ground = runtime.CreateObject("Ground");
  ground->SetLayer(9);
  ground->AddComponent<PlaneCollider>();

  const Handle<SceneObject> view = runtime.CreateUIObject("View");
  auto& viewRect = dynamic_cast<RectTransform&>(view->GetTransform());
  viewRect.SetSizeDelta({200, 300});
  const Handle<SceneObject> contentObject = runtime.CreateUIObject("Content", &viewRect);
  auto& content = dynamic_cast<RectTransform&>(contentObject->GetTransform());
  // Both vertical anchors are 1, so the height is the size delta's 900 alone, while the width
  // stretches with the view. With the pivot at the top and position 0 the two upper edges meet,
  // which reads as a vertical normalised position of 1.
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 900});
  content.SetAnchoredPosition({0, 0});
  ScrollRect& scroll = *view->AddComponent<ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  // Without a parent the item keeps its centre at screen point zero, so screen and local points
  // agree. At width 60 it reaches 30 to each side: x = 15 is inside, x = 45 is not.
  const Handle<SceneObject> itemObject = runtime.CreateUIObject("Item");
  auto& item = dynamic_cast<RectTransform&>(itemObject->GetTransform());

  Input::SetTouchSupported(true);
  Input::SetTouch({4, {30, 40}, {}, TouchPhase::Began});
  // No EndFrame follows, so button and key still count as just pressed when the script runs after
  // the first step.
  Input::PressMouseButton(0);
  Input::SetMousePosition({30, 40, 0});
  Input::PressKey(KeyCode::BackQuote);

  Lua::LuaTypeRegistry registry;
  Lua::RegisterEngineLuaTypes(registry);
  Lua::RegisterEngineCameraLuaTypes(registry);
  Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  registry.RegisterAll(state.State());
  const auto check = Lua::Delegate<std::string(ScrollRect*, RectTransform*)>::FromLua(
      state.DoString(kCameraLuaScript, "camera").at(0));
  runtime.Step(kCameraLuaFrame);
  EXPECT_EQ(check(&scroll, &item), "ok");
  // Setting the position does not call the listener on the spot; the count stays 0 until the next
  // step.
  EXPECT_EQ(state.ToText(state.DoString("return #heard", "camera").at(0)), "0");
  runtime.Step(kCameraLuaFrame);
  EXPECT_EQ(state.ToText(state.DoString("return #heard .. ':' .. heard[1]", "camera").at(0)),
            "1:0.0");
  EXPECT_EQ(scroll.OnValueChanged().ListenerCount(), 1);

  Input::Reset();
  Screen::Reset();
}

}  // namespace
}  // namespace Platform::Engine
