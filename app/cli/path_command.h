#pragma once

// `tolvane path MAP --from BX,BY --to BX,BY`: loads an ASCII terrain map
// ('.' open, '#' blocked, one line per row), finds the grid path between
// the centres of two cells and prints the result, the way points and the
// map with the path drawn on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_output.h"

namespace tolvane {

struct PathCommandOptions {
  std::string map;      // the map file, as given (relative to the working folder or absolute)
  int32_t fromX = 0, fromY = 0;  // start cell
  int32_t toX = 0, toY = 0;      // end cell
  int32_t cell = 10;    // cell width and height in world units
  bool four = false;    // four neighbours instead of eight
  bool optimize = true; // simplify the way points
  int32_t space = 0;    // coarse block size in cells, 0 for none
};

// Limits on what the command reads.
inline constexpr int32_t kMaxMapCells = 4096;        // per axis
inline constexpr uintmax_t kMaxMapFileBytes = 20u << 20;

// Parses map text into rows of '.' and '#'. Tolerates "\r\n" line ends and
// a missing final line break. Throws std::runtime_error naming the first
// fault: no rows, an empty row, a row of another length than the first,
// another character, more than kMaxMapCells rows or columns.
std::vector<std::string> ParseAsciiMap(std::string_view text);

// Reads and parses the map file; throws std::runtime_error when it is not a
// readable regular file, is larger than kMaxMapFileBytes or is malformed.
std::vector<std::string> ReadAsciiMap(const std::string& path);

// Parses "X,Y" (two integers) for the --from and --to options; throws
// std::runtime_error otherwise.
void ParseCellPair(const std::string& text, int32_t& x, int32_t& y);

// REQUIRES: the program's types are registered. Throws std::exception with
// a one-line message on bad input (map file, cell size, block size).
void RunPathCommand(const PathCommandOptions& options, CommandOutput& out);

}  // namespace tolvane
