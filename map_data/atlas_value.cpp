/*
 * Decodes the atlas table and answers lookups in it by sprite id or by name. Each entry is read
 * whole before it joins the list, and its effect numbers stay raw integers until a getter turns
 * them into floats. Lookups walk the list from the front, so list order decides between entries
 * that overlap or share a name.
 */
#include "map_data/atlas_value.h"

#include <algorithm>

#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"

namespace {

// Two strings of one length byte, three i32, three bytes and the
// footprint flag: the least an entry can take.
constexpr size_t kAtlasValueMinBytes = 18;

// Converts before dividing to keep the fraction: 15000 gives 1.5, where integer division would
// give 1.
Platform::Engine::Vector3 AtlasValueTenThousandths(int32_t x, int32_t y, int32_t z) noexcept {
  return {static_cast<float>(x) / 10000.0f, static_cast<float>(y) / 10000.0f,
          static_cast<float>(z) / 10000.0f};
}

}  // namespace

// Uses the inclusive corners of the occupied rectangle. With anchor (1, 1) and minimum (-2, -1),
// an object at (10, 20) gives columns 9 to 11 and rows 20 to 21.
int32_t OccupyArea::GetAtlasOrderZV(const MapBasicData&, int32_t col, int32_t row) const {
  return MapBasicData::ZV(MinOccupyCol(col), MinOccupyRow(row), MaxOccupyCol(col),
                          MaxOccuptRow(row));
}

void OccupyArea::Decode(MapByteReader& reader) {
  anchorPoint.x = reader.ReadI32();
  anchorPoint.y = reader.ReadI32();
  minOccupyPoint.x = reader.ReadI32();
  minOccupyPoint.y = reader.ReadI32();
  minViewPoint.x = reader.ReadI32();
  minViewPoint.y = reader.ReadI32();
}

AtlasValue::Vector3 AtlasValue::EffectOffset() const noexcept {
  if (!effectName || effectName->empty()) return {};
  return AtlasValueTenThousandths(effectOffX, effectOffY, effectOffZ);
}

AtlasValue::Vector3 AtlasValue::EffectRotation() const noexcept {
  if (!effectName || effectName->empty()) return {};
  return AtlasValueTenThousandths(effectRotationX, effectRotationY, effectRotationZ);
}

// Without an effect name the scale is zero too, not one.
AtlasValue::Vector3 AtlasValue::EffectScale() const noexcept {
  if (!effectName || effectName->empty()) return {};
  return AtlasValueTenThousandths(effectScaleX, effectScaleY, effectScaleZ);
}

void AtlasValue::Decode(MapByteReader& reader) {
  name = reader.ReadString();
  atlasName = reader.ReadString();
  firstID = reader.ReadI32();
  tiledCount = reader.ReadI32();
  scale = reader.ReadI32();
  layer = reader.ReadU8();
  zLayer = reader.ReadU8();
  if (reader.ReadU8() != 0) {
    effectName = reader.ReadString();
    effectType = reader.ReadU8();
    // The file order is offset, scale, rotation. All nine are plain i32, so a swapped pair would
    // decode without an error.
    for (int32_t* field : {&effectOffX, &effectOffY, &effectOffZ, &effectScaleX, &effectScaleY,
                           &effectScaleZ, &effectRotationX, &effectRotationY, &effectRotationZ})
      *field = reader.ReadI32();
  }
  // One flag covers both footprints, so an entry has the plain and the mirrored one or neither.
  if (reader.ReadU8() != 0) {
    occupyArea.emplace().Decode(reader);
    turnOccupyArea.emplace().Decode(reader);
  }
}

void AllAtlasValue::Decode(MapByteReader& reader) {
  const int32_t count = reader.ReadCount(kAtlasValueMinBytes);
  _list.reserve(_list.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto entry = std::make_shared<AtlasValue>();
    entry->Decode(reader);
    // If decoding throws, the entry is dropped before it gets here, and the list holds only fully
    // read entries.
    _list.push_back(std::move(entry));
  }
}

std::shared_ptr<AtlasValue> AllAtlasValue::GetAtlasValue(uint32_t index) const noexcept {
  for (const std::shared_ptr<AtlasValue>& entry : _list)
    if (entry != nullptr && entry->Covers(index)) return entry;
  return nullptr;
}

std::shared_ptr<AtlasValue> AllAtlasValue::GetAtlasValue(std::string_view name) const noexcept {
  for (const std::shared_ptr<AtlasValue>& entry : _list)
    if (entry != nullptr && entry->name == name) return entry;
  return nullptr;
}

std::vector<std::string> AllAtlasValue::ToArray() const {
  std::vector<std::string> names;
  names.reserve(_list.size());
  // A null entry gives an empty string, so position i in the result matches position i in the
  // list.
  for (const std::shared_ptr<AtlasValue>& entry : _list)
    names.push_back(entry != nullptr ? entry->name : std::string());
  return names;
}

void AllAtlasValue::addAtlasValue(std::shared_ptr<AtlasValue> atlas) {
  if (atlas == nullptr) return;
  _list.push_back(std::move(atlas));
  // The sort is stable: among equal firstIDs the new entry comes last, and the id lookup still
  // finds the older one first. Null entries move to the front.
  std::stable_sort(_list.begin(), _list.end(),
                   [](const std::shared_ptr<AtlasValue>& a, const std::shared_ptr<AtlasValue>& b) {
                     const int32_t fa = a != nullptr ? a->firstID : INT32_MIN;
                     const int32_t fb = b != nullptr ? b->firstID : INT32_MIN;
                     return fa < fb;
                   });
}
