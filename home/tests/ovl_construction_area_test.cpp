// The construction area overlay: textures kept per area size (keys 34 and
// 43), renderer and quad for a new size, a second area of the same size
// only moves the quad; cells painted as framed tinted squares or cleared,
// never uploaded by the overlay; and the home view's component entry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/tests/ovl_fixture.h"
#include "home/view/building_occupy_area_obj.h"
#include "home/view/construction_area_obj.h"
#include "platform/engine/component_registry.h"

namespace OvlTesting {
namespace {

using ConObj = ConstructionAreaObj;
constexpr int32_t kConSide = ConObj::Size;

class OvlConstructionTest : public OvlTest {
 protected:
  void SetUp() override {
    OvlTest::SetUp();
    overlay = &MakeOverlay<ConObj>("ConstructionAreaLayer");
  }
  ConObj* overlay = nullptr;
};

// The sizes follow the same plan as the occupy overlay but with 32-pixel cells: 4 columns give (4
// + 4) * 32 = 256 pixels and 3 rows give (3 + 4) * 32 = 224. The key is rows * 10 + columns, so 3
// rows by 4 columns is 34 and the turned area 43, with a texture of its own.
TEST_F(OvlConstructionTest, TexturesAreKeptPerAreaSize) {
  struct Case {
    std::string name;
    ElementArea area;
    int32_t areaType;
    int32_t key;
    uint32_t width, height;
    int32_t areaTypeAfter;  // only a new size takes the type
    size_t cached;
  };
  // The cases share one overlay and depend on their order. The second passes type 3 but finds key
  // 34 in use, so the type stays 1 and one texture is kept; the third has a new key, takes type 3
  // and makes the second texture.
  const std::vector<Case> cases = {
      {"3 rows x 4 columns", AreaByPivot(1, 1, 4, 3), 1, 34, 256, 224, 1, 1},
      {"the same size elsewhere", AreaByPivot(5, 6, 4, 3), 3, 34, 256, 224, 1, 1},
      {"4 rows x 3 columns", AreaByPivot(2, 2, 3, 4), 3, 43, 224, 256, 3, 2},
  };
  for (const Case& c : cases) {
    overlay->ShowBuildingArea(&h.home, c.area, c.areaType);
    ASSERT_NE(overlay->Texture2D(), nullptr) << c.name;
    EXPECT_EQ(overlay->AreaKey(), c.key) << c.name;
    EXPECT_EQ(overlay->AllTextureDic().at(c.key), overlay->Texture2D()) << c.name;
    EXPECT_EQ(overlay->Texture2D()->Width(), c.width) << c.name;
    EXPECT_EQ(overlay->Texture2D()->Height(), c.height) << c.name;
    EXPECT_EQ(overlay->Texture2D()->Format(), Platform::Assets::TextureFormat::RGBA32) << c.name;
    EXPECT_FALSE(overlay->Texture2D()->MipChain()) << c.name;
    EXPECT_EQ(overlay->AreaType(), c.areaTypeAfter) << c.name;
    EXPECT_EQ(overlay->AllTextureDic().size(), c.cached) << c.name;
    EXPECT_EQ(overlay->GetTransform().GetPosition(), CentreOf(c.area)) << c.name;
  }
  Platform::Engine::MeshRenderer* renderer = overlay->MeshRenderer();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetMaterial()->GetTexture("_MainTex"), overlay->Texture2D());
  EXPECT_EQ(renderer->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(renderer->GetSortingOrder(), 500);
  const Vector3 scale = overlay->GetTransform().GetLocalScale();  // 3 columns, 4 rows
  EXPECT_FLOAT_EQ(scale.x, 1.12f);
  EXPECT_FLOAT_EQ(scale.y, 1.28f);
  EXPECT_FLOAT_EQ(scale.z, 1.0f);
}

// The scale, sorting order and painted cell are set to values a new-size show would not leave
// behind. If they survive the second show, the overlay took the short path that touches only
// position and layer.
TEST_F(OvlConstructionTest, SameSizeAgainOnlyMovesTheQuad) {
  overlay->ShowBuildingArea(&h.home, AreaByPivot(1, 1, 4, 3), 1);
  const auto texture = overlay->Texture2D();
  overlay->SetCell(1, 1, true);
  overlay->GetTransform().SetLocalScale({5, 5, 5});
  overlay->MeshRenderer()->SetSortingOrder(7);
  EXPECT_EQ(overlay->GetSceneObject().GetLayer(), 0);

  const ElementArea moved = AreaByPivot(5, 6, 4, 3);
  overlay->ShowBuildingArea(&h.home, moved, 1);
  EXPECT_EQ(overlay->Texture2D(), texture);
  EXPECT_EQ(overlay->GetTransform().GetPosition(), CentreOf(moved));
  EXPECT_EQ(overlay->GetTransform().GetLocalScale(), (Vector3{5, 5, 5}));
  EXPECT_EQ(overlay->MeshRenderer()->GetSortingOrder(), 7);
  EXPECT_EQ(overlay->GetSceneObject().GetLayer(), kRootLayer);
  EXPECT_EQ(Texel(*texture, kConSide, 1, 1, 16, 16), texture->Quantize(ConObj::ValidColor));  // not repainted
  // Neither the two shows nor SetCell uploads, so a caller that paints cells has to call Apply on
  // the texture itself before the change can be seen.
  EXPECT_EQ(texture->ApplyCount(), 0);  // uploading is the caller's

  // Without a home the area's own grid places the quad.
  const ElementArea other = AreaByPivot(0, 0, 4, 3);
  // The area was made with the home's grid data and carries it along, so the centre comes out the
  // same as with a home.
  overlay->ShowBuildingArea(nullptr, other, 1);
  EXPECT_EQ(overlay->GetTransform().GetPosition(), CentreOf(other));
}

TEST_F(OvlConstructionTest, CellsAreFramedSquaresOrCleared) {
  overlay->ShowBuildingArea(&h.home, AreaByPivot(1, 1, 4, 3), 1);
  const Texture& t = *overlay->Texture2D();
  const Color valid = t.Quantize(ConObj::ValidColor);
  // Reads one cell back row by row, the same order in which framed is filled, so the two vectors
  // can be compared whole.
  const auto blockOf = [&](int32_t col, int32_t row) {
    std::vector<Color> block;
    for (int32_t y = 0; y < kConSide; ++y)
      for (int32_t x = 0; x < kConSide; ++x) block.push_back(Texel(t, kConSide, col, row, x, y));
    return block;
  };
  std::vector<Color> framed;
  // The outermost pixel on each side stays clear, which leaves 30 x 30 tinted pixels in a 32 x 32
  // cell.
  for (int32_t y = 0; y < kConSide; ++y)
    for (int32_t x = 0; x < kConSide; ++x)
      framed.push_back(x == 0 || y == 0 || x == kConSide - 1 || y == kConSide - 1 ? Color{} : valid);
  const std::vector<Color> cleared(static_cast<size_t>(kConSide) * kConSide, Color{});

  overlay->SetCell(0, 0, true);
  // The neighbour is painted too, so that clearing cell (0, 0) would show up here if it wrote past
  // its own 32 pixels.
  overlay->SetCell(1, 0, true);
  EXPECT_EQ(blockOf(0, 0), framed);
  EXPECT_EQ(blockOf(1, 0), framed);
  overlay->SetCell(0, 0, false);
  EXPECT_EQ(blockOf(0, 0), cleared);
  EXPECT_EQ(blockOf(1, 0), framed);
  EXPECT_EQ(blockOf(0, 1), cleared);  // never painted
  overlay->SetArea(AreaByPivot(1, 1, 4, 3), false);  // paints nothing
  EXPECT_EQ(blockOf(1, 0), framed);
  EXPECT_EQ(t.ApplyCount(), 0);
}

// SetUp has already registered the components once, so the call here is the second one. Each
// component must be found both by its short name and by its full dotted name.
TEST_F(OvlConstructionTest, HomeViewComponentsRegisterOnce) {
  Platform::Engine::ComponentRegistry& registry = runtime.Registry();
  RegisterHomeViewComponents(registry);  // again: kept as registered
  for (const char* name : {"BuildingOccupyAreaObj", "Game.Map.Home.BuildingOccupyAreaObj", "ConstructionAreaObj",
                           "Game.Map.Home.ConstructionAreaObj", "HomeBaseLayer", "Game.Map.Home.HomeBaseLayer"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
  Platform::Engine::Handle<Platform::Engine::SceneObject> layer = runtime.CreateObject("HomeBaseLayer");
  // Adding by name goes through the registry, so this also shows that the entry can create the
  // component and not just be found.
  EXPECT_NE(layer->AddComponent("HomeBaseLayer").Get(), nullptr);
  runtime.Step(1.0f / 32);  // its callbacks do nothing
}

}  // namespace
}  // namespace OvlTesting
