/*
 * Reads an ASCII map, searches it for a path between two cell centres and reports the outcome as
 * JSON and as text. RunPathCommand checks its options, then ReadAsciiMap loads the file and hands
 * the text to ParseAsciiMap, whose equally long rows fill the terrain matrix that the finder
 * searches. The way points are copied into plain Points before the finder is disposed of, and the
 * drawing and output work from those copies. Refusals raised here go through Fail as
 * std::runtime_error.
 */
#include "app/cli/path_command.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "app/cli/data_folder.h"
#include "zone/data/zone_info.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_manhattan_map.h"

namespace tolvane {
namespace {

using CommonAI::Zone::ZoneInfo;
using CommonAI::Zone::Helper::AstarManhattan;
using CommonAI::Zone::Helper::ZoneManhattanMap;

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

const char* ResultName(AstarManhattan::FindPathResult r) {
  switch (r) {
    case AstarManhattan::FindPathResult::Cross: return "Cross";
    case AstarManhattan::FindPathResult::NoWay: return "NoWay";
    case AstarManhattan::FindPathResult::Destination: return "Destination";
    case AstarManhattan::FindPathResult::OutOfMap: return "OutOfMap";
  }
  // Reached for a value outside the cases above; without a default label a compiler can warn when
  // an enumerator is added.
  return "?";
}

struct Point {
  int32_t bx, by;
  float x, y;
};

// Marks the cells a straight segment between two way points passes over,
// sampled at a tenth of a cell, so that a simplified path still reads as a
// line on the drawing.
void DrawSegment(std::vector<std::string>& rows, float cell, float x0, float y0, float x1, float y1) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  // Ten samples per cell of length: 50 units with cells of 10 give 51 steps. The added 1 keeps the
  // divisor below above zero when both ends are the same point.
  const int32_t steps = static_cast<int32_t>(length / cell * 10.0f) + 1;
  for (int32_t i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // floor, not a plain cast: -0.5 would be cut to 0 and drawn in the first column, while floor
    // gives -1, which is skipped.
    const auto bx = static_cast<int64_t>(std::floor((x0 + (x1 - x0) * t) / cell));
    const auto by = static_cast<int64_t>(std::floor((y0 + (y1 - y0) * t) / cell));
    // The start may lie outside the map, so samples there are passed over and the rest of the line
    // is still drawn.
    if (by < 0 || bx < 0 || by >= static_cast<int64_t>(rows.size()) ||
        bx >= static_cast<int64_t>(rows[0].size()))
      continue;
    char& c = rows[static_cast<size_t>(by)][static_cast<size_t>(bx)];
    // A cell already marked 'o' or 'X' stays as it is when several segments or samples meet in it.
    if (c == '.') c = 'o';
    else if (c == '#') c = 'X';  // the line crosses a blocked cell
  }
}

}  // namespace

std::vector<std::string> ParseAsciiMap(std::string_view text) {
  std::vector<std::string> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Without a last line break this goes one past the size and ends the loop. With one it equals
    // the size, so no empty row follows; a second break at the end does count as an empty row and
    // is refused.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t row = rows.size() + 1;
    if (line.empty()) Fail(fmt::format("map row {} is empty", row));
    if (rows.size() >= static_cast<size_t>(kMaxMapCells))
      Fail(fmt::format("map has more than {} rows", kMaxMapCells));
    if (line.size() > static_cast<size_t>(kMaxMapCells))
      Fail(fmt::format("map row {} is longer than {} cells", row, kMaxMapCells));
    // The first row sets the width, so later code may use rows[0].size() for every row.
    if (!rows.empty() && line.size() != rows[0].size())
      Fail(fmt::format("map row {} has {} cells, row 1 has {}", row, line.size(), rows[0].size()));
    for (size_t i = 0; i < line.size(); ++i) {
      // Through unsigned char a byte above 0x7F prints as two hex digits, such as 0xEF, rather
      // than as a sign-extended value.
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c != '.' && c != '#')
        Fail(fmt::format("map row {} column {}: character 0x{:02X} is neither '.' nor '#'", row, i + 1,
                         static_cast<unsigned>(c)));
    }
    rows.emplace_back(line);
  }
  if (rows.empty()) Fail("map has no rows");
  return rows;
}

std::vector<std::string> ReadAsciiMap(const std::string& path) {
  // Outside the try block, so only parse errors get the path put in front here.
  const std::string text = ReadBoundedFile(path, kMaxMapFileBytes, "map file");
  try {
    return ParseAsciiMap(text);
  } catch (const std::runtime_error& e) {
    Fail(path + ": " + e.what());
  }
}

// Splits at the first comma and reads each side whole: "3,-4" gives 3 and -4, while "3, 4" and
// "3,4,5" are refused because from_chars takes no leading blank and must end at the last
// character. When the second number is bad, x may already have been written.
void ParseCellPair(const std::string& text, int32_t& x, int32_t& y) {
  const size_t comma = text.find(',');
  const auto number = [&](std::string_view s, int32_t& v) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && v > -1000000 && v < 1000000;
  };
  if (comma == std::string::npos || !number(std::string_view(text).substr(0, comma), x) ||
      !number(std::string_view(text).substr(comma + 1), y))
    Fail("expected a cell as X,Y (two integers), got '" + text + "'");
}

void RunPathCommand(const PathCommandOptions& options, CommandOutput& out) {
  if (options.cell < 1 || options.cell > 1000) Fail(fmt::format("cell size {} is not in 1..1000", options.cell));
  if (options.space < 0 || options.space > kMaxMapCells) Fail(fmt::format("block size {} is not in 0..{}", options.space, kMaxMapCells));
  std::vector<std::string> rows = ReadAsciiMap(options.map);
  const auto ycount = static_cast<int32_t>(rows.size());
  const auto xcount = static_cast<int32_t>(rows[0].size());
  // Each side is limited in world units as well as in cells: 4096 cells of 15 make 61440 and pass,
  // of 16 they make 65536 and are refused.
  if (static_cast<int64_t>(xcount) * options.cell > 65535 || static_cast<int64_t>(ycount) * options.cell > 65535)
    Fail(fmt::format("map of {} x {} cells of {} is wider or higher than 65535 world units", xcount, ycount,
                     options.cell));

  auto info = CommonLang::New<ZoneInfo>(xcount, ycount, options.cell, options.cell);
  for (int32_t by = 0; by < ycount; ++by)
    for (int32_t bx = 0; bx < xcount; ++bx)
      info->mTerrainMatrix->At(bx, by) = rows[static_cast<size_t>(by)][static_cast<size_t>(bx)] == '#' ? 1 : 0;
  // The option says four neighbours and the argument here is its negation.
  auto finder = AstarManhattan::Create(CommonLang::New<ZoneManhattanMap>(info, nullptr), !options.four, options.space);

  const auto cell = static_cast<float>(options.cell);
  // Cell 3 with a size of 10 has its centre at 35.
  const auto centre = [&](int32_t b) { return static_cast<float>(b) * cell + cell * 0.5f; };
  const float sx = centre(options.fromX), sy = centre(options.fromY);
  const float dx = centre(options.toX), dy = centre(options.toY);
  CommonLang::Ref<AstarManhattan::MWayPoint> ret;
  const auto result = finder->findPath(sx, sy, dx, dy, ret, options.optimize);
  std::vector<Point> points;
  // The count ends the walk even if the list were to loop: a 4 x 3 map copies 13 points at most. A
  // null list leaves points empty.
  for (AstarManhattan::MWayPoint* p = ret.get(); p != nullptr && points.size() <= static_cast<size_t>(xcount) * ycount;
       p = p->Next())
    points.push_back({p->BX(), p->BY(), p->PosX(), p->PosY()});
  finder->Dispose();

  // The drawing: 'o' the cells the path passes, '*' way points, 'S' and
  // 'E' the two ends (when inside the map).
  std::vector<std::string> drawing = rows;
  // The line starts from the start cell's centre, whatever the first way point is.
  float px = sx, py = sy;
  for (const Point& p : points) {
    DrawSegment(drawing, cell, px, py, p.x, p.y);
    px = p.x;
    py = p.y;
  }
  for (const Point& p : points) drawing[static_cast<size_t>(p.by)][static_cast<size_t>(p.bx)] = '*';
  const auto mark = [&](int32_t bx, int32_t by, char c) {
    if (bx >= 0 && by >= 0 && bx < xcount && by < ycount) drawing[static_cast<size_t>(by)][static_cast<size_t>(bx)] = c;
  };
  // Marked last so the ends show over way points; when both are the same cell, 'E' replaces 'S'.
  mark(options.fromX, options.fromY, 'S');
  mark(options.toX, options.toY, 'E');

  auto& json = out.Json();
  json["map"] = options.map;
  json["size"] = {xcount, ycount};
  json["cell"] = options.cell;
  json["neighbours"] = options.four ? 4 : 8;
  json["optimize"] = options.optimize;
  json["space"] = options.space;
  json["from"] = {{"cell", {options.fromX, options.fromY}}, {"pos", {sx, sy}}};
  json["to"] = {{"cell", {options.toX, options.toY}}, {"pos", {dx, dy}}};
  json["result"] = ResultName(result);
  // An explicit array, so a search without way points gives [] and not null.
  auto& list = json["points"] = nlohmann::json::array();
  for (const Point& p : points) list.push_back({{"cell", {p.bx, p.by}}, {"pos", {p.x, p.y}}});
  json["drawing"] = drawing;

  out.Line(fmt::format("{}: {} x {} cells of {}, {} neighbours, optimize {}, block size {}", options.map, xcount,
                       ycount, options.cell, options.four ? 4 : 8, options.optimize ? "on" : "off", options.space));
  out.Line(fmt::format("from cell {},{} ({}, {}) to cell {},{} ({}, {}): {}, {} way point(s)", options.fromX,
                       options.fromY, sx, sy, options.toX, options.toY, dx, dy, ResultName(result), points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    out.Line(fmt::format("  {:3}  cell {},{}  ({}, {})", i + 1, points[i].bx, points[i].by, points[i].x, points[i].y));
  out.Line("map (S start, E end, * way point, o passed over, X a line over a blocked cell):");
  for (const auto& row : drawing) out.Line(row);
}

}  // namespace tolvane
