// Route searches on battle maps against the corpus in
// testdata/battle/routes/: one line per search (map-cell route, logic-cell
// route, the route task's combined route) with its start, its final and
// the cells of the route found. The corpus was taken from the searches
// themselves; it pins every route cell for cell, tie-breaks included, so a
// faster search must find exactly the same routes.
//
// With TOLVANE_WRITE_ROUTES=1 the test draws the searches from a fixed
// generator and rewrites the corpus files instead of checking them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/support/corpus_draw.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_route.h"
#include "battle_rules/tests/kit/battle_map_kit.h"
#include "tolvane_paths.h"

namespace HalvoMapBattle {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;

// The corpus maps. A file map is read from testdata/battle/maps; a grid is
// an open map of that size (the searches never read the cell values).
struct RouteMapSpec {
  const char* name;
  const char* file;  // or null for a grid
  int32_t width, height, tiledWidth, tiledHeight;
  int32_t mapPairs, logicPairs, taskPairs;
  int32_t logicReach;  // the largest column or row distance of drawn logic pairs; 0: any
};

const RouteMapSpec kRouteMaps[] = {
    {"tiny", "tiny.map", 0, 0, 0, 0, 200, 300, 300, 0},
    {"strip1x9", nullptr, 1, 9, 1000, 500, 120, 200, 200, 0},
    {"strip2x7", nullptr, 2, 7, 1000, 500, 120, 200, 200, 0},
    {"field10x8", nullptr, 10, 8, 1000, 500, 300, 300, 300, 0},
    {"field33x17", nullptr, 33, 17, 1200, 700, 300, 300, 300, 0},
    {"field64x64", nullptr, 64, 64, 1000, 500, 300, 200, 300, 60},
};

std::filesystem::path Testdata() {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::filesystem::path(env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA);
}

std::filesystem::path CorpusPath(const RouteMapSpec& spec) {
  return Testdata() / "battle" / "routes" / (std::string(spec.name) + ".routes");
}

bool Writing() {
  const char* env = std::getenv("TOLVANE_WRITE_ROUTES");
  return env != nullptr && std::string(env) == "1";
}

using Draw = CommonLang::testing::CorpusDraw;

std::vector<int32_t> Cells(const Route& route) {
  std::vector<int32_t> cells;
  for (const WayPoint& p : route) cells.push_back(p.logicIndex);
  return cells;
}

// The map cell whose middle logic cell is `logic`, also outside the map
// (where LogicToMap does not undo CenterLogicMapGrid): the middle cell is
// 1 + 3w + 3 (col + 3w row) with |col| < w.
int32_t MapCellOf(const BattleMapData& map, int32_t logic) {
  const int64_t w = map.mapValue.width;
  const int64_t v = (static_cast<int64_t>(logic) - 1 - 3 * w) / 3;
  const int64_t t = v + w;
  const int64_t row = t >= 0 ? t / (3 * w) : -((-t + 3 * w - 1) / (3 * w));
  return static_cast<int32_t>(v - 3 * w * row + row * w);
}

// Way points of map-cell routes carry the middle logic cell; the corpus
// gives map cells.
std::vector<int32_t> MapCells(const BattleMapData& map, const Route& route) {
  std::vector<int32_t> cells;
  for (const WayPoint& p : route) cells.push_back(MapCellOf(map, p.logicIndex));
  return cells;
}

// Every way point carries its cell and sits where the cell says.
void ExpectWayPoints(const BattleMapData& map, const Route& route, bool mapCells, const std::string& what) {
  for (const WayPoint& p : route) {
    const int32_t cell = mapCells ? MapCellOf(map, p.logicIndex) : p.logicIndex;
    const auto pos = mapCells ? map.ToMapPosStruct(cell) : map.ToLogicPosStruct(cell);
    const int32_t logic = mapCells ? map.CenterLogicMapGrid(cell) : cell;
    if (p.logicIndex != logic || p.x != pos.x || p.y != pos.y || p.distance != 0.0f) {
      ADD_FAILURE() << what << ": way point of cell " << cell << " is (" << p.x << ", " << p.y << ") logic cell "
                    << p.logicIndex << ", not (" << pos.x << ", " << pos.y << ") logic cell " << logic;
      return;
    }
  }
}

std::string Text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// "none", "-" or the cells.
std::string CellText(const std::vector<int32_t>* cells, const char* absent) {
  if (cells == nullptr) return absent;
  std::string out;
  for (int32_t c : *cells) out += (out.empty() ? "" : " ") + std::to_string(c);
  return out;
}

Ref<BattleMapData> MapOf(const std::string& header) {
  std::istringstream in(header);
  std::string word;
  in >> word;
  Ref<BattleMapData> map;
  if (word == "file") {
    std::string file;
    in >> file;
    map = BattleMapData::Create(testkit::ReadMapFixture(file));
    if (map != nullptr) map->InitView();
  } else if (word == "grid") {
    int32_t w = 0, h = 0, tw = 0, th = 0;
    in >> w >> h >> tw >> th;
    map = testkit::GridMap(w, h, tw, th);
  }
  return map;
}

// ---- Drawing the searches ----

struct Pair {
  int32_t start, final;
};

// Start and final on a cols x rows grid: mostly any two cells, then
// start == final (inside and outside), finals outside the grid (never
// reached), starts just outside it (the search accepts them), neighbours
// and cells on the edges. Battle maps never block, so there are no blocked
// cells to start from.
Pair DrawPair(Draw& d, int32_t cols, int32_t rows, int32_t reach) {
  const int32_t n = cols * rows;
  const auto cell = [&] { return d.Below(n); };
  const auto edge = [&] {
    switch (d.Below(4)) {
      case 0: return d.Below(cols);                               // first row
      case 1: return (rows - 1) * cols + d.Below(cols);           // last row
      case 2: return d.Below(rows) * cols;                        // first column
      default: return d.Below(rows) * cols + cols - 1;            // last column
    }
  };
  const auto near = [&](int32_t from) {
    if (reach == 0) return cell();
    const int32_t col = from % cols, row = from / cols;
    const int32_t c = std::clamp(col + d.Between(-reach, reach), 0, cols - 1);
    const int32_t r = std::clamp(row + d.Between(-reach, reach), 0, rows - 1);
    return r * cols + c;
  };
  switch (d.Below(20)) {
    case 0: {
      const int32_t s = cell();
      return {s, s};
    }
    case 1: {
      const int32_t s = d.Below(2) == 0 ? -1 - d.Below(cols) : n + d.Below(2 * cols);
      return {s, s};
    }
    case 2:
    case 3: {
      const int32_t s = cell();
      switch (d.Below(4)) {
        case 0: return {s, -1 - d.Below(2 * cols)};
        case 1: return {s, n + d.Below(2 * cols)};
        case 2: return {s, INT32_MIN + d.Below(3)};
        default: return {s, INT32_MAX - d.Below(3)};
      }
    }
    case 4:
    case 5: {
      // The row under the grid, or a little before its first cell.
      const int32_t s = d.Below(3) == 0 ? -1 - d.Below(3) : n + d.Below(cols);
      return {s, cell()};
    }
    case 6:
    case 7: {
      static constexpr int32_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
      const int32_t s = d.Below(2) == 0 ? cell() : edge();
      const auto& step = kSteps[d.Below(8)];
      return {s, s + step[0] + step[1] * cols};
    }
    case 8:
    case 9: {
      const int32_t s = edge();
      return {s, reach == 0 ? edge() : near(s)};
    }
    default: {
      const int32_t s = cell();
      return {s, near(s)};
    }
  }
}

struct Point {
  float x, y;
};

// A zone position on or near the map: mostly a logic cell's own position
// (where units stand), else any point of the map's box with a margin of one
// map cell (the diamond fills half of it), or (as final) the start itself
// or a point next to it.
Point DrawPoint(Draw& d, const BattleMapData& map, const Point* start) {
  const int32_t w = map.mapValue.width, h = map.mapValue.height;
  if (start != nullptr && d.Below(10) == 0) {
    if (d.Below(2) == 0) return *start;
    return {start->x + d.Span(-map.logicGridW, map.logicGridW), start->y + d.Span(-map.logicGridH, map.logicGridH)};
  }
  if (d.Below(3) != 0) {
    const auto p = map.ToLogicPosStruct(d.Below(map.logicMaxCols * map.logicMaxRows));
    return {p.x, p.y};
  }
  const float left = map.MapPosX(0, h - 1) - map.viewTiledW;
  const float right = map.MapPosX(w - 1, 0) + map.viewTiledW;
  const float top = map.MapPosY(0, 0) + map.viewTiledH;
  const float bottom = map.MapPosY(w - 1, h - 1) - map.viewTiledH;
  return {d.Span(left, right), d.Span(bottom, top)};
}

std::string MapLine(const char* kind, int32_t s, int32_t f, const std::vector<int32_t>* cells) {
  return std::string(kind) + " " + std::to_string(s) + " " + std::to_string(f) + " " + CellText(cells, "none");
}

std::string TaskLine(const Point& s, const Point& f, const FindRouteResult& r,
                     const std::vector<int32_t>* cells) {
  return "task " + Text(s.x) + " " + Text(s.y) + " " + Text(f.x) + " " + Text(f.y) + " " +
         (r.findSuccess ? "ok " : "fail ") + CellText(cells, "-");
}

// ---- Running one search ----

std::string RunMapSearch(const BattleMapData& map, int32_t s, int32_t f) {
  MapGridRouteSearch search(&map);
  const auto route = search.Search(s, f);
  if (route == nullptr) return MapLine("map", s, f, nullptr);
  const auto cells = MapCells(map, *route);
  ExpectWayPoints(map, *route, true, MapLine("map", s, f, &cells));
  return MapLine("map", s, f, &cells);
}

std::string RunLogicSearch(const BattleMapData& map, int32_t s, int32_t f) {
  LogicGridRouteSearch search(&map);
  const auto route = search.Search(s, f);
  if (route == nullptr) return MapLine("logic", s, f, nullptr);
  const auto cells = Cells(*route);
  ExpectWayPoints(map, *route, false, MapLine("logic", s, f, &cells));
  return MapLine("logic", s, f, &cells);
}

std::string RunTask(const Ref<BattleMapData>& map, const Point& s, const Point& f) {
  FindRouteTask task(map, nullptr, New<Vector2>(s.x, s.y), New<Vector2>(f.x, f.y));
  const auto result = task.RunWithLogicGrid();
  if (result->route == nullptr) return TaskLine(s, f, *result, nullptr);
  const auto cells = Cells(*result->route);
  return TaskLine(s, f, *result, &cells);
}

// Runs the search a corpus line names and gives its line.
std::string Rerun(const Ref<BattleMapData>& map, const std::string& line) {
  std::istringstream in(line);
  std::string kind;
  in >> kind;
  if (kind == "map" || kind == "logic") {
    int32_t s = 0, f = 0;
    in >> s >> f;
    return kind == "map" ? RunMapSearch(*map, s, f) : RunLogicSearch(*map, s, f);
  }
  if (kind == "task") {
    std::string sx, sy, fx, fy;
    in >> sx >> sy >> fx >> fy;
    const auto num = [](const std::string& t) { return std::strtof(t.c_str(), nullptr); };
    return RunTask(map, {num(sx), num(sy)}, {num(fx), num(fy)});
  }
  return "unknown search kind '" + kind + "'";
}

// Where `got` and `want` part: the search and its first differing cell.
std::string Difference(const std::string& got, const std::string& want) {
  std::istringstream g(got), w(want);
  std::vector<std::string> gt, wt;
  for (std::string t; g >> t;) gt.push_back(t);
  for (std::string t; w >> t;) wt.push_back(t);
  const bool task = !wt.empty() && wt[0] == "task";
  const size_t head = task ? 5 : 3;            // the search's own words
  const size_t cells = task ? head + 1 : head;  // after the task's ok or fail
  std::string search;
  for (size_t i = 0; i < head && i < wt.size(); ++i) search += (i ? " " : "") + wt[i];
  size_t i = head;
  while (i < gt.size() && i < wt.size() && gt[i] == wt[i]) ++i;
  std::ostringstream out;
  out << search << ": ";
  if (i < gt.size() && i < wt.size()) {
    if (i < cells) {
      out << "the result is " << gt[i] << ", the corpus has " << wt[i];
    } else {
      out << "cell " << i - cells << " is " << gt[i] << ", the corpus has " << wt[i];
    }
  } else {
    out << (i < wt.size() ? "the route ends early" : "the route goes on") << " after " << i - cells << " cells";
  }
  out << "\n  got:  " << got << "\n  want: " << want;
  return out.str();
}

void WriteCorpus(const RouteMapSpec& spec) {
  const std::string header = spec.file != nullptr ? "file " + std::string(spec.file)
                                                  : "grid " + std::to_string(spec.width) + " " +
                                                        std::to_string(spec.height) + " " +
                                                        std::to_string(spec.tiledWidth) + " " +
                                                        std::to_string(spec.tiledHeight);
  const auto map = MapOf(header);
  ASSERT_NE(map, nullptr) << header;
  Draw d(spec.name);  // each map draws its own searches
  std::vector<std::string> lines;
  lines.push_back("# Routes on " + std::string(spec.name) + "; taken from the searches by battle_route_corpus_test.");
  lines.push_back(header);
  for (int32_t i = 0; i < spec.mapPairs; ++i) {
    const Pair p = DrawPair(d, map->mapValue.width, map->mapValue.height, 0);
    lines.push_back(RunMapSearch(*map, p.start, p.final));
  }
  for (int32_t i = 0; i < spec.logicPairs; ++i) {
    const Pair p = DrawPair(d, map->logicMaxCols, map->logicMaxRows, spec.logicReach);
    lines.push_back(RunLogicSearch(*map, p.start, p.final));
  }
  for (int32_t i = 0; i < spec.taskPairs; ++i) {
    const Point s = DrawPoint(d, *map, nullptr);
    const Point f = DrawPoint(d, *map, &s);
    lines.push_back(RunTask(map, s, f));
  }
  const auto path = CorpusPath(spec);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const auto& line : lines) out << line << '\n';
  ASSERT_TRUE(out.good()) << path;
}

void PrintTo(const RouteMapSpec& spec, std::ostream* os) { *os << spec.name; }

class BattleRouteCorpus : public ::testing::TestWithParam<RouteMapSpec> {};

TEST_P(BattleRouteCorpus, EverySearchFindsItsRouteCellForCell) {
  const RouteMapSpec& spec = GetParam();
  if (Writing()) {
    WriteCorpus(spec);
    return;
  }
  std::ifstream in(CorpusPath(spec));
  ASSERT_TRUE(in.good()) << "cannot read " << CorpusPath(spec);
  std::vector<std::pair<int32_t, std::string>> lines;  // number, text
  int32_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line[0] != '#') lines.emplace_back(number, line);
  }
  ASSERT_GT(lines.size(), 1u);
  const auto map = MapOf(lines[0].second);
  ASSERT_NE(map, nullptr) << lines[0].second;

  int32_t failures = 0;
  for (size_t i = 1; i < lines.size() && failures < 10; ++i) {
    const auto& [at, want] = lines[i];
    const std::string got = Rerun(map, want);
    if (got != want) {
      ADD_FAILURE() << spec.name << ".routes line " << at << ": " << Difference(got, want);
      ++failures;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, BattleRouteCorpus, ::testing::ValuesIn(kRouteMaps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace HalvoMapBattle
