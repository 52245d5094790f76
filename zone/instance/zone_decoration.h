#pragma once

// ZoneDecoration: a wall or prop of the scene. A blockable decoration
// writes its block value into the terrain cells it covers while it is
// enabled and gives them back their source values when disabled; the path
// finder sees the change at once. Clients hear of every enable and
// disable.
//
// A new decoration leaves the terrain as it is although it starts
// enabled: its cells are blocked when Enable is first assigned true.
//
// Threading: none; a decoration belongs to the thread that steps its zone.

#include "zone/editor/decoration_data.h"
#include "zone/instance/instance_flag.h"
#include "zone/space/astar_manhattan.h"

namespace CommonAI::Zone::Instance {

class ZoneDecoration : public InstanceFlag {
 public:
  using Shape = ZoneEditor::DecorationData::Shape;

  ZoneDecoration(InstanceZone& zone, const ZoneEditor::DecorationData& data);
  ~ZoneDecoration() override = default;

  Shape RegionType() const noexcept { return mShape; }
  float Width() const noexcept { return W; }
  float Height() const noexcept { return H; }
  float RadiusSize() const override { return R; }
  float Direction() const override { return StripDirection; }
  bool Blockable() const noexcept { return mBlockable; }
  int32_t BlockValue() const noexcept { return mBlockValue; }

  // Whether (x, y) lies in one of the decoration's cells while it blocks.
  bool TouchBlock(float x, float y) const;
  // ROUND: as a round region of the decoration's radius; otherwise a point
  // of the W by H rectangle (a strip's direction is ignored).
  CommonLang::TVector2 getRandomPos(CommonLang::Random& random) override;

 private:
  // Visits the cells of the shape until `cb` answers true; returns whether
  // it did. Nothing without a terrain.
  bool forEachCell(const Helper::AstarManhattan::ForEachTerrainPredicate& cb) const;
  void FillTerrain();
  void ResetTerrain();

  Shape mShape;
  float W, H, R;
  float StripDirection;
  bool mBlockable;
  int32_t mBlockValue;
};

}  // namespace CommonAI::Zone::Instance
