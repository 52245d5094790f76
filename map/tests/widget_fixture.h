#pragma once

// The map widgets' test world: the map frame running headless with the
// widgets' components and templates, LangText registered for the title
// labels, and an orthographic map camera at size 1.5.

#include <gtest/gtest.h>

#include "config/lang_text.h"
#include "map/frame/map_main.h"
#include "map/testing/map_frame_world.h"
#include "map/widgets/map_progress_tip.h"
#include "map/widgets/map_widgets.h"
#include "map/widgets/move_line_obj.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace WidgetTesting {

class WidgetWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LangText::RegisterType(world.runtime.Registry());
    RegisterMapWidgetComponents(world.runtime.Registry());
    RegisterMapWidgetTemplates();
    world.CreateModule();
    world.Step();
    ASSERT_NE(world.Frame(), nullptr);
    Camera().SetOrthographicSize(1.5f);
  }
  void TearDown() override {
    MapProgressTip::TEST_Reset();
    MoveLineObj::ViewScales = nullptr;
  }

  Platform::Engine::Camera& Camera() const { return *MapMain::MapCamera; }
  Platform::Engine::Transform& Root() const { return MapMain::Root->GetTransform(); }
  Platform::Engine::Transform& MakeObject(const char* name) {
    return world.runtime.CreateObject(name, &Root())->GetTransform();
  }
  // The screen point of `world`, relative to the screen centre.
  static Platform::Engine::Vector3 FromCentre(const Platform::Engine::Vector3& at) {
    const auto screen = MapMain::MapCamera->WorldToScreenPoint(at);
    return {screen.x - MapMain::ScreenSizeHW, screen.y - MapMain::ScreenSizeHH, screen.z};
  }

  MapFrameTesting::MapFrameWorld world;
};

}  // namespace WidgetTesting
