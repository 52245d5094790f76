#pragma once

// An area that writes "enter NAME" and "leave NAME" into a log instead of
// running its notices, for tests of who tells an area what, and when.

#include <string>
#include <utility>
#include <vector>

#include "zone/editor/area_data.h"
#include "zone/instance/zone_area.h"

namespace CommonAI::Zone::Instance {

class LoggingArea : public ZoneArea {
 public:
  LoggingArea(InstanceZone& zone, std::vector<std::string>* log, std::string name)
      : ZoneArea(zone, ZoneEditor::AreaData()), mLog(log), mName(std::move(name)) {}
  void do_onUnitEnter(InstanceZoneObject&) override { mLog->push_back("enter " + mName); }
  void do_onUnitLeave(InstanceZoneObject&) override { mLog->push_back("leave " + mName); }

 private:
  std::vector<std::string>* mLog;
  std::string mName;
};

}  // namespace CommonAI::Zone::Instance
