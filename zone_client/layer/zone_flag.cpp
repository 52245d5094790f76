/*
 * Mirrors the objects an editor placed in a scene and ties two kinds of them to the layer's
 * terrain. A decoration turns its shape into grid cells through forEachCell, which serves both
 * writing the block values and testing a point. An area asks the terrain generator for the
 * connected cells around its centre and registers itself on them. Both reach the terrain through
 * the parent layer and do nothing while its path finder is absent.
 */
#include "zone_client/layer/zone_flag.h"

#include <algorithm>
#include <cmath>

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "zone/space/astar_manhattan.h"
#include "zone/space/zone_map_node.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonLang::Ref;
namespace Editor = CommonAI::Zone::ZoneEditor;
namespace Helper = CommonAI::Zone::Helper;

ZoneFlag::ZoneFlag(const Ref<Editor::SceneObjectData>& data, ZoneLayer& layer)
    : ZoneLayerObject(layer), data(data), mName(data->Name), mEnable(data->Enable), mTag(data->Tag) {
  mPos.x = data->X;
  mPos.y = data->Y;
}

// ---- decorations ----

ZoneEditorDecoration::ZoneEditorDecoration(const Ref<Editor::DecorationData>& data, ZoneLayer& layer)
    : ZoneTypedFlag(data, layer), mW(data->W), mH(data->H) {
  const float x = data->X;
  const float y = data->Y;
  // H runs along the strip and W across it. With centre (5, 5), H 10 and direction 0 the ends are
  // (0, 5) and (10, 5); W enters later, as the half width given to the strip walk.
  if (data->RegionType == Shape::STRIP) {
    const float hx = CommonLang::MathCosF(data->StripDirection) * (mH / 2);
    const float hy = CommonLang::MathSinF(data->StripDirection) * (mH / 2);
    mX0 = x - hx;
    mY0 = y - hy;
    mX1 = x + hx;
    mY1 = y + hy;
    mBoundingBox = CommonLang::Vector::Rectangle(std::min(mX0, mX1), std::min(mY0, mY1), std::fabs(mX1 - mX0),
                                                 std::fabs(mY1 - mY0));
  } else {
    // X and Y are the centre, while the box starts at its low corner: centre (10, 10) with W 4 and
    // H 6 gives (8, 7, 4, 6).
    mBoundingBox = CommonLang::Vector::Rectangle(x - mW / 2, y - mH / 2, mW, mH);
  }
}

// False means either that no cell stopped the walk or that there was no map or known shape to
// walk.
bool ZoneEditorDecoration::forEachCell(const std::function<bool(int32_t, int32_t)>& cell) const {
  const Ref<Helper::AstarManhattan>& finder = Parent().PathFinder();
  if (finder == nullptr || finder->MMap() == nullptr) return false;
  const Helper::IManhattanMap& map = *finder->MMap();
  const Helper::AstarManhattan::ForEachTerrainPredicate visit = cell;
  const CommonLang::Vector::Rectangle& box = mBoundingBox;
  switch (Data()->RegionType) {
    case Shape::RECTANGLE:
      return Helper::AstarManhattan::ForEachTerrainRect(map, box.x, box.y, box.w, box.h, visit);
    case Shape::ROUND:
      return Helper::AstarManhattan::ForEachTerrainEllipse(map, box.x, box.y, box.w, box.h, visit);
    case Shape::STRIP:
      return Helper::AstarManhattan::ForEachTerrainStripWidth(map, mX0, mY0, mX1, mY1, mW / 2, visit);
  }
  return false;
}

void ZoneEditorDecoration::FillTerrain(const CellAction& action) {
  // Writing here too would change the terrain that the zone itself maintains.
  if (Parent().IsShareTerrain()) return;  // the local zone changes its own terrain
  const Ref<Helper::AstarManhattan>& finder = Parent().PathFinder();
  if (finder == nullptr) return;
  forEachCell([&action](int32_t bx, int32_t by) {
    action(bx, by);
    // Returning false keeps the walk going, so the action reaches the whole shape.
    return false;
  });
  finder->BeginFindPath();
}

void ZoneEditorDecoration::DecorationChanged() {
  if (!Data()->Blockable) return;
  const Ref<Helper::AstarManhattan>& finder = Parent().PathFinder();
  if (finder == nullptr) return;
  Helper::AstarManhattan* path = finder.get();
  if (Enable()) {
    const int32_t value = Data()->BlockValue;
    FillTerrain([path, value](int32_t bx, int32_t by) { path->TryFillTerrain(bx, by, value); });
  } else {
    // Disabling cannot just write one fixed value, as the cells may have differed before; each
    // value is read back from the source terrain.
    const Ref<CommonAI::Zone::ZoneInfo>& source = Parent().TerrainSrc();
    if (source == nullptr) return;
    const CommonAI::Zone::ZoneInfo* src = source.get();
    FillTerrain([path, src](int32_t bx, int32_t by) {
      int32_t value = 0;
      // A cell for which the source has no value is left as it is.
      if (src->TryGetFlag(bx, by, value)) path->TryFillTerrain(bx, by, value);
    });
  }
}

bool ZoneEditorDecoration::TouchBlock(float x, float y) const {
  if (!Data()->Blockable || !Enable()) return false;
  const Ref<Helper::AstarManhattan>& finder = Parent().PathFinder();
  if (finder == nullptr || finder->MMap() == nullptr) return false;
  if (!finder->MMap()->TestBlockValue(Data()->BlockValue)) return false;
  const Ref<CommonAI::Zone::ZoneInfo>& source = Parent().TerrainSrc();
  if (source == nullptr) return false;
  // The point becomes cell indices by truncating first and dividing after: x 37.9 with cells 16
  // wide gives 37 / 16 = 2.
  const int32_t cx = CommonLang::DivNoTrap(CommonLang::TruncToS32(x), source->GridCellW());
  const int32_t cy = CommonLang::DivNoTrap(CommonLang::TruncToS32(y), source->GridCellH());
  // The walk stops at the first match, and that stop is the answer.
  return forEachCell([cx, cy](int32_t bx, int32_t by) { return bx == cx && by == cy; });
}

// ---- areas ----

ZoneEditorArea::ZoneEditorArea(const Ref<Editor::AreaData>& data, ZoneLayer& layer)
    : ZoneTypedFlag(data, layer), mW(data->W), mH(data->H) {}

void ZoneEditorArea::OnInit() {
  const Ref<Helper::AstarManhattan>& finder = Parent().PathFinder();
  const Ref<Helper::ManhattanMapAreaGenerator>& generator = Parent().TerrainAreaGenerator();
  if (finder == nullptr) return;
  Helper::AstarManhattan::MMapNode* node = finder->GetMapNodeByPos(X(), Y());
  if (node == nullptr) return;
  // Recorded before the generator is needed, so the value is known even when no cells get bound.
  mCurrentMapNodeValue = node->Value();
  if (generator == nullptr) return;
  // The generator takes half extents around the centre, hence the halved sizes.
  const auto region = generator->GetContinuousMapNode(X(), Y(), mW / 2, mH / 2);
  if (region == nullptr) return;
  const Ref<ZoneEditorArea> self = CommonLang::RefIfHeld(this);
  for (const auto& index : *region) {
    // The cast also skips a null node and node kinds that cannot hold an area.
    if (auto* cell = dynamic_cast<Helper::ZoneMapNode*>(finder->GetMapNode(index.BX, index.BY)))
      cell->SetClientArea(self);
  }
}

}  // namespace CommonAIClient
