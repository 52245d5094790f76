#include "app/cli/anim_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

nlohmann::json AnimRunJson() {
  tolvane::CommandOutput out(true);
  EXPECT_EQ(tolvane::RunAnimCommand(out), 0);
  return out.Json();
}

// The index of the first event saying `what` (of `kind`), or -1.
int AnimEventIndex(const nlohmann::json& events, const std::string& kind, const std::string& what) {
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i]["kind"] == kind && events[i]["what"] == what) return static_cast<int>(i);
  return -1;
}

// The acts follow one another on the clock, the attack's hit falls between
// its start and its completion, the effect is parked while the hero
// attacks, and each resource is unloaded only after its users are gone.
TEST(AnimCommandTest, EventsComeInPlayOrderOnTheStepClock) {
  const nlohmann::json json = AnimRunJson();
  const nlohmann::json& events = json["events"];
  const std::vector<std::pair<std::string, std::string>> order = {
      {"act", "Move started (looping)"},
      {"skeleton", "Move complete (1)"},
      {"act", "Attack started (once)"},
      {"effect", "Fx_Loop returned to the ready pool (1 parked)"},
      {"skeleton", "event \"hit\" in Attack at 0.375"},
      {"skeleton", "Attack complete (1)"},
      {"act", "Attack completed"},
      {"act", "Idle started (looping)"},
      {"effect", "Fx_Loop taken from the ready pool (the same component) and played again"},
      {"map effect", "Fx/Fx_MapBurst replayed"},
      {"effect", "Fx_Loop object destroyed"},
      {"unload", "skeleton hero_a resource unloaded"},
      {"unload", "Fx_Loop resource unloaded"},
  };
  int last = -1;
  for (const auto& [kind, what] : order) {
    SCOPED_TRACE(kind + ": " + what);
    const int at = AnimEventIndex(events, kind, what);
    ASSERT_GT(at, last);
    last = at;
  }
  // Attack lasts 0.75 s, 24 frames of 1/32 s; its end comes in the 24th
  // frame's skeleton update, before that frame's step is counted.
  const int start = AnimEventIndex(events, "act", "Attack started (once)");
  const int end = AnimEventIndex(events, "skeleton", "Attack complete (1)");
  EXPECT_EQ(events[end]["frame"].get<int>() - events[start]["frame"].get<int>(), 23);
}

// Whatever the run took is back once the pools have unloaded; what the
// pools keep while their grace runs shows after the destroy.
TEST(AnimCommandTest, CountsReturnToZeroOnceThePoolsUnload) {
  const nlohmann::json json = AnimRunJson();
  const nlohmann::json& counts = json["counts"];
  EXPECT_EQ(counts["playing"]["skeleton"]["objects"], 1);
  EXPECT_EQ(counts["playing"]["effects"]["loaded"]["Fx_Loop"], 1);
  EXPECT_EQ(counts["after_destroy"]["skeleton"]["idle"], 1);
  EXPECT_EQ(counts["after_destroy"]["effects"]["cached"]["Fx_Loop"], 0);
  const nlohmann::json& end = counts["after_unload"];
  EXPECT_EQ(end["skeleton"], (nlohmann::json{{"idle", 0}, {"objects", 0}, {"resources", 0}, {"uses", 0}}));
  EXPECT_TRUE(end["effects"]["loaded"].empty());
  EXPECT_TRUE(end["effects"]["cached"].empty());
  EXPECT_EQ(end["shared"], (nlohmann::json{{"materials", 0}, {"textures", 0}}));
  EXPECT_EQ(end["live_objects"], counts["after_destroy"]["live_objects"]);
}

TEST(AnimCommandTest, TwoRunsPrintTheSame) {
  std::string texts[2];
  for (std::string& text : texts) {
    tolvane::CommandOutput out(false);
    EXPECT_EQ(tolvane::RunAnimCommand(out), 0);
    std::ostringstream stream;
    out.Write(stream);
    text = stream.str();
  }
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_NE(texts[0].find("failures: 0"), std::string::npos);
}

}  // namespace
