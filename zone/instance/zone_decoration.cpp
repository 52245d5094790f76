/*
 * Couples a decoration's enabled state to the path finder's terrain. The constructor hangs
 * FillTerrain and ResetTerrain on the flag's enable and disable events, and both walk the shape
 * through forEachCell, as does TouchBlock. Because all three share that walk, the cells that are
 * filled, restored and tested agree as long as the position and sizes stay the same.
 */
#include "zone/instance/zone_decoration.h"

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "zone/data/zone_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/zone_events.h"
#include "zone/space/i_manhattan_map.h"

namespace CommonAI::Zone::Instance {

using Helper::AstarManhattan;

ZoneDecoration::ZoneDecoration(InstanceZone& zone, const ZoneEditor::DecorationData& data)
    : InstanceFlag(zone, data),
      mShape(data.RegionType),
      W(data.W),
      H(data.H),
      R(data.Radius()),
      StripDirection(data.StripDirection),
      mBlockable(data.Blockable),
      mBlockValue(data.BlockValue) {
  // The report goes out before the terrain changes.
  AddOnFlagEnabled([](InstanceFlag& f) {
    f.Parent().queueEvent(CommonLang::New<DecorationChangedEvent>(f.Name(), true));
  });
  AddOnFlagDisabled([](InstanceFlag& f) {
    f.Parent().queueEvent(CommonLang::New<DecorationChangedEvent>(f.Name(), false));
  });
  // Decided once, here: a decoration that does not block reports its changes but never writes
  // terrain.
  if (mBlockable) {
    AddOnFlagEnabled([this](InstanceFlag&) { FillTerrain(); });
    AddOnFlagDisabled([this](InstanceFlag&) { ResetTerrain(); });
  }
}

// The predicate's answer steers the walk: true ends it, false goes on to the next cell.
bool ZoneDecoration::forEachCell(const AstarManhattan::ForEachTerrainPredicate& cb) const {
  const auto& finder = Parent().PathFinder();
  if (finder == nullptr || finder->MMap() == nullptr) return false;
  const Helper::IManhattanMap& map = *finder->MMap();
  switch (mShape) {
    case Shape::RECTANGLE:
      return AstarManhattan::ForEachTerrainRect(map, X() - W / 2, Y() - H / 2, W, H, cb);
    case Shape::ROUND:
      return AstarManhattan::ForEachTerrainEllipse(map, X() - W / 2, Y() - H / 2, W, H, cb);
    case Shape::STRIP: {
      // The strip's axis is H long and centred on the position. With H = 10, direction 0 and
      // position (20, 5), ux is 5 and uy is 0, so it runs from (15, 5) to (25, 5).
      const float ux = CommonLang::MathCosF(StripDirection) * (H / 2);
      const float uy = CommonLang::MathSinF(StripDirection) * (H / 2);
      return AstarManhattan::ForEachTerrainStripWidth(map, X() - ux, Y() - uy, X() + ux, Y() + uy,
                                                      W / 2, cb);
    }
  }
  return false;
}

void ZoneDecoration::FillTerrain() {
  AstarManhattan* finder = Parent().PathFinder().get();
  if (finder == nullptr) return;
  forEachCell([&](int32_t bx, int32_t by) {
    finder->TryFillTerrain(bx, by, mBlockValue);
    // False keeps the walk going, so that every cell of the shape is written.
    return false;
  });
  // Called once after the whole walk, not for each cell.
  finder->BeginFindPath();
}

void ZoneDecoration::ResetTerrain() {
  AstarManhattan* finder = Parent().PathFinder().get();
  const auto& src = Parent().TerrainSrc();
  if (finder == nullptr || src == nullptr || src->TerrainMatrix() == nullptr) return;
  const auto& matrix = *src->TerrainMatrix();
  forEachCell([&](int32_t bx, int32_t by) {
    // The value comes from the terrain source, not from what the cell held before the fill.
    finder->TryFillTerrain(bx, by, matrix.At(bx, by));
    return false;
  });
  finder->BeginFindPath();
}

bool ZoneDecoration::TouchBlock(float x, float y) const {
  if (!mBlockable || !Enable()) return false;
  const auto& finder = Parent().PathFinder();
  if (finder == nullptr || finder->MMap() == nullptr) return false;
  if (!finder->MMap()->TestBlockValue(mBlockValue)) return false;
  const int32_t cw = Parent().GridCellW(), ch = Parent().GridCellH();
  // Guards the integer divisions below against a zero cell size.
  if (cw <= 0 || ch <= 0) return false;
  // Integer cell of the truncated point, as the terrain source counts it.
  const int32_t tbx = CommonLang::TruncToS32(x) / cw;
  // With cells 32 high, y = 70.9 truncates to 70 and gives row 2.
  const int32_t tby = CommonLang::TruncToS32(y) / ch;
  return forEachCell([&](int32_t bx, int32_t by) { return bx == tbx && by == tby; });
}

CommonLang::TVector2 ZoneDecoration::getRandomPos(CommonLang::Random& random) {
  // Angle first, then distance. The distance is drawn evenly along the radius, so points lie
  // denser near the centre.
  if (mShape == Shape::ROUND) {
    const float a = static_cast<float>(random.NextDouble() * 6.2831854820251465);
    const float d = static_cast<float>(random.NextDouble() * R);
    return {X() + CommonLang::MathCosF(a) * d, Y() + CommonLang::MathSinF(a) * d};
  }
  // A draw of 0.25 with W = 10 gives 2.5 - 5, a point 2.5 left of the centre.
  const float x = X() + static_cast<float>(random.NextDouble() * W - W / 2);
  const float y = Y() + static_cast<float>(random.NextDouble() * H - H / 2);
  return {x, y};
}

}  // namespace CommonAI::Zone::Instance
