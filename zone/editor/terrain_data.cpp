/*
 * Converts a terrain matrix to hexadecimal text and back, and keeps the zone info that belongs to
 * it. ZoneData builds that info on demand through ToZoneData, which checks the counts before
 * FillFromTerrainText parses the text into a new matrix. SetTerrain goes the other way and derives
 * counts, cell size and text from a given zone info. The binary form carries the zone info instead
 * of the text, so writing may have to build it first and reading ends in SetTerrain.
 */
#include "zone/editor/terrain_data.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/exceptions.h"

namespace CommonAI::Zone::ZoneEditor {

CL_TYPE(TerrainData, "CommonAI.Zone.ZoneEditor.TerrainData", CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4310);
  // The text is a listed field, but WriteExternal does not send it; after a binary read SetTerrain
  // makes it again from the matrix.
  CL_FIELDS(t, XCount, YCount, GridCellW, GridCellH, TerrainTextData);
}

namespace {

[[noreturn]] void Malformed(const std::string& what) {
  throw CommonLang::FormatException("Terrain text: " + what);
}

std::string At(int32_t x, int32_t y) {
  return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the caller's text, not a copy. A cell of blanks only comes back empty
// and so counts as a cell left empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A 32-bit hexadecimal number (leading zeros allowed), as two's complement.
bool ParseHex(std::string_view s, int32_t& out) {
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  // Leading zeros are gone by now, so "000000001F" passes as "1F", while nine significant digits
  // would not fit 32 bits and fail.
  if (s.empty() || s.size() > 8) return false;
  uint32_t v = 0;
  for (const char c : s) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    // For "1F" v goes from 1 to 16 | 15 = 31. The work is done unsigned, so eight digits can fill
    // the top bit.
    v = v << 4 | static_cast<uint32_t>(d);
  }
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

// The outer loop runs over y, so each text line is one row. With cells 0 and 1 in row 0 and 10 and
// -1 in row 1 the lines are "{0,1}," and "{A,FFFFFFFF},".
Str TerrainData::ToTerrainText(const ZoneInfo::Matrix& matrix) {
  const int32_t xcount = matrix.GetLength(0);
  const int32_t ycount = matrix.GetLength(1);
  std::string text = "\n";
  char cell[16];
  for (int32_t y = 0; y < ycount; ++y) {
    text += '{';
    for (int32_t x = 0; x < xcount; ++x) {
      if (x > 0) text += ',';
      // The unsigned cast makes a negative cell print as its 32-bit pattern, which ParseHex turns
      // back into the same value. Eight digits and the terminator fit the buffer.
      std::snprintf(cell, sizeof cell, "%X", static_cast<uint32_t>(matrix.At(x, y)));
      text += cell;
    }
    text += "},\n";
  }
  return Str(std::move(text));
}

// Cells are stored as they are parsed, so a throw leaves the earlier ones changed. ToZoneData
// passes a new matrix, which is dropped in that case.
void TerrainData::FillFromTerrainText(const Str& text, ZoneInfo::Matrix& matrix) {
  const int32_t xcount = matrix.GetLength(0);
  const int32_t ycount = matrix.GetLength(1);
  const std::string_view s = text.view();
  // The text begins with a line break, so the search starts after it.
  size_t pos = 1;
  for (int32_t y = 0; y < ycount; ++y) {
    const size_t open = pos < s.size() ? s.find('{', pos) : std::string_view::npos;
    if (open == std::string_view::npos)
      Malformed("expected " + std::to_string(ycount) + " rows, found " + std::to_string(y));
    const size_t close = s.find('}', open + 1);
    if (close == std::string_view::npos)
      Malformed("row " + std::to_string(y) + " has no closing brace");
    const std::string_view row = s.substr(open + 1, close - open - 1);
    // An opening brace inside the row means its own closing brace is missing and the search ran on
    // to that of a later row.
    if (row.find('{') != std::string_view::npos)
      Malformed("row " + std::to_string(y) + " has no closing brace");
    size_t start = 0;
    int32_t x = 0;
    for (;; ++x) {
      const size_t comma = row.find(',', start);
      const std::string_view cell =
          Trim(row.substr(start, comma == std::string_view::npos ? row.npos : comma - start));
      if (x >= xcount) {
        // A row of a zero-wide matrix is "{}".
        if (xcount == 0 && comma == std::string_view::npos && cell.empty()) break;
        Malformed("row " + std::to_string(y) + " has more than " + std::to_string(xcount) +
                  " cells");
      }
      if (!cell.empty()) {
        int32_t value = 0;
        if (!ParseHex(cell, value))
          Malformed("bad cell value \"" + std::string(cell) + "\"" + At(x, y));
        matrix.At(x, y) = value;
      }
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    // On leaving the loop x is the index of the last cell, so the row had x + 1 cells. "{1,2}" for
    // three columns ends with x = 1 and is reported as 2 cells.
    if (x + 1 < xcount)
      Malformed("row " + std::to_string(y) + " has " + std::to_string(x + 1) + " cells, expected " +
                std::to_string(xcount));
    pos = close + 1;
  }
  if (pos < s.size() && s.find('{', pos) != std::string_view::npos)
    Malformed("more than " + std::to_string(ycount) + " rows");
}

Ref<ZoneInfo> TerrainData::ToZoneData() const {
  if (!ZoneInfo::IsValidSize(XCount, YCount))
    Malformed("size out of range: " + std::to_string(XCount) + " x " + std::to_string(YCount));
  // Every row is at least its braces and the commas between its cells, so
  // counts the text cannot hold fail before their matrix is made.
  if (!TerrainTextData.IsNullOrEmpty()) {
    // Three columns and two rows need at least 2 * (2 + 2) = 8 bytes, as in "{,,}{,,}". The
    // product is taken in 64 bits because two large counts would overflow 32.
    const int64_t least = int64_t{YCount} * (2 + (XCount > 0 ? int64_t{XCount} - 1 : 0));
    if (static_cast<int64_t>(TerrainTextData.view().size()) < least)
      Malformed(std::to_string(TerrainTextData.view().size()) + " bytes cannot hold " + std::to_string(XCount) +
                " x " + std::to_string(YCount) + " cells");
  }
  auto info = CommonLang::New<ZoneInfo>(XCount, YCount, GridCellW, GridCellH);
  if (!TerrainTextData.IsNullOrEmpty()) FillFromTerrainText(TerrainTextData, *info->mTerrainMatrix);
  return info;
}

Ref<ZoneInfo> TerrainData::ZoneData() {
  std::lock_guard<std::mutex> guard(mLock);
  // The lock is held while building, so other callers wait and get the same object. If the build
  // throws, mZoneData stays null and the next call tries again.
  if (mZoneData == nullptr) mZoneData = ToZoneData();
  return mZoneData;
}

void TerrainData::SetTerrain(const Ref<ZoneInfo>& zoneinfo) {
  if (zoneinfo == nullptr) throw CommonLang::ArgumentNullException("zoneinfo");
  std::lock_guard<std::mutex> guard(mLock);
  mZoneData = zoneinfo;
  GridCellW = zoneinfo->GridCellW();
  GridCellH = zoneinfo->GridCellH();
  const auto& matrix = zoneinfo->TerrainMatrix();
  if (matrix != nullptr) {
    XCount = matrix->GetLength(0);
    YCount = matrix->GetLength(1);
    TerrainTextData = ToTerrainText(*matrix);
  } else {
    XCount = 0;
    YCount = 0;
    // The same text that ToTerrainText gives for a matrix without rows.
    TerrainTextData = Str("\n");
  }
}

void TerrainData::WriteExternal(IOutputStream& output) {
  // Fetched before the first Put, so text that cannot be parsed throws with nothing written.
  const Ref<ZoneInfo> info = ZoneData();
  output.PutS32(XCount);
  output.PutS32(YCount);
  output.PutS32(GridCellW);
  output.PutS32(GridCellH);
  output.PutExt(info);
}

void TerrainData::ReadExternal(IInputStream& input) {
  XCount = input.GetS32();
  YCount = input.GetS32();
  GridCellW = input.GetS32();
  GridCellH = input.GetS32();
  const Ref<ZoneInfo> info = input.GetExt<ZoneInfo>();
  if (info != nullptr) {
    // Called without holding mLock, because SetTerrain locks it itself and a std::mutex cannot be
    // locked twice by one thread.
    SetTerrain(info);
  } else {
    std::lock_guard<std::mutex> guard(mLock);
    mZoneData = nullptr;
  }
}

}  // namespace CommonAI::Zone::ZoneEditor
