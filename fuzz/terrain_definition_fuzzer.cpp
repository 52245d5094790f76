// Feeds bytes to the terrain definition readers: the binary record (from
// the start, and after the type id a data file begins with) and the XML
// form. What either accepts must write and read back as the same brushes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "base/binding/xml_util.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zone_types.h"
#include "zone/data/template_manager.h"
#include "zone/data/terrain_definition_map.h"

namespace {

using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::TerrainDefinitionMap;
using CommonLang::Ref;

bool SameBrushes(const TerrainDefinitionMap& a, const TerrainDefinitionMap& b, bool texts) {
  if (a.Brushes->Count() != b.Brushes->Count()) return false;
  for (int32_t i = 0; i < a.Brushes->Count(); ++i) {
    const auto& x = *(*a.Brushes)[i];
    const auto& y = *(*b.Brushes)[i];
    if (x.Value != y.Value || x.IsBlock != y.IsBlock) return false;
    if (texts && (x.Name != y.Name || x.Desc != y.Desc || x.Tag != y.Tag)) return false;
  }
  return true;
}

std::vector<uint8_t> Write(TerrainDefinitionMap& map) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream output(&buffer, &TemplateManager::MessageCodec());
  map.WriteExternal(output);
  const auto bytes = buffer.Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Writes `map`, reads it back and compares; also its clone. Texts may come
// back changed only where they were not UTF-8 (the writer replaces such
// bytes), so they are compared from the second pass on.
void RoundTrip(TerrainDefinitionMap& map, const char* what) {
  std::vector<uint8_t> once;
  try {
    once = Write(map);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal(what, e);  // a brush the XML left none
    return;
  }
  if (!SameBrushes(map, *map.CloneTerrainDefinitionMap(), true)) {
    std::fprintf(stderr, "%s: the clone differs\n", what);
    std::abort();
  }
  CommonLang::MemoryStream buffer(once);
  CommonLang::InputStream input(&buffer, &TemplateManager::MessageCodec());
  TerrainDefinitionMap copy;
  try {
    copy.ReadExternal(input);
  } catch (const std::exception& e) {
    tolvane_fuzz::Fail(what, std::string("a written form does not read back: ") + e.what());
  }
  if (buffer.Position() != static_cast<int64_t>(once.size()) || !SameBrushes(map, copy, false) ||
      Write(copy) != once) {
    std::fprintf(stderr, "%s: brushes changed on the way back\n", what);
    std::abort();
  }
  for (const auto& brush : *copy.Brushes) {
    if (map.GetMapBlockBrush(brush->Value) == nullptr) std::abort();
    (void)brush->ToString();
  }
}

void ReadBinary(std::span<const uint8_t> bytes, bool tagged) {
  CommonLang::MemoryStream buffer(bytes);
  CommonLang::InputStream input(&buffer, &TemplateManager::MessageCodec());
  TerrainDefinitionMap map;
  try {
    if (tagged && TemplateManager::MessageCodec().GetType(input.GetS32()) !=
                      &TerrainDefinitionMap::StaticType())
      return;
    map.ReadExternal(input);
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("binary", e);
    return;
  }
  RoundTrip(map, "binary");
}

void ReadXml(std::string_view text) {
  Ref<TerrainDefinitionMap> map;
  try {
    const auto doc = CommonLang::XmlUtil::FromString(text);
    if (doc == nullptr) return;
    const auto error = [](const std::exception& e) { tolvane_fuzz::CheckRefusal("xml member", e); };
    const auto value =
        CommonLang::XmlUtil::XmlToObject(&TerrainDefinitionMap::StaticType(), doc, error);
    if (value.IsNull()) return;
    map = std::dynamic_pointer_cast<TerrainDefinitionMap>(value.ObjectRef());
  } catch (const std::exception& e) {
    tolvane_fuzz::CheckRefusal("xml", e);
    return;
  }
  if (map == nullptr || map->Brushes == nullptr) return;
  RoundTrip(*map, "xml");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  tolvane_fuzz::InstallZoneTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ReadBinary(bytes, false);
  ReadBinary(bytes, true);
  ReadXml(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
