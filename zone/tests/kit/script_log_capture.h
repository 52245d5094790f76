#pragma once

// ScriptLogCapture: collects the lines the event-script run time logs
// while it lives, with the run time's stopwatch frozen so that a slow or
// busy machine adds no timing warnings to what a test expects.

#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/str.h"
#include "base/log/list_logger.h"
#include "base/time/clock.h"
#include "zone/triggers/event_trigger_adapter.h"

namespace CommonAI::Zone::testing {

class ScriptLogCapture {
 public:
  ScriptLogCapture()
      : logger(CommonLang::New<CommonLang::ListLogger>(CommonLang::Str("EventTriggerAdapter"))) {
    ZoneEditor::EventTrigger::EventTriggerAdapter::UseLogger(logger.get());
    ZoneEditor::EventTrigger::EventTriggerAdapter::UseStopwatchClock(&clock);
  }
  ~ScriptLogCapture() {
    ZoneEditor::EventTrigger::EventTriggerAdapter::UseStopwatchClock(nullptr);
    ZoneEditor::EventTrigger::EventTriggerAdapter::UseLogger(nullptr);
  }
  ScriptLogCapture(const ScriptLogCapture&) = delete;
  ScriptLogCapture& operator=(const ScriptLogCapture&) = delete;

  // The lines logged since the last call.
  std::vector<std::string> Lines() {
    CommonLang::List<CommonLang::Str> out;
    logger->PopLogs(out);
    std::vector<std::string> lines;
    for (const CommonLang::Str& l : out) lines.push_back(l.str());
    return lines;
  }

  CommonLang::Ref<CommonLang::ListLogger> logger;
  CommonLang::FakeClock clock{1000};
};

}  // namespace CommonAI::Zone::testing
