/*
 * Builds, searches, copies and stores a table of terrain brushes, matched by their integer cell
 * value. The constructor fills in default brushes, so cloning and reading both clear the list
 * before adding their own. Searching and cloning accept null entries, but writing refuses them,
 * because the binary form has no mark for an absent brush.
 */
#include "zone/data/terrain_definition_map.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/composite_format.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone {

using CommonLang::New;
using ZoneEditor::ColorValueAttribute;

CL_TYPE(TerrainDefinitionMap::MapBlockBrush, "CommonAI.Zone.TerrainDefinitionMap+MapBlockBrush") {
  CL_FIELDS(t, Value, IsBlock, Name, Desc, Tag);
  t.Member("Value").Attr<ColorValueAttribute>();
}

CL_TYPE(TerrainDefinitionMap, "CommonAI.Zone.TerrainDefinitionMap", CommonLang::IExternalizable,
        CommonLang::ICloneable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x410b);
  CL_FIELDS(t, Brushes);
}

TerrainDefinitionMap::MapBlockBrush::MapBlockBrush()
    : Value(ColorValueAttribute::COLOR_GREEN), IsBlock(true), Name(""), Desc(""), Tag("") {}

TerrainDefinitionMap::MapBlockBrush::MapBlockBrush(int32_t value, bool isBlock, Str name)
    : Value(value), IsBlock(isBlock), Name(std::move(name)), Desc(""), Tag("") {}

// The arguments are numbered out of order: the text starts with the flag and ends with the value
// as eight hex digits. The first default brush gives "[Cross] NULL : 00000000".
Str TerrainDefinitionMap::MapBlockBrush::ToString() const {
  return CommonLang::Format("[{1}] {2} : {0:X8}", {Value, IsBlock ? "Block" : "Cross", Name});
}

TerrainDefinitionMap::TerrainDefinitionMap() : Brushes(New<List<Ref<MapBlockBrush>>>()) {
  // Value 0 has a brush of its own that does not block, so looking up a zero cell in a default
  // table finds an entry instead of null.
  Brushes->Add(New<MapBlockBrush>(0, false, "NULL"));
  Brushes->Add(New<MapBlockBrush>(ColorValueAttribute::COLOR_GREEN, true, "Block"));
  Brushes->Add(New<MapBlockBrush>(ColorValueAttribute::COLOR_DARK_GRAY, false, "Safe"));
}

bool TerrainDefinitionMap::ContainsValue(int32_t value) const {
  return GetMapBlockBrush(value) != nullptr;
}

// A linear scan. With two brushes of the same value the earlier one wins, so list order decides
// whether the cell blocks.
Ref<TerrainDefinitionMap::MapBlockBrush> TerrainDefinitionMap::GetMapBlockBrush(
    int32_t value) const {
  if (Brushes == nullptr) return nullptr;
  for (const auto& brush : *Brushes)
    if (brush != nullptr && brush->Value == value) return brush;
  return nullptr;
}

Ref<CommonLang::Object> TerrainDefinitionMap::Clone() const {
  return CloneTerrainDefinitionMap();
}

Ref<TerrainDefinitionMap> TerrainDefinitionMap::CloneTerrainDefinitionMap() const {
  auto copy = New<TerrainDefinitionMap>();
  // Without this the copies would stand behind the defaults, and a lookup could hit a default
  // first.
  copy->Brushes->Clear();
  if (Brushes == nullptr) return copy;
  for (const auto& brush : *Brushes) {
    if (brush == nullptr) {
      copy->Brushes->Add(nullptr);
      continue;
    }
    // The constructor takes only three of the five fields; Desc and Tag start empty and are set
    // below.
    auto b = New<MapBlockBrush>(brush->Value, brush->IsBlock, brush->Name);
    b->Desc = brush->Desc;
    b->Tag = brush->Tag;
    copy->Brushes->Add(std::move(b));
  }
  return copy;
}

void TerrainDefinitionMap::WriteExternal(IOutputStream& output) {
  const int32_t count = Brushes != nullptr ? Brushes->Count() : 0;
  // Checked before the count goes out, so a refused map leaves none of its bytes in the stream.
  for (int32_t i = 0; i < count; ++i)
    if ((*Brushes)[i] == nullptr)
      throw CommonLang::ArgumentNullException("Brushes", "A terrain brush is null.");
  output.PutS32(count);
  for (int32_t i = 0; i < count; ++i) {
    const MapBlockBrush& b = *(*Brushes)[i];
    output.PutS32(b.Value);
    output.PutBool(b.IsBlock);
    output.PutUTF(b.Name);
    output.PutUTF(b.Desc);
    output.PutUTF(b.Tag);
  }
}

void TerrainDefinitionMap::ReadExternal(IInputStream& input) {
  if (Brushes == nullptr) Brushes = New<List<Ref<MapBlockBrush>>>();
  Brushes->Clear();
  // Brushes are made as their bytes arrive, so a false count ends in
  // "EOF of stream" rather than a large allocation; a negative one is none.
  const int32_t count = input.GetS32();
  for (int32_t i = 0; i < count; ++i) {
    // The default values are all overwritten below, in the order WriteExternal puts them.
    auto b = New<MapBlockBrush>();
    b->Value = input.GetS32();
    b->IsBlock = input.GetBool();
    b->Name = input.GetUTF();
    b->Desc = input.GetUTF();
    b->Tag = input.GetUTF();
    Brushes->Add(std::move(b));
  }
}

}  // namespace CommonAI::Zone
