// Feeds a scene's terrain grid text to its reader and checks that what it
// accepts survives the way back: the text written from the matrix reads as
// the same matrix, and so does the terrain's binary form.
//
// Input: one line "XCount YCount GridCellW GridCellH", then the text.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "zone/data/template_manager.h"
#include "zone/editor/terrain_data.h"

namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::ZoneInfo;
using CommonAI::Zone::ZoneEditor::TerrainData;

bool ReadInt(std::string_view& s, int32_t& v) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc()) return false;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return true;
}

void Same(const ZoneInfo::Matrix& a, const ZoneInfo::Matrix& b, const char* what) {
  bool same = a.GetLength(0) == b.GetLength(0) && a.GetLength(1) == b.GetLength(1);
  for (int32_t y = 0; same && y < a.GetLength(1); ++y)
    for (int32_t x = 0; same && x < a.GetLength(0); ++x) same = a.At(x, y) == b.At(x, y);
  if (!same) {
    std::fprintf(stderr, "terrain changed on the way back through %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallZoneTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  std::string_view head = input.substr(0, eol);
  auto terrain = CommonLang::New<TerrainData>();
  if (!ReadInt(head, terrain->XCount) || !ReadInt(head, terrain->YCount) ||
      !ReadInt(head, terrain->GridCellW) || !ReadInt(head, terrain->GridCellH))
    return 0;
  terrain->TerrainTextData = CommonLang::Str(input.substr(eol + 1));
  // An empty text is a whole zero matrix of the counts, as large as they
  // say; that is the data's right, but slow to fuzz.
  if (terrain->TerrainTextData.IsNullOrEmpty() &&
      int64_t{terrain->XCount} * terrain->YCount > (1 << 16))
    return 0;

  CommonLang::Ref<ZoneInfo> info;
  try {
    info = terrain->ZoneData();
  } catch (const CommonLang::FormatException&) {
    return 0;
  }
  const auto& matrix = *info->TerrainMatrix();

  // The text written from the matrix reads back as the same matrix.
  ZoneInfo::Matrix again(std::array<int32_t, 2>{matrix.GetLength(0), matrix.GetLength(1)});
  TerrainData::FillFromTerrainText(TerrainData::ToTerrainText(matrix), again);
  Same(matrix, again, "its text");

  // So does the binary form.
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream output(&buffer, &TemplateManager::MessageCodec());
  terrain->WriteExternal(output);
  buffer.Seek(0, CommonLang::SeekOrigin::Begin);
  CommonLang::InputStream reader(&buffer, &TemplateManager::MessageCodec());
  TerrainData copy;
  try {
    copy.ReadExternal(reader);
  } catch (const std::exception& e) {
    tolvane_fuzz::Fail("binary form", std::string("does not read back: ") + e.what());
  }
  Same(matrix, *copy.ZoneData()->TerrainMatrix(), "its binary form");
  return 0;
}
