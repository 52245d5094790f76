// The path finder against the corpus in testdata/zone/paths/: a few
// hundred findPath calls per fixture map of testdata/zone/maps/, in file
// order on finders shared per mode, each with its result code and every
// way point (cell, and the position where it is not the cell centre). The
// corpus was taken from the finder itself; it pins today's paths so that
// changes elsewhere cannot move them.
//
// With TOLVANE_WRITE_PATHS=1 the test draws the calls from a fixed
// generator and rewrites the corpus files instead of checking them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/support/corpus_draw.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"
#include "zone/tests/ascii_finders.h"
#include "tolvane_paths.h"

namespace CommonAI::Zone::Helper {
namespace {

using Result = AstarManhattan::FindPathResult;

struct MapSpec {
  const char* name;
  int32_t queries;
  int32_t space;  // the coarse block size of the coarse modes
};

const MapSpec kMaps[] = {
    {"open8x8", 200, 2},   {"wall_gap16", 250, 3}, {"corner_cut", 200, 2}, {"checker300", 250, 4},
    {"maze64", 300, 8},    {"pillars64", 300, 8},  {"open256", 200, 8},
};

constexpr int32_t kCell = 10;

std::filesystem::path Testdata() {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::filesystem::path(env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA);
}

bool Writing() {
  const char* env = std::getenv("TOLVANE_WRITE_PATHS");
  return env != nullptr && std::string(env) == "1";
}

std::string Text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

using Draw = CommonLang::testing::CorpusDraw;

struct Query {
  float sx, sy, dx, dy;
  int32_t neighbours, optimize, space;
};

class Corpus {
 public:
  explicit Corpus(std::vector<std::string> rows) : mFinders(std::move(rows)) {
    mFinders.cellW = mFinders.cellH = kCell;
  }

  int32_t W() const { return static_cast<int32_t>(mFinders.rows[0].size()); }
  int32_t H() const { return static_cast<int32_t>(mFinders.rows.size()); }
  bool Open(int32_t bx, int32_t by) const {
    return mFinders.rows[static_cast<size_t>(by)][static_cast<size_t>(bx)] == '.';
  }

  // The line of one call: the query, the result and its way points.
  std::string Run(const Query& q) {
    CommonLang::Ref<AstarManhattan::MWayPoint> ret;
    const Result result = mFinders.Get(q.neighbours == 8, q.space).findPath(q.sx, q.sy, q.dx, q.dy, ret, q.optimize == 1);
    std::string line = "query " + Text(q.sx) + " " + Text(q.sy) + " " + Text(q.dx) + " " + Text(q.dy) + " " +
                       std::to_string(q.neighbours) + " " + std::to_string(q.optimize) + " " +
                       std::to_string(q.space) + " " + testing::Name(result);
    int32_t points = 0;
    for (auto* p = ret.get(); p != nullptr && points < 1000000; p = p->Next(), ++points) {
      line += " " + std::to_string(p->BX()) + "," + std::to_string(p->BY());
      const float cx = static_cast<float>(kCell) * static_cast<float>(p->BX()) + static_cast<float>(kCell) * 0.5f;
      const float cy = static_cast<float>(kCell) * static_cast<float>(p->BY()) + static_cast<float>(kCell) * 0.5f;
      if (p->PosX() != cx || p->PosY() != cy) line += "=" + Text(p->PosX()) + "," + Text(p->PosY());
    }
    return line;
  }

 private:
  testing::AsciiFinders mFinders;
};

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Calls on one map: mostly between two open cells (anywhere, next to each
// other or a few cells apart), then both points in one cell, a blocked start, a blocked
// destination and a point outside the map; positions anywhere inside
// their cells, on a 1/16 step.
std::vector<Query> DrawQueries(const Corpus& c, const MapSpec& spec) {
  Draw d(spec.name);  // each map draws its own searches
  std::vector<std::pair<int32_t, int32_t>> open, blocked;
  for (int32_t by = 0; by < c.H(); ++by)
    for (int32_t bx = 0; bx < c.W(); ++bx) (c.Open(bx, by) ? open : blocked).emplace_back(bx, by);
  const auto pick = [&](const std::vector<std::pair<int32_t, int32_t>>& cells) {
    return cells[static_cast<size_t>(d.Below(static_cast<int32_t>(cells.size())))];
  };
  const auto pos = [&](int32_t b) {
    return static_cast<float>(kCell * b) + static_cast<float>(kCell) * (static_cast<float>(d.Below(16)) + 0.5f) / 16.0f;
  };
  std::vector<Query> queries;
  for (int32_t i = 0; i < spec.queries; ++i) {
    std::pair<int32_t, int32_t> s = pick(open), t = pick(open);
    const int32_t kind = d.Below(20);
    if (kind == 0) {
      t = d.Below(3) == 0 && !blocked.empty() ? pick(blocked) : s;
      s = t;
    } else if (kind == 1 && !blocked.empty()) {
      s = pick(blocked);
    } else if (kind == 2 && !blocked.empty()) {
      t = pick(blocked);
    } else if (kind <= 6) {
      const int32_t r = kind <= 4 ? 1 : 3;
      t = {std::clamp(s.first + d.Below(2 * r + 1) - r, 0, c.W() - 1),
           std::clamp(s.second + d.Below(2 * r + 1) - r, 0, c.H() - 1)};
    }
    Query q{pos(s.first), pos(s.second), pos(t.first), pos(t.second), 0, 0, 0};
    if (kind == 3) {
      // Outside the map, by a little or a lot, on one side.
      const float out = d.Below(2) == 0 ? -static_cast<float>(1 + d.Below(kCell * 3))
                                        : static_cast<float>(kCell * c.W() + d.Below(kCell * 3));
      (d.Below(2) == 0 ? q.dx : q.sy) = out;
    }
    const int32_t mode = d.Below(8);
    q.neighbours = (mode & 1) != 0 ? 4 : 8;
    q.optimize = (mode & 2) != 0 ? 1 : 0;
    q.space = (mode & 4) != 0 ? spec.space : 0;
    queries.push_back(q);
  }
  return queries;
}

Query ParseQuery(const std::string& line) {
  std::istringstream in(line);
  std::string word, sx, sy, dx, dy;
  Query q{};
  in >> word >> sx >> sy >> dx >> dy >> q.neighbours >> q.optimize >> q.space;
  const auto num = [](const std::string& t) { return std::strtof(t.c_str(), nullptr); };
  q.sx = num(sx);
  q.sy = num(sy);
  q.dx = num(dx);
  q.dy = num(dy);
  return q;
}

// Where `got` and `want` part: the call and its first differing word.
std::string Difference(const std::string& got, const std::string& want) {
  std::istringstream g(got), w(want);
  std::vector<std::string> gt, wt;
  for (std::string t; g >> t;) gt.push_back(t);
  for (std::string t; w >> t;) wt.push_back(t);
  constexpr size_t kHead = 8;  // "query" and the call's own words
  size_t i = kHead;
  while (i < gt.size() && i < wt.size() && gt[i] == wt[i]) ++i;
  std::ostringstream out;
  out << (i == kHead ? "the result" : "way point " + std::to_string(i - kHead - 1)) << ": ";
  if (i < gt.size() && i < wt.size()) {
    out << gt[i] << " instead of " << wt[i];
  } else {
    out << (i < wt.size() ? "the path ends early" : "the path goes on");
  }
  out << "\n  got:  " << got << "\n  want: " << want;
  return out.str();
}

void PrintTo(const MapSpec& spec, std::ostream* os) { *os << spec.name; }

class PathCorpus : public ::testing::TestWithParam<MapSpec> {};

TEST_P(PathCorpus, EveryCallFindsItsPathPointForPoint) {
  const MapSpec& spec = GetParam();
  const auto mapFile = Testdata() / "zone" / "maps" / (std::string(spec.name) + ".map");
  const auto corpusFile = Testdata() / "zone" / "paths" / (std::string(spec.name) + ".corpus");
  Corpus corpus(ReadLines(mapFile));
  ASSERT_GT(corpus.H(), 0) << "cannot read " << mapFile;

  if (Writing()) {
    std::filesystem::create_directories(corpusFile.parent_path());
    std::ofstream out(corpusFile, std::ios::binary);
    out << "# Paths on " << spec.name << ".map (cells of " << kCell << "); taken from the finder by "
        << "astar_manhattan_corpus_test.\n";
    for (const Query& q : DrawQueries(corpus, spec)) out << corpus.Run(q) << '\n';
    ASSERT_TRUE(out.good()) << corpusFile;
    return;
  }

  const auto lines = ReadLines(corpusFile);
  ASSERT_FALSE(lines.empty()) << "cannot read " << corpusFile;
  int32_t failures = 0, calls = 0;
  for (size_t i = 0; i < lines.size() && failures < 10; ++i) {
    if (lines[i].empty() || lines[i][0] == '#') continue;
    ++calls;
    const std::string got = corpus.Run(ParseQuery(lines[i]));
    if (got != lines[i]) {
      ADD_FAILURE() << spec.name << ".corpus line " << i + 1 << ", " << Difference(got, lines[i]);
      ++failures;
    }
  }
  if (failures == 0) {
    EXPECT_EQ(calls, spec.queries);
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, PathCorpus, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace CommonAI::Zone::Helper
