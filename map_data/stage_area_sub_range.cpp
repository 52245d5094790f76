#include "map_data/stage_area_sub_range.h"

#include "map_data/map_record_decode.h"

void StageBrushPoints::Decode(MapByteReader& reader) {
  brushType = reader.ReadI32();
  points = reader.ReadI32List();
}

void StageBrushPoints::Encode(MapByteWriter& writer) const {
  writer.WriteI32(brushType);
  writer.WriteI32List(points);
}

void StageAreaSubRange::Decode(MapByteReader& reader) {
  index = reader.ReadI32();
  points.Clear();
  points.Decode(reader);
  brushPoints.Clear();
  MapDecodeKeyedRecords(reader, 8, brushPoints, "brush type",
                        [](const StageBrushPoints& brush) { return brush.brushType; });
  connectivity = reader.ReadI32List();
  bornPoint = reader.ReadI32();
  routePoints = reader.ReadI32List();
  noticePoint = reader.ReadI32();
  passRolePoint = reader.ReadI32List();
}

void StageAreaSubRange::Encode(MapByteWriter& writer) const {
  writer.WriteI32(index);
  points.Encode(writer);
  writer.WriteI32(static_cast<int32_t>(brushPoints.size()));
  for (const auto& [type, brush] : brushPoints) brush.Encode(writer);
  writer.WriteI32List(connectivity);
  writer.WriteI32(bornPoint);
  writer.WriteI32List(routePoints);
  writer.WriteI32(noticePoint);
  writer.WriteI32List(passRolePoint);
}

void StageAreaSubRange::AppendPointToHashSet(std::unordered_set<int32_t>& set) const {
  set.insert(points.begin(), points.end());
}

void StageAreaSubRange::AppendPointToList(std::vector<int32_t>& list) const {
  list.insert(list.end(), points.begin(), points.end());
}
