#pragma once

// The overlays' and floating UI's test world: the map object world of
// obj_fixture.h with the overlay, floating-UI, effect and drop components
// registered, their templates served from code, the frame slots filled
// and view data (effect cells) on the camera layer. The map
// camera is orthographic at size 1.5.

#include <memory>

#include "config/lang_text.h"
#include "map_data/map_view_data.h"
#include "map_view/map_drop_item_object.h"
#include "map_view/map_ui_base.h"
#include "map_view/map_ui_reminder.h"
#include "map_view/map_ui_text_bubble.h"
#include "map_view/map_view_ui.h"
#include "map_view/tests/obj_fixture.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/line_renderer.h"

namespace UiTesting {

class UiWorldTest : public ObjTesting::ObjMapObjectTest {
 protected:
  void SetUp() override {
    ObjMapObjectTest::SetUp();
    LangText::RegisterType(world.Runtime().Registry());  // the bubble's label
    RegisterMapViewUiComponents(world.Runtime().Registry());
    RegisterMapViewUiTemplates();
    InstallMapViewUiSlots();
    layer->InitMapData(mapObject, &ctrl.map, view);
    Camera().SetOrthographicSize(1.5f);
  }
  void TearDown() override {
    MapUIPool::TEST_Reset();
    MapUIReminder::allUse.clear();
    MapUITextBubble::allUse.clear();
    MapDropItemObject::TEST_Reset();
    ObjMapObjectTest::TearDown();
  }

  Platform::Engine::Camera& Camera() const { return *MapMain::MapCamera; }
  Platform::Engine::Transform& Root() const { return MapMain::Root->GetTransform(); }
  // The screen point of `world`, relative to the screen centre.
  static Platform::Engine::Vector3 FromCentre(const Platform::Engine::Vector3& world) {
    const auto screen = MapMain::MapCamera->WorldToScreenPoint(world);
    return {screen.x - MapMain::ScreenSizeHW, screen.y - MapMain::ScreenSizeHH, screen.z};
  }

  // The camera layer's view data (effect cells by area).
  std::shared_ptr<MapViewData> view = std::make_shared<MapViewData>();
};

}  // namespace UiTesting
