// The path finder against the fixture maps of testdata/zone/maps/: every
// query of a map's table, in file order, on finders shared per mode, must
// give the expected result and way points exactly (cells and float
// positions). The tables come from an independent reference generator.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/ascii_finders.h"
#include "tolvane_paths.h"

namespace CommonAI::Zone::Helper {
namespace {

using Result = AstarManhattan::FindPathResult;

// The environment variable wins over the compiled-in macro of the same name, and an empty variable
// counts as unset.
std::string MapsDir() {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::string(env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA) + "/zone/maps/";
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  // ASSERT cannot be used in a function that returns a value, so a failed open is recorded here
  // and gives an empty list, which the caller's ASSERT_FALSE then catches.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Point {
  int32_t bx = 0, by = 0;
  float x = 0, y = 0;
  // The defaulted comparison is exact for the floats too, so a position that differs in its last
  // bit fails.
  bool operator==(const Point&) const = default;
};

// GoogleTest uses this to print the chains when they differ.
std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << p.bx << ' ' << p.by << ' ' << p.x << ' ' << p.y;
}

Point ParsePoint(std::istringstream& in) {
  Point p;
  std::string x, y;
  in >> p.bx >> p.by >> x >> y;
  // The text is converted by strtof straight to float, the same way as the query coordinates, so
  // expected and computed values can be compared exactly.
  p.x = std::strtof(x.c_str(), nullptr);
  p.y = std::strtof(y.c_str(), nullptr);
  return p;
}

// "key=value" → value.
int32_t Field(const std::string& token, const char* key) {
  const std::string prefix = std::string(key) + "=";
  // rfind with position 0 is a prefix test: "neighbours=8" with key "neighbours" passes and yields
  // 8.
  EXPECT_EQ(token.rfind(prefix, 0), 0u) << token;
  return std::stoi(token.substr(prefix.size()));
}

class PathFixtures : public ::testing::TestWithParam<const char*> {
 protected:
  AstarManhattan& Finder(bool inclined, int32_t space) { return mFinders.Get(inclined, space); }

  // One set per map, since each parameter gets its own fixture; within a map, queries with the
  // same mode and space reuse a finder, so state left over from an earlier query would show up.
  testing::AsciiFinders mFinders;
};

TEST_P(PathFixtures, EveryQueryGivesItsExpectedChain) {
  const std::string name = GetParam();
  // Get takes only the mode and the space, so the rows, and the cell size from the "cell" line,
  // have to be set before the first finder is asked for.
  mFinders.rows = ReadLines(MapsDir() + name + ".map");
  ASSERT_FALSE(mFinders.rows.empty());
  const std::vector<std::string> lines = ReadLines(MapsDir() + name + ".paths");
  ASSERT_FALSE(lines.empty());

  int32_t queries = 0;
  // The body also advances i: a query uses its own line, the result line and as many point lines
  // as the result's count states.
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::string word;
    in >> word;
    if (word.empty() || word[0] == '#') continue;
    if (word == "cell") {
      in >> mFinders.cellW >> mFinders.cellH;
      continue;
    }
    if (word == "areas") {
      std::string mode, count;
      in >> mode >> count;
      EXPECT_EQ(Finder(Field(mode, "neighbours") == 8, 0).AreaCount(), Field(count, "count")) << lines[i];
      continue;
    }
    ASSERT_EQ(word, "query") << name << " line " << i + 1;
    const std::string queryLine = lines[i];
    std::string sx, sy, dx, dy, neighbours, optimize, space;
    in >> sx >> sy >> dx >> dy >> neighbours >> optimize >> space;
    ++queries;

    AstarManhattan& finder = Finder(Field(neighbours, "neighbours") == 8, Field(space, "space"));
    CommonLang::Ref<AstarManhattan::MWayPoint> ret;
    const Result result = finder.findPath(std::strtof(sx.c_str(), nullptr), std::strtof(sy.c_str(), nullptr),
                                          std::strtof(dx.c_str(), nullptr), std::strtof(dy.c_str(), nullptr), ret,
                                          Field(optimize, "optimize") == 1);
    std::vector<Point> got;
    // The limit ends the walk if the chain ever loops, so the comparison fails instead of the test
    // hanging.
    for (auto* p = ret.get(); p != nullptr && got.size() < 100000; p = p->Next())
      got.push_back({p->BX(), p->BY(), p->PosX(), p->PosY()});

    // Checked before i is advanced, so a table cut off in the middle of a query fails here and is
    // not read past its end.
    ASSERT_LT(i + 1, lines.size());
    std::istringstream res(lines[++i]);
    std::string tag, code, count;
    res >> tag >> code >> count;
    ASSERT_EQ(tag, "result") << name << " line " << i + 1;
    SCOPED_TRACE(name + ": " + queryLine);
    EXPECT_EQ(testing::Name(result), code);
    std::vector<Point> want;
    // A count of 0 leaves want empty, which matches only a null chain.
    for (int32_t k = std::stoi(count); k > 0; --k) {
      ASSERT_LT(i + 1, lines.size());
      std::istringstream pin(lines[++i]);
      want.push_back(ParsePoint(pin));
    }
    EXPECT_EQ(got, want);
  }
  // Without this, a table holding only comments would pass.
  EXPECT_GT(queries, 0);
}

// The map name becomes the test name suffix, where GoogleTest allows only letters, digits and
// underscores; new map names have to keep to that.
INSTANTIATE_TEST_SUITE_P(Maps, PathFixtures,
                         ::testing::Values("open8x8", "wall_gap16", "corner_cut", "checker300", "maze64", "pillars64", "open256"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace CommonAI::Zone::Helper
