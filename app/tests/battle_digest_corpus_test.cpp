// The bundled battles against their recorded outcomes in
// testdata/battle/digests/battles.txt (written by
// testdata/gen/battle_digests.py): every scene, seed, script pack and mode
// must end as it did when the corpus was written, report digest included.
// One test entry per scene, pack and mode, so that ctest runs them side by
// side.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/cli/battle_run.h"
#include "app/tests/support/game_factory.h"
#include "base/lang/console.h"
#include "app/tests/support/bundled_battle_suite.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
const fs::path kCorpus = testing::kBundledBattle / "digests" / "battles.txt";
constexpr size_t kSeedsPerGroup = 12;

// One run of the corpus: its key and the outcome it recorded.
struct CorpusLine {
  int lineNo = 0;
  int32_t scene = 0;
  int64_t seed = 0;
  std::string pack;
  std::string mode;
  std::string result;
  int32_t frames = 0;
  std::string homeHP;
  std::string visitHP;
  std::string digest;
};

// Reads every run of the corpus; a line that does not read is a failure
// naming it.
std::vector<CorpusLine> ReadCorpus() {
  std::vector<CorpusLine> lines;
  std::ifstream in(kCorpus);
  if (!in) {
    ADD_FAILURE() << "cannot read " << kCorpus;
    return lines;
  }
  std::string text;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    CorpusLine line;
    line.lineNo = lineNo;
    std::string rest;
    fields >> line.scene >> line.seed >> line.pack >> line.mode >> line.result >> line.frames >> line.homeHP >>
        line.visitHP >> line.digest;
    if (fields.fail() || (fields >> rest)) {
      ADD_FAILURE() << kCorpus << " line " << lineNo << " does not read: " << text;
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

std::string HPText(const std::vector<std::pair<int32_t, int64_t>>& hp) {
  std::string out;
  for (const auto& [index, value] : hp)
    out += (out.empty() ? "" : ",") + std::to_string(index) + ":" + std::to_string(value);
  return out.empty() ? "-" : out;
}

struct Group {
  int32_t scene;
  ScriptPack pack;
  bool shown;

  const char* Mode() const { return shown ? "shown" : "headless"; }
  bool Holds(const CorpusLine& line) const {
    return line.scene == scene && line.pack == ScriptPackName(pack) && line.mode == Mode();
  }
};

void PrintTo(const Group& g, std::ostream* os) {
  *os << "scene " << g.scene << " pack " << ScriptPackName(g.pack) << " mode " << g.Mode();
}

const Group kGroups[] = {
    {9001, ScriptPack::Lua, false},     {9001, ScriptPack::Lua, true},
    {9001, ScriptPack::Builtin, false}, {9001, ScriptPack::Builtin, true},
    {9101, ScriptPack::Lua, false},     {9101, ScriptPack::Lua, true},
    {9101, ScriptPack::Builtin, false}, {9101, ScriptPack::Builtin, true},
};

class BattleDigestCorpusTest : public testing::BundledBattleSuite<::testing::TestWithParam<Group>> {};

TEST_P(BattleDigestCorpusTest, EverySeedEndsAsRecorded) {
  const Group& group = GetParam();
  size_t runs = 0;
  for (const CorpusLine& line : ReadCorpus()) {
    if (!group.Holds(line)) continue;
    ++runs;
    BattleRunOptions options;
    options.scene = line.scene;
    options.seed = line.seed;
    options.pack = group.pack;
    options.shown = group.shown;
    const BattleOutcome r = RunBattle(*data, options);
    const std::string what = "scene " + std::to_string(line.scene) + " seed " + std::to_string(line.seed) +
                             " pack " + line.pack + " mode " + line.mode;
    const bool same = r.result == line.result && r.frames == line.frames && HPText(r.homeHP) == line.homeHP &&
                      HPText(r.visitHP) == line.visitHP && r.digest == line.digest;
    if (!same) {
      ADD_FAILURE() << what << ": the battle no longer ends as recorded (corpus line " << line.lineNo
                    << "). A change of the battle rules must be deliberate; then rewrite the corpus with "
                       "testdata/gen/battle_digests.py.\n"
                    << "  corpus digest " << line.digest << ", " << line.result << " after " << line.frames
                    << " frames, home hp " << line.homeHP << ", visit hp " << line.visitHP << "\n"
                    << "  now    digest " << r.digest << ", " << r.result << " after " << r.frames
                    << " frames, home hp " << HPText(r.homeHP) << ", visit hp " << HPText(r.visitHP)
                    << (r.error.empty() ? "" : "; error: " + r.error);
    }
    if (group.shown) {
      EXPECT_EQ(r.mirrorMismatches, 0) << what;
    }
  }
  // A corpus that lost lines would otherwise pass with fewer runs.
  EXPECT_EQ(runs, kSeedsPerGroup) << kCorpus << " has " << runs << " runs of scene " << group.scene << " pack "
                                  << ScriptPackName(group.pack) << " mode " << group.Mode();
}

INSTANTIATE_TEST_SUITE_P(Battles, BattleDigestCorpusTest, ::testing::ValuesIn(kGroups),
                         [](const ::testing::TestParamInfo<Group>& info) {
                           const Group& g = info.param;
                           return "Scene" + std::to_string(g.scene) + "_" +
                                  (g.pack == ScriptPack::Lua ? "Lua" : "Builtin") + "_" +
                                  (g.shown ? "Shown" : "Headless");
                         });

// Every run belongs to one of the groups above, once, and all groups have
// the same twelve seeds: no line sits where no entry runs it.
TEST(BattleDigestCorpusFileTest, HoldsTwelveSeedsOfEveryGroupOnce) {
  const std::vector<CorpusLine> lines = ReadCorpus();
  EXPECT_EQ(lines.size(), std::size(kGroups) * kSeedsPerGroup) << kCorpus;
  std::set<std::tuple<int32_t, int64_t, std::string, std::string>> keys;
  std::set<int64_t> seeds;
  for (const CorpusLine& line : lines) {
    bool grouped = false;
    for (const Group& g : kGroups) grouped |= g.Holds(line);
    EXPECT_TRUE(grouped) << kCorpus << " line " << line.lineNo << " belongs to no scene, pack and mode the test runs";
    EXPECT_TRUE(keys.emplace(line.scene, line.seed, line.pack, line.mode).second)
        << kCorpus << " line " << line.lineNo << " repeats a run";
    seeds.insert(line.seed);
  }
  EXPECT_EQ(seeds.size(), kSeedsPerGroup) << kCorpus;
}

}  // namespace
}  // namespace tolvane
