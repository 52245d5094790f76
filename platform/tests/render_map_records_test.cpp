// The render records a map view builds in code: property blocks and
// material arrays and textures, renderers' own blocks, meshes with their
// filters, line renderers' ends and loop, and the sorting-layer list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting_layers.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using namespace Platform::Engine;
using Platform::Assets::Texture;

// A name holds one value of one kind, whichever was set last. The table asks every getter about
// the same name, so a value that leaks into another kind shows up as a nonzero, nonempty or
// non-null answer.
TEST(MaterialPropertyBlockTest, NamesKeepTheKindSetLast) {
  const auto light = std::make_shared<Texture>("Light", 4, 4);
  const std::vector<Vector4> lamps{{1, 2, 3, 4}, {5, 6, 7, 8}};
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.IsEmpty());
  block.SetInt("_StaticLightsCount", 2);
  block.SetVectorArray("_StaticLightArray", lamps);
  block.SetColor("_ColorLampType_1", {1, 0.5f, 0, 1});
  block.SetTexture("_LightTex", light);
  block.SetVector("_ViewPos", {-3, 4, -1, 2});

  // One row is what the five getters and HasProperty must answer for one name. A getter of the
  // wrong kind gives its zero value instead of failing: "_StaticLightsCount" reads as 2 through
  // GetInt, but as a zero vector, an empty array and no texture through the others.
  struct BlockCase {
    const char* name;
    bool has;
    int32_t asInt;
    Vector4 asVector;
    size_t arrayCount;
    bool texture;
  };
  const BlockCase cases[] = {
      {"_StaticLightsCount", true, 2, {}, 0, false},
      {"_StaticLightArray", true, 0, {}, 2, false},
      {"_ColorLampType_1", true, 0, {1, 0.5f, 0, 1}, 0, false},
      {"_LightTex", true, 0, {}, 0, true},
      {"_ViewPos", true, 0, {-3, 4, -1, 2}, 0, false},
      {"_DynamicLightArray", false, 0, {}, 0, false},
  };
  for (const BlockCase& c : cases) {
    // The trace adds the property name to a failure, since the loop's expectations share the same
    // source lines.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(block.HasProperty(c.name), c.has);
    EXPECT_EQ(block.GetInt(c.name), c.asInt);
    EXPECT_EQ(block.GetVector(c.name), c.asVector);
    EXPECT_EQ(block.GetVectorArray(c.name).size(), c.arrayCount);
    EXPECT_EQ(block.GetTexture(c.name) != nullptr, c.texture);
  }
  // The table compares just the array's size, so the elements and their order are checked here.
  EXPECT_EQ(block.GetVectorArray("_StaticLightArray"), lamps);

  block.SetInt("_StaticLightArray", 7);  // replaces the array
  EXPECT_TRUE(block.GetVectorArray("_StaticLightArray").empty());
  // A value set as an int can also be read as a float, here 7 as 7.0.
  EXPECT_EQ(block.GetFloat("_StaticLightArray"), 7.0f);
  block.Clear();
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_FALSE(block.HasProperty("_ViewPos"));
}

// Copying a material copies its table of properties, but the textures in it stay shared: the
// checks compare pointers, not pixels.
TEST(MaterialPropertyBlockTest, MaterialsKeepArraysAndTexturesAndCopyThem) {
  const auto main = std::make_shared<Texture>("Unit", 8, 8);
  const auto other = std::make_shared<Texture>("Mask", 8, 8);
  Material base(nullptr, "UnitBase");
  base.SetVectorArray("_DynamicLightArray", {{1, 1, 1, 1}});
  base.SetTexture("_MainTex", main);
  base.SetTexture("_MaskTex", other);
  EXPECT_EQ(base.GetMainTexture(), main);  // "_MainTex" is the main texture
  EXPECT_EQ(base.GetTexture("_MainTex"), main);
  EXPECT_EQ(base.GetTexture("_MaskTex"), other);

  // Changes made to the copy must not reach the base. The copy's array grows to two elements while
  // the base keeps its one, and the copy loses its main texture while the base keeps "Unit".
  Material copy(base);
  copy.SetVectorArray("_DynamicLightArray", {{2, 2, 2, 2}, {3, 3, 3, 3}});
  // A null texture clears the slot, and GetMainTexture on the copy then answers null.
  copy.SetTexture("_MainTex", nullptr);
  EXPECT_EQ(base.GetVectorArray("_DynamicLightArray"), (std::vector<Vector4>{{1, 1, 1, 1}}));
  EXPECT_EQ(copy.GetVectorArray("_DynamicLightArray").size(), 2u);
  EXPECT_EQ(base.GetMainTexture(), main);
  EXPECT_EQ(copy.GetMainTexture(), nullptr);
  EXPECT_EQ(copy.GetTexture("_MaskTex"), other);
}

// GoogleTest makes a new fixture for each test, so objects and registered components do not carry
// over from one test to the next.
class RenderMapRecordsTest : public ::testing::Test {
 protected:
  // Registration has to come before the test body, because the mesh test adds "MeshFilter" by its
  // name.
  void SetUp() override { RegisterEffectRenderComponents(mRuntime.Registry()); }
  Runtime mRuntime;
};

// The block is held by value inside the renderer: reading it replaces the caller's block, later
// changes to the caller's block have no effect, and Instantiate does not pass it on.
TEST_F(RenderMapRecordsTest, RenderersKeepACopyOfTheBlockGivenAndCopiesStartWithout) {
  const auto unit = mRuntime.CreateObject("Unit");
  const auto renderer = unit->AddComponent<MeshRenderer>();
  MaterialPropertyBlock read;
  // The leftover value shows that GetPropertyBlock overwrites its argument. If it merged into it,
  // "_Stale" would survive and IsEmpty would be false.
  read.SetInt("_Stale", 1);
  renderer->GetPropertyBlock(read);  // none set: an empty block
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_FALSE(renderer->HasPropertyBlock());

  MaterialPropertyBlock block;
  block.SetVectorArray("_StaticLightArray", {{1, 2, 3, 4}});
  block.SetInt("_StaticLightsCount", 1);
  renderer->SetPropertyBlock(block);
  block.SetInt("_StaticLightsCount", 9);  // the renderer holds its own copy
  renderer->GetPropertyBlock(read);
  EXPECT_TRUE(renderer->HasPropertyBlock());
  EXPECT_EQ(read.GetInt("_StaticLightsCount"), 1);
  EXPECT_EQ(read.GetVectorArray("_StaticLightArray"), (std::vector<Vector4>{{1, 2, 3, 4}}));

  // The source renderer has a block at this point, so the missing block on the clone comes from
  // the cloning itself.
  const auto copy = mRuntime.Instantiate(*unit);
  EXPECT_FALSE(copy->GetComponent<MeshRenderer>()->HasPropertyBlock());
  // Setting an empty block takes the override away again; HasPropertyBlock reports whether there
  // is content, not whether the setter was called.
  renderer->SetPropertyBlock(MaterialPropertyBlock{});
  EXPECT_FALSE(renderer->HasPropertyBlock());
}

TEST_F(RenderMapRecordsTest, MeshesBuiltInCodeReachTheirFilter) {
  // Two diamonds of half sizes 2 × 1 around (0, 0) and (4, 1).
  auto mesh = std::make_shared<Mesh>("LayerMesh");
  mesh->SetVertices({{0, 1, 0}, {2, 0, 0}, {0, -1, 0}, {-2, 0, 0}, {4, 2, 0}, {6, 1, 0}, {4, 0, 0}, {2, 1, 0}});
  // The four vertices of a diamond share one UV, the diamond's own centre: (0, 0) for the first
  // and (4, 1) for the second.
  mesh->SetUV({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {4, 1}, {4, 1}, {4, 1}, {4, 1}});
  // Each diamond is two triangles that share the diagonal from its first to its third vertex. The
  // second diamond repeats the pattern with 4 added to the indices, which gives the 12 indices
  // checked below.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  EXPECT_EQ(mesh->GetBounds(), Bounds{});  // until recalculated
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  // Bounds holds the lowest and the highest corner, not a centre and a size. The lowest comes from
  // the first diamond, (0 - 2, 0 - 1), and the highest from the second, (4 + 2, 1 + 1).
  EXPECT_EQ(mesh->GetBounds(), (Bounds{{-2, -1, 0}, {6, 2, 0}}));
  EXPECT_EQ(mesh->VertexCount(), 8);
  EXPECT_EQ(mesh->GetTriangles().size(), 12u);
  // The mesh counts the recalculations asked of it, and one call of each was made above.
  EXPECT_EQ(mesh->NormalRecalculations(), 1);
  EXPECT_EQ(mesh->TangentRecalculations(), 1);

  const auto layer = mRuntime.CreateObject("LayerMesh");
  // Adding by name yields a handle that has to be cast before SetMesh can be called, and the
  // assertion stops the test if the cast came back empty.
  const auto filter = HandleCast<MeshFilter>(layer->AddComponent("MeshFilter"));
  ASSERT_TRUE(filter);
  layer->AddComponent<MeshRenderer>();
  filter->SetMesh(mesh);
  const auto copy = mRuntime.Instantiate(*layer);
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->GetMesh(), mesh);  // shared, not copied

  mesh->Clear();
  // Recalculating with no vertices must give the default bounds and not keep the corners of the
  // old diamonds.
  mesh->RecalculateBounds();
  EXPECT_EQ(mesh->VertexCount(), 0);
  EXPECT_EQ(mesh->GetBounds(), Bounds{});
}

// Indices and counts out of range are tolerated on a line renderer: writes are dropped, reads give
// zero, and a negative count becomes zero.
TEST_F(RenderMapRecordsTest, LineRenderersKeepTheirEndsLoopAndPoints) {
  const auto route = mRuntime.CreateObject("Route");
  const auto line = route->AddComponent<LineRenderer>();
  EXPECT_EQ(line->GetStartColor(), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(line->GetLoop());
  line->SetPositionCount(3);
  line->SetPosition(1, {1, 2, 0});
  line->SetPosition(3, {9, 9, 9});  // past the end: ignored
  line->SetPosition(-1, {9, 9, 9});
  // Points that were not written are zero, and neither ignored write changed the list or made it
  // longer.
  EXPECT_EQ(line->GetPositions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {0, 0, 0}}));
  EXPECT_EQ(line->GetPosition(5), Vector3{});
  // Shrinking cuts points from the end, so the point at index 1 survives the change from 3 to 2.
  line->SetPositionCount(2);
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 0}));
  line->SetWidth(0.02f);
  // This follows SetWidth and must leave the start alone: the clone below reads 0.02 at the start
  // and 0.04 at the end.
  line->SetEndWidth(0.04f);
  line->SetStartColor({0, 0, 1, 1});
  line->SetEndColor({0, 0, 0, 1});
  line->SetLoop(true);
  line->SetSortingOrder(410);

  // Unlike a property block, the points, widths, colours, loop flag and sorting order are carried
  // over to a clone.
  const auto copy = mRuntime.Instantiate(*route)->GetComponent<LineRenderer>();
  EXPECT_EQ(copy->PositionCount(), 2);
  EXPECT_EQ(copy->GetStartWidth(), 0.02f);
  EXPECT_EQ(copy->GetEndWidth(), 0.04f);
  EXPECT_EQ(copy->GetStartColor(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(copy->GetEndColor(), (Color{0, 0, 0, 1}));
  EXPECT_TRUE(copy->GetLoop());
  EXPECT_EQ(copy->GetSortingOrder(), 410);
  line->SetPositionCount(-1);
  EXPECT_EQ(line->PositionCount(), 0);
}

// A layer's rank is its index in the fixed list. Unknown names share rank 0 with "Default", so the
// rank alone cannot tell the two apart and IsSortingLayer has to be asked.
TEST(SortingLayersTest, RanksFollowTheFixedListAndUnknownNamesRankAsDefault) {
  EXPECT_EQ(std::vector<std::string_view>(SortingLayerNames().begin(), SortingLayerNames().end()),
            (std::vector<std::string_view>{"Default", "Map", "MapSorting", "Construction", "Guide"}));
  // Names match by exact case: "MapSorting" has rank 2, while "mapsorting" is unknown and falls
  // back to 0.
  const struct {
    const char* name;
    int32_t rank;
    bool known;
  } cases[] = {
      {"Default", 0, true},       {"Map", 1, true},   {"MapSorting", 2, true}, {"Construction", 3, true},
      {"Guide", 4, true},         {"mapsorting", 0, false},                    {"", 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortingLayerRank(c.name), c.rank) << c.name;
    EXPECT_EQ(IsSortingLayer(c.name), c.known) << c.name;
  }
}

}  // namespace
