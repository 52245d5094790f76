#pragma once

// The map objects' touch core on the camera layer's test world (see
// cam_layer_fixture.h: camera on cell (100, 100) at (0, -175), size 3,
// 1920 × 1080 pixels, so one pixel is 1/180 map unit and the screen
// centre (960, 540) lies under the camera). The core comes through the map
// frame's slot, so the frame steps it; its receiver journals every call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_utils/ports/ui_manager_port.h"
#include "map_view/map_touch_finger_core.h"
#include "map_view/tests/cam_layer_fixture.h"
#include "map_view/tests/in_touch_fixture.h"

namespace InTesting {

class InCtrlReceiver final : public IMapCtrlEvent {
 public:
  void OnClick(int32_t col, int32_t row, float x, float y) override {
    journal.push_back("click " + Cell(col, row) + " " + InPt(x, y));
  }
  void OnDoubleClick(int32_t, int32_t) override { journal.push_back("doubleClick"); }
  bool DragTouch(float x, float y, float total) override {
    journal.push_back("drag? " + InPt(x, y) + " " + InNum(total));
    return allowDrag;
  }
  void OnDrag(float x, float y) override { journal.push_back("onDrag " + InPt(x, y)); }
  bool ScaleTouch(float size) override {
    journal.push_back("scale? " + InNum(size));
    return allowScale;
  }
  void OnScale(float size) override { journal.push_back("onScale " + InNum(size)); }
  void OnTouch(int32_t col, int32_t row, float x, float y) override {
    journal.push_back("touch " + Cell(col, row) + " " + InPt(x, y));
  }
  void OnTouchEnd(int32_t col, int32_t row, float total) override {
    journal.push_back("touchEnd " + Cell(col, row) + " " + InNum(total));
  }
  void OnTwoTouch() override { journal.push_back("twoTouch"); }
  void OnTwoTouchEnd() override { journal.push_back("twoTouchEnd"); }
  void OnTouchOnUI() override { journal.push_back("touchOnUI"); }

  static std::string Cell(int32_t col, int32_t row) {
    return std::to_string(col) + "/" + std::to_string(row);
  }

  bool allowDrag = true;
  bool allowScale = true;
  std::vector<std::string> journal;
};

class InTouchCoreTest : public CamTesting::CamLayerTest {
 protected:
  InTouchCoreTest() {
    MapTouchFingerCore::RegisterType(world.runtime.Registry());
    MapTouchFingerCore::InstallSlot();
  }

  void SetUp() override {
    CamLayerTest::SetUp();
    core = dynamic_cast<MapTouchFingerCore*>(frame->TouchFingerCore().get());
    ASSERT_NE(core, nullptr);
    layer->CtrlEvent = &ctrl;
    Input::SetTouchSupported(true);
  }
  void TearDown() override {
    Input::Reset();
    UIManagerPort::Reset();
  }

  void Bind() { core->SetMapBasicLayer(static_cast<IMapBasicLayer*>(layer)); }
  // Sets the frame's touches and steps one frame.
  void PlayOne(const InFrame& frame) {
    Input::SetTouches(frame);
    Step();
  }
  void Play(const std::vector<InFrame>& frames) {
    for (const InFrame& frame : frames) PlayOne(frame);
  }
  // The journal without the camera layer's size reports.
  std::vector<std::string> Calls() const {
    std::vector<std::string> kept;
    for (const std::string& line : ctrl.journal)
      if (line.rfind("onScale", 0) != 0) kept.push_back(line);
    return kept;
  }

  InCtrlReceiver ctrl;
  InInputGuard input;
  MapTouchFingerCore* core = nullptr;
};

}  // namespace InTesting
