#pragma once

// A scene map stand-in for the logic map tests: it owns a logic, receives
// its B2M events as text lines (returning each pooled event to its pool,
// as a scene map does) and sends the M2B requests. Tick runs the map
// tick's three calls with one time.
//
// Lines: "start ID CUR NEXT FACING", "move ID CUR NEXT FACING",
// "final ID CELL", and for a count-down notice
// "cd S KEY PROGRESS LEFT ... R KEY PROGRESS LEFT ... F KEY ...".

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "map/a_map_base_logic.h"
#include "map/map_logic_events.h"
#include "map/tests/grid_test_map.h"

namespace LogicTesting {

using Lines = std::vector<std::string>;

inline std::string LogicProgressText(float progress) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(progress));
  return text;
}

inline std::string LogicEventLine(const MapB2MBaseEvent& event) {
  auto step = [](const char* what, const MapB2MUnitStepEvent& e) {
    return std::string(what) + " " + std::to_string(e.unitId) + " " +
           std::to_string(e.currentPoint) + " " + std::to_string(e.nextPoint) + " " +
           std::to_string(static_cast<int32_t>(e.moveForce));
  };
  switch (event.Key) {
    case B2MUnitStartMoveEvent::kKey:
      return step("start", static_cast<const MapB2MUnitStepEvent&>(event));
    case B2MUnitMoveToEvent::kKey:
      return step("move", static_cast<const MapB2MUnitStepEvent&>(event));
    case B2MUnitMoveToFinalEvent::kKey: {
      const auto& e = static_cast<const B2MUnitMoveToFinalEvent&>(event);
      return "final " + std::to_string(e.unitId) + " " + std::to_string(e.finalPoint);
    }
    case B2MCoundDownNotifyEvent::kKey: {
      const auto& e = static_cast<const B2MCoundDownNotifyEvent&>(event);
      std::string line = "cd";
      for (const auto& s : e.Starts)
        line += " S " + std::to_string(s->key) + " " + LogicProgressText(s->progress) + " " +
                std::to_string(s->ramainMS);
      for (const auto& r : e.Runnings)
        line += " R " + std::to_string(r->key) + " " + LogicProgressText(r->progress) + " " +
                std::to_string(r->ramainMS);
      for (const int32_t f : e.Finals) line += " F " + std::to_string(f);
      return line;
    }
    default:
      return "key " + std::to_string(event.Key);
  }
}

template <class Logic>
class LogicScene {
 public:
  // A logic over a plain 8 x 4 grid with a fixed seed source, its queues
  // wired to this scene, and entered.
  LogicScene() : logic(std::make_shared<Logic>([] { return 12345; })) {
    logic->InitMap(MapGridTesting::MakeGrid({"........", "........", "........", "........"}));
    logic->SetEventDispatch([this](const std::shared_ptr<MapB2MBaseEvent>& event) {
      heard.push_back(LogicEventLine(*event));
      PutB2MEvent(event);
    });
    logic->EnterMap();
  }

  // The tick's three calls; returns what the scene heard.
  Lines Tick(int64_t time) {
    heard.clear();
    logic->PerUpdate(time);
    logic->Update(time);
    logic->LateUpdate(time);
    return heard;
  }

  void SetPath(int64_t unitId, std::initializer_list<int32_t> path, int32_t start,
               int32_t speedMS) {
    ListInt cells = ListIntPool::Instance().Get();
    for (const int32_t cell : path) cells->Add(cell);
    std::shared_ptr<M2BSetUnitMovePathEvent> event = M2BSetUnitMovePathEvent::Get();
    event->Set(unitId, cells, start, speedMS, true);
    logic->RecvMapEvent(event);
  }
  void Stop(int64_t unitId) {
    std::shared_ptr<M2BSetUnitStopEvent> event = M2BSetUnitStopEvent::Get();
    event->Set(unitId);
    logic->RecvMapEvent(event);
  }
  void SetCD(int64_t key, int64_t startMS, int32_t cdMS) {
    std::shared_ptr<M2BSetCountDownEvent> event = M2BSetCountDownEvent::Get();
    event->Set(key, 1, 77, startMS, cdMS);
    logic->RecvMapEvent(event);
  }
  void ChangeCD(int64_t key, int64_t finalMS) {
    std::shared_ptr<M2BChangeCountDownEvent> event = M2BChangeCountDownEvent::Get();
    event->Set(key, 1, 77, finalMS);
    logic->RecvMapEvent(event);
  }
  void StopCD(int64_t key) {
    std::shared_ptr<M2BStopCountDownEvent> event = M2BStopCountDownEvent::Get();
    event->Set(key, 1, 77);
    logic->RecvMapEvent(event);
  }

  std::shared_ptr<Logic> logic;
  Lines heard;
};

}  // namespace LogicTesting
