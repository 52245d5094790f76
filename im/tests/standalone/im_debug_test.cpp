// The chat core's switchable log.

#include "im/standalone/im_debug.h"

#include <gtest/gtest.h>

#include <string>

#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"

namespace {

// Counts the engine log lines that Log and LogError write with the switch on and off. With the
// switch on, raising Fun::NoticeLv from 1 to 2 silences the same call. Both settings are global,
// so the old notice level is saved first and the switch is reset at the end.
TEST(IMDebugTest, WritesAtLevelOneOnlyWhileSwitchedOn) {
  const int32_t notice = Fun::NoticeLv;
  Fun::NoticeLv = 1;
  const struct {
    bool isDebug;
    bool error;
    size_t lines;
  } cases[] = {{true, false, 1}, {true, true, 1}, {false, false, 0}, {false, true, 0}};
  for (const auto& c : cases) {
    const Platform::Engine::LogCapture log;
    IMDebug::isDebug = c.isDebug;
    if (c.error)
      IMDebug::LogError("chat note");
    else
      IMDebug::Log("chat note");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), c.lines) << c.isDebug << c.error;
    // Level 1 lines carry the warning mark-up, errors included.
    if (c.lines == 1) {
      EXPECT_EQ(entries[0].text, "<color=#FFFF00>chat note  </color>");
    }
  }
  Fun::NoticeLv = 2;
  // A new capture is needed, since those of the loop ended with each pass.
  const Platform::Engine::LogCapture quiet;
  IMDebug::isDebug = true;
  IMDebug::Log("below the notice level");
  EXPECT_TRUE(quiet.Entries().empty());
  IMDebug::ResetForTests();
  Fun::NoticeLv = notice;
}

}  // namespace
