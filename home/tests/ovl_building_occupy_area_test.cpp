// The building occupy overlay: texture, renderer and quad for a building
// size; the overlay's first cell for 1-, 2- and 3-cell sides; the colour of
// every kind of cell and the one-pixel frame; a second area of the same
// size only moves and repaints; textures kept per size; show and hide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/tests/ovl_fixture.h"
#include "home/view/building_occupy_area_obj.h"
#include "platform/engine/engine_log.h"

namespace OvlTesting {
namespace {

using OccObj = BuildingOccupyAreaObj;
constexpr int32_t kOccSide = OccObj::CellPixels;
constexpr int32_t kOccLand = 1;

class OvlOccupyTest : public OvlTest {
 protected:
  // The base SetUp has to run first: it registers the component types and makes the cache root,
  // and MakeOverlay needs both. The overlay starts under that cache root and has not been given an
  // area yet.
  void SetUp() override {
    OvlTest::SetUp();
    overlay = &MakeOverlay<OccObj>("BuildingOccupyArea");
  }
  // Borrowed pointer: the component sits on a scene object made in the fixture's runtime, so
  // nothing here deletes it.
  OccObj* overlay = nullptr;
};

// The overlay adds two margin cells on each side, so a 2 x 2 building gets 2 + 4 = 6 cells a side
// and, at 36 pixels a cell, 6 * 36 = 216 pixels. The quad's scale comes to 0.16 for each cell: 6 *
// 0.16 = 0.96.
TEST_F(OvlOccupyTest, TwoByTwoBuildingGetsSixBySixCells) {
  const ElementArea area = AreaByPivot(4, 5, 2, 2);
  overlay->ShowBuildingArea(&h.home, area, kOccLand);

  const auto& texture = overlay->Texture2D();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 216u);
  EXPECT_EQ(texture->Height(), 216u);
  EXPECT_EQ(texture->Format(), Platform::Assets::TextureFormat::RGBA32);
  EXPECT_FALSE(texture->MipChain());
  EXPECT_EQ(texture->ApplyCount(), 1);
  // The key holds the rows in the tens and the columns in the ones. A square building cannot show
  // which is which; the 1 x 3 building of the next test can, with key 31.
  EXPECT_EQ(overlay->AreaKey(), 22);
  EXPECT_EQ(overlay->AllTextureDic().at(22), texture);
  EXPECT_EQ(overlay->MaxCol(), 6);
  EXPECT_EQ(overlay->MaxRow(), 6);
  EXPECT_EQ(overlay->AreaType(), kOccLand);

  Platform::Engine::MeshRenderer* renderer = overlay->MeshRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetMaterial()->GetTexture("_MainTex"), texture);
  EXPECT_EQ(material->GetMainTexture(), nullptr);  // the shared material stays as it was
  EXPECT_EQ(renderer->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(renderer->GetSortingOrder(), 330);

  const Vector3 scale = overlay->GetTransform().GetLocalScale();
  EXPECT_FLOAT_EQ(scale.x, 0.96f);
  EXPECT_FLOAT_EQ(scale.y, 0.96f);
  EXPECT_FLOAT_EQ(scale.z, 1.0f);
  EXPECT_EQ(overlay->GetTransform().GetPosition(), CentreOf(area));
}

TEST_F(OvlOccupyTest, OverlayStartsLeftAndAboveTheRightBottomCell) {
  struct Case {
    int32_t cols, rows;
    int32_t startCol, startRow;  // right-bottom cell (7, 7)
    uint32_t width, height;
    float scaleX, scaleY;
  };
  // With the right-bottom cell fixed at (7, 7), the building reaches left and up from it and the
  // margin takes two cells more. For 1 x 3 the start column is 7 - 0 - 2 = 5 and the start row 7 -
  // 2 - 2 = 3; the texture is 5 * 36 = 180 by 7 * 36 = 252 pixels, and the scale 5 * 0.16 = 0.8 by
  // 7 * 0.16 = 1.12.
  const std::vector<Case> cases = {
      {1, 3, 5, 3, 180, 252, 0.8f, 1.12f},
      {2, 1, 4, 5, 216, 180, 0.96f, 0.8f},
      {3, 2, 3, 4, 252, 216, 1.12f, 0.96f},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.cols) + " x " + std::to_string(c.rows);
    ElementArea area(h.home.GetMapBasicData());
    area.SetAreaByRB(7, 7, c.cols, c.rows);
    overlay->ShowBuildingArea(&h.home, area, kOccLand);
    EXPECT_EQ(overlay->StartCol(), c.startCol) << name;
    EXPECT_EQ(overlay->StartRow(), c.startRow) << name;
    EXPECT_EQ(overlay->MaxCol(), c.cols + 4) << name;
    EXPECT_EQ(overlay->MaxRow(), c.rows + 4) << name;
    EXPECT_EQ(overlay->Texture2D()->Width(), c.width) << name;
    EXPECT_EQ(overlay->Texture2D()->Height(), c.height) << name;
    EXPECT_FLOAT_EQ(overlay->GetTransform().GetLocalScale().x, c.scaleX) << name;
    EXPECT_FLOAT_EQ(overlay->GetTransform().GetLocalScale().y, c.scaleY) << name;
    // The building fills the overlay but for two margin cells on each side.
    const Texture& t = *overlay->Texture2D();
    // Building cells run from 2 to cols + 1 and from 2 to rows + 1, so these four reads take both
    // ends of the building and the margin cell diagonally next to each. Pixel (18, 18) lies well
    // inside the frame, and Quantize gives the expected colour as the texture stores it.
    EXPECT_EQ(Texel(t, kOccSide, 2, 2, 18, 18), t.Quantize(OccObj::ValidColor)) << name;
    EXPECT_EQ(Texel(t, kOccSide, c.cols + 1, c.rows + 1, 18, 18), t.Quantize(OccObj::ValidColor)) << name;
    EXPECT_EQ(Texel(t, kOccSide, 1, 1, 18, 18), t.Quantize(OccObj::ConstructionValidColor)) << name;
    EXPECT_EQ(Texel(t, kOccSide, c.cols + 2, c.rows + 2, 18, 18), t.Quantize(OccObj::ConstructionValidColor)) << name;
  }
  // One overlay goes through the whole table, so the textures of earlier sizes must still be in
  // the dictionary here.
  EXPECT_EQ(overlay->AllTextureDic().size(), 3u);  // keys 31, 12, 23
}

TEST_F(OvlOccupyTest, CellsAreColouredByMapBuildingAndRefusal) {
  // Pivot (-1, 0): the overlay starts at map cell (-3, -2).
  const ElementArea area = AreaByPivot(-1, 0, 2, 2);
  overlay->ShowBuildingArea(&h.home, area, kOccLand);
  ASSERT_EQ(overlay->StartCol(), -3);
  ASSERT_EQ(overlay->StartRow(), -2);
  struct Case {
    std::string name;
    int32_t col, row;  // overlay cell
    Color inner;
    Color innerIgnoringRefusal;
  };
  // Add the overlay cell to the start (-3, -2) to get the map cell: (3, 3) is map (0, 1) and (5,
  // 4) is map (2, 2), the home's two sea cells, while (2, 3) is map (-1, 1), off the map. Ignoring
  // refusal turns only the sea cells valid; cells off the map keep their invalid colour, since
  // there is no ground to build on.
  const std::vector<Case> cases = {
      {"building cell off the map", 2, 2, OccObj::InvalidColor, OccObj::InvalidColor},
      {"building cell off the map, lower", 2, 3, OccObj::InvalidColor, OccObj::InvalidColor},
      {"building cell on land", 3, 2, OccObj::ValidColor, OccObj::ValidColor},
      {"building cell on sea", 3, 3, OccObj::InvalidColor, OccObj::ValidColor},
      {"overlay cell off the map", 0, 0, OccObj::ConstructionInvalidColor, OccObj::ConstructionInvalidColor},
      {"overlay cell above the map", 3, 1, OccObj::ConstructionInvalidColor, OccObj::ConstructionInvalidColor},
      {"free land", 4, 2, OccObj::ConstructionValidColor, OccObj::ConstructionValidColor},
      {"free land, corner", 5, 5, OccObj::ConstructionValidColor, OccObj::ConstructionValidColor},
      {"sea", 5, 4, OccObj::ConstructionInvalidColor, OccObj::ConstructionValidColor},
  };
  const Texture& t = *overlay->Texture2D();
  const auto check = [&](bool ignoring) {
    for (const Case& c : cases) {
      const Color inner = t.Quantize(ignoring ? c.innerIgnoringRefusal : c.inner);
      const std::string name = c.name + (ignoring ? " (ignoring refusal)" : "");
      // The samples sit on both sides of the frame's edge: 1 and 34 are the first and last inner
      // pixels of a 36-pixel cell, 0 and 35 the frame itself, which stays clear whatever the
      // cell's colour.
      for (const auto& [x, y] : {std::pair{1, 1}, {34, 34}, {1, 34}, {18, 5}})
        EXPECT_EQ(Texel(t, kOccSide, c.col, c.row, x, y), inner) << name << " at " << x << "," << y;
      for (const auto& [x, y] : {std::pair{0, 0}, {35, 35}, {0, 20}, {20, 35}, {35, 3}})
        EXPECT_EQ(Texel(t, kOccSide, c.col, c.row, x, y), (Color{})) << name << " frame at " << x << "," << y;
    }
  };
  check(false);
  // SyncPos repaints the texture already in use and uploads it once more, so the reference t still
  // reads the right pixels afterwards.
  overlay->SyncPos(area, true);
  EXPECT_EQ(t.ApplyCount(), 2);
  check(true);
  // The arguments are map cells, not overlay cells. The building covers columns -1 to 0 and rows 0
  // to 1, so (-1, 1) counts as inside although it is off the map, and (1, 0) is one column too
  // far.
  EXPECT_TRUE(overlay->CheckInBuildingSize(-1, 1));
  EXPECT_FALSE(overlay->CheckInBuildingSize(1, 0));
}

TEST_F(OvlOccupyTest, SameSizeAgainOnlyMovesAndRepaints) {
  overlay->ShowBuildingArea(&h.home, AreaByPivot(-1, 0, 2, 2), kOccLand);
  const auto first = overlay->Texture2D();
  const Texture& t = *first;
  // The test above expects ConstructionInvalidColor for this same cell, so both tests hold only
  // while that colour reads back as clear.
  EXPECT_EQ(Texel(t, kOccSide, 0, 0, 18, 18), (Color{}));  // off the map
  // The first show of a size leaves the layer at 0; the same-size show below is the one that puts
  // the object on the map root's layer.
  EXPECT_EQ(overlay->GetSceneObject().GetLayer(), 0);
  overlay->GetTransform().SetLocalScale({5, 5, 5});  // shows whether the quad is scaled again

  // The overlay now covers map cells 3 to 8 both ways, all of it land, so a cell still clear at
  // its centre would be left over from the first area.
  const ElementArea moved = AreaByPivot(5, 5, 2, 2);
  overlay->ShowBuildingArea(&h.home, moved, kOccLand);
  EXPECT_EQ(overlay->Texture2D(), first);
  EXPECT_EQ(overlay->AllTextureDic().size(), 1u);
  EXPECT_EQ(t.ApplyCount(), 2);
  EXPECT_EQ(Texel(t, kOccSide, 0, 0, 18, 18), t.Quantize(OccObj::ConstructionValidColor));
  EXPECT_EQ(Texel(t, kOccSide, 2, 2, 18, 18), t.Quantize(OccObj::ValidColor));
  EXPECT_EQ(overlay->GetTransform().GetPosition(), CentreOf(moved));
  EXPECT_EQ(overlay->GetTransform().GetLocalScale(), (Vector3{5, 5, 5}));
  EXPECT_EQ(overlay->GetSceneObject().GetLayer(), kRootLayer);

  // Another size, then this one again: the first texture comes back.
  overlay->ShowBuildingArea(&h.home, AreaByPivot(5, 5, 3, 1), kOccLand);
  EXPECT_NE(overlay->Texture2D(), first);
  overlay->ShowBuildingArea(&h.home, moved, kOccLand);
  EXPECT_EQ(overlay->Texture2D(), first);
  // The 3 x 1 show pointed the material at its own texture, so going back to a kept texture has to
  // set it on the material again.
  EXPECT_EQ(overlay->MeshRenderer()->GetMaterial()->GetTexture("_MainTex"), first);
  EXPECT_EQ(overlay->AllTextureDic().size(), 2u);
  // Three shows of this size give three uploads; the one for 3 x 1 went to the other texture.
  EXPECT_EQ(t.ApplyCount(), 3);
}

TEST_F(OvlOccupyTest, ShowAndHideMoveBetweenTheRootsOnce) {
  Platform::Engine::Transform& trans = overlay->GetTransform();
  // An uneven local position shows that changing the parent keeps the local values and not the
  // world position.
  trans.SetLocalPosition({1, 2, 0});
  EXPECT_FALSE(overlay->IsShow());
  EXPECT_FALSE(overlay->CheckInBuildingSize(0, 0));  // no area yet
  overlay->Hide();
  EXPECT_EQ(trans.GetParent().Get(), &cache->GetTransform());
  overlay->Show();
  EXPECT_TRUE(overlay->IsShow());
  EXPECT_EQ(trans.GetParent().Get(), &root->GetTransform());
  EXPECT_EQ(trans.GetLocalPosition(), (Vector3{1, 2, 0}));
  overlay->Show();
  // A second Show in a row must not add the overlay to the root again.
  EXPECT_EQ(root->GetTransform().ChildCount(), 1);
  overlay->Hide();
  EXPECT_FALSE(overlay->IsShow());
  EXPECT_EQ(trans.GetParent().Get(), &cache->GetTransform());
  EXPECT_EQ(trans.GetLocalPosition(), (Vector3{1, 2, 0}));
}

// The key has one decimal digit for each side, so a side of 10 would run into the other digit. The
// overlay refuses it before it makes a texture, sets a key or adds to the dictionary.
TEST_F(OvlOccupyTest, SidesOfTenOrMoreAreRefused) {
  Platform::Engine::LogCapture log;
  overlay->ShowBuildingArea(&h.home, AreaByPivot(0, 0, 10, 2), kOccLand);
  EXPECT_EQ(overlay->Texture2D(), nullptr);
  EXPECT_EQ(overlay->AreaKey(), 0);
  EXPECT_TRUE(overlay->AllTextureDic().empty());
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 can only match at the start, so this checks the line's prefix and lets
  // any text follow.
  EXPECT_EQ(lines[0].rfind("Error: BuildingOccupyAreaObj ShowBuildingArea: area too large 10 x 2", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace OvlTesting
