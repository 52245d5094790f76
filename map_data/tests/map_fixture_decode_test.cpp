// The decoders over the assets in testdata/map/, which an encoder of their
// own (testdata/gen/map_asset.py) wrote from the asset layout: the numbers
// asserted here are the ones its README lists, so a decoder that misreads
// the layout fails here even where it agrees with the test builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "map_data/atlas_value.h"
#include "map_data/home_expand_data.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "map_data/world_map_expand_data.h"
#include "tolvane_paths.h"

namespace {

namespace fs = std::filesystem;
using Cells = std::vector<int32_t>;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// A file that cannot be opened is reported by name and yields an empty vector. Binary mode keeps
// the bytes free of newline translation.
std::vector<uint8_t> FixtureCheckRead(const std::string& name) {
  std::ifstream in(fs::path(TOLVANE_TESTDATA) / "map" / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The three length-prefixed blocks of a whole asset.
struct FixtureCheckAsset {
  std::vector<uint8_t> basic, expand, view;
};

// Cuts an asset into its blocks without decoding them, so each test can hand a block to the
// decoder it wants to check. A block of length zero comes back as an empty vector, which is how an
// asset without expand data appears.
FixtureCheckAsset FixtureCheckSplit(const std::string& name) {
  const std::vector<uint8_t> bytes = FixtureCheckRead(name);
  MapByteReader reader(bytes);
  const auto block = [&reader] {
    const int32_t length = reader.ReadI32();
    // Checks the signed length before the cast below, which would turn a negative one into a huge
    // size_t.
    reader.CheckCount(length, 1);
    const auto span = reader.ReadBytes(static_cast<size_t>(length));
    // Copied out, because the bytes the reader works on are local to this function.
    return std::vector<uint8_t>(span.begin(), span.end());
  };
  FixtureCheckAsset asset;
  // The calls must stay in this order, since each one moves the shared reader past its block.
  asset.basic = block();
  asset.expand = block();
  asset.view = block();
  // Bytes left over would mean that the three lengths do not cover the whole file.
  EXPECT_EQ(reader.Remaining(), 0u) << name;
  return asset;
}

// A layer is a bit field within each cell's word: shift right by offset, then apply mask. Offset 8
// with mask 255 is bits 8..15.
struct FixtureCheckLayer {
  std::string name;
  int32_t offset, mask;
  bool operator==(const FixtureCheckLayer&) const = default;
};

// Keeps the container's order, so comparisons with this list check the order of the layers as well
// as their numbers.
std::vector<FixtureCheckLayer> FixtureCheckLayers(const MapBasicData& basic) {
  std::vector<FixtureCheckLayer> layers;
  for (const auto& [name, layer] : basic.allMapCells.allLayers)
    layers.push_back({name, layer.offsetNum, layer.referNum});
  return layers;
}

// The cells whose value in `layer` is `value`, in index order.
Cells FixtureCheckCellsWith(const MapBasicData& basic, const char* layer, int32_t value) {
  Cells cells;
  for (int32_t i = 0; i < basic.TotalCells(); ++i)
    if (basic.GetLayerValue(layer, i) == value) cells.push_back(i);
  return cells;
}

// A view layer's (cell, packed value) pairs in file order.
std::vector<std::pair<int32_t, uint32_t>> FixtureCheckViewCells(const MapViewData& view,
                                                                int32_t layer) {
  std::vector<std::pair<int32_t, uint32_t>> cells;
  // A layer the view does not have gives the same empty list as a layer without cells, so an
  // expected {} accepts both.
  if (const MapViewCells* found = view.LayerCells(layer))
    for (const auto& [cell, value] : *found) cells.emplace_back(cell, value);
  return cells;
}

// The result is keyed by cell, so file order is not checked here; an area without effects gives an
// empty map.
std::map<int32_t, int32_t> FixtureCheckEffects(const MapViewData& view, uint8_t area) {
  std::map<int32_t, int32_t> effects;
  if (const auto* cells = view.GetAreaAllEffectCells(area))
    for (const auto& [cell, value] : *cells) effects[cell] = value;
  return effects;
}

// Cells of a rectangle in a grid `width` columns wide, without clamping: (30, 1, 1, 3, 3) gives
// 31..33, 61..63 and 91..93.
std::set<int32_t> FixtureCheckRect(int32_t width, int32_t col, int32_t row, int32_t cols,
                                   int32_t rows) {
  std::set<int32_t> cells;
  for (int32_t r = row; r < row + rows; ++r)
    for (int32_t c = col; c < col + cols; ++c) cells.insert(c + r * width);
  return cells;
}

// Drops order and duplicates. Where a repeated cell would matter, the caller also compares the
// size of the original range.
template <class Range>
std::set<int32_t> FixtureCheckSet(const Range& range) {
  return std::set<int32_t>(range.begin(), range.end());
}

std::string FixtureCheckEntryOf(const MapViewData& view, uint32_t packed) {
  int32_t turn = 0;
  // The stored value carries turn flags beside the id. IsOverTurn returns the bare id, which is
  // what the table is searched for; the turn itself is not needed here.
  const auto entry = view.allAtlasValue.GetAtlasValue(MapViewData::IsOverTurn(packed, turn));
  return entry != nullptr ? entry->name : std::string("(none)");
}

void FixtureCheckFootprint(const std::optional<OccupyArea>& area,
                           Platform::Engine::Vector2Int anchor, Platform::Engine::Vector2Int occupy,
                           Platform::Engine::Vector2Int view) {
  // Leaves this helper before the dereferences below when there is no area. The calling test
  // carries on.
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(area->anchorPoint, anchor);
  EXPECT_EQ(area->minOccupyPoint, occupy);
  EXPECT_EQ(area->minViewPoint, view);
}

// Offset, scale and rotation of an entry's effect, x y z each.
std::vector<int32_t> FixtureCheckEffectNumbers(const AtlasValue& a) {
  // The order of this list is the order of the expected numbers in the tests: x, y, z of the
  // offset, then of the scale, then of the rotation.
  return {a.effectOffX,   a.effectOffY,      a.effectOffZ,      a.effectScaleX,   a.effectScaleY,
          a.effectScaleZ, a.effectRotationX, a.effectRotationY, a.effectRotationZ};
}

constexpr uint32_t kFixtureTurn1 = MapViewData::MASK_HORIZONTAL;
constexpr uint32_t kFixtureTurn2 = MapViewData::MASK_VERTIAL;

// The view of the stage-style fixtures: "StageGround_Atlas" ground, one
// "tree_1" (id 20, turn 1) sort sprite, effect 3 on one cell of area 1.
// Returns the ground cells.
std::vector<std::pair<int32_t, uint32_t>> FixtureCheckStageView(const std::vector<uint8_t>& block,
                                                                int32_t cols, int32_t rows,
                                                                int32_t sortCell,
                                                                int32_t effectCell) {
  // The sort cell and the effect cell differ between the fixtures and are passed in. The ground is
  // returned because its extent also differs, and the callers check it.
  const auto view = MapViewData::LoadSync(block);
  EXPECT_EQ(view->MaxCol, cols);
  EXPECT_EQ(view->MaxRow, rows);
  const auto ground = FixtureCheckViewCells(*view, MapViewData::ViewLayer_Suface);
  for (const auto& [cell, value] : ground)
    EXPECT_EQ(FixtureCheckEntryOf(*view, value), "StageGround_Atlas") << cell;
  // The stored value keeps its turn flag, so the comparison needs 20 with the flag set, while the
  // lookup below takes the plain id.
  EXPECT_EQ(FixtureCheckViewCells(*view, MapViewData::ViewLayer_Sorting),
            (std::vector<std::pair<int32_t, uint32_t>>{{sortCell, 20 | kFixtureTurn1}}));
  EXPECT_EQ(FixtureCheckEntryOf(*view, 20), "tree_1");
  EXPECT_EQ(FixtureCheckEffects(*view, 1), (std::map<int32_t, int32_t>{{effectCell, 3}}));
  return ground;
}

// ---- grid10x8 ----

TEST(MapFixtureDecodeTest, Grid10x8BasicBlockInBothLayouts) {
  // Both files hold the same cells and sizes; the staggered flag is the only expectation that
  // changes.
  for (const auto& [file, staggered] :
       {std::pair{"grid10x8_plain.bytes", false}, {"grid10x8_stagger.bytes", true}}) {
    SCOPED_TRACE(file);
    const FixtureCheckAsset asset = FixtureCheckSplit(file);
    EXPECT_TRUE(asset.expand.empty());
    const auto basic = MapBasicData::LoadSync(asset.basic);
    const MapValue& v = basic->mapValue;
    EXPECT_EQ(v.width, 10);
    EXPECT_EQ(v.height, 8);
    EXPECT_EQ(v.tiledWidth, 1000);
    EXPECT_EQ(v.tiledHeight, 500);
    EXPECT_EQ(v.useStraggered, staggered);
    EXPECT_EQ(FixtureCheckLayers(*basic),
              (std::vector<FixtureCheckLayer>{{"BlockLayer", 0, 1}, {"AreaLayer", 8, 255}}));
    // Asserted, since allValues[79] is read below.
    ASSERT_EQ(basic->allMapCells.Count(), 80);
    // Columns 0..4 belong to area 1 and columns 5..9 to area 2, in each row.
    for (int32_t i = 0; i < 80; ++i)
      EXPECT_EQ(basic->GetLayerValue("AreaLayer", i), i % 10 < 5 ? 1 : 2) << i;
    EXPECT_EQ(FixtureCheckCellsWith(*basic, "BlockLayer", 1),
              (Cells{14, 24, 27, 28, 34, 44, 54, 64}));
    // As a 32-bit word this is 0xA0000200. Bits 8..15 hold 2, the area of column 9, and bit 0 is
    // clear, so the cell is not blocked. The high bits belong to neither layer and make the number
    // negative; the mask keeps them out of the layer values.
    EXPECT_EQ(basic->allMapCells.allValues[79], -1610612224);
    // A block without events leaves a null pointer, not an empty layer, so callers must test it
    // before use.
    EXPECT_EQ(basic->eventLayer, nullptr);
    EXPECT_TRUE(basic->allAreaGrids.empty());
  }
}

TEST(MapFixtureDecodeTest, Grid10x8ViewBlock) {
  const auto view = MapViewData::LoadSync(FixtureCheckSplit("grid10x8_plain.bytes").view);
  EXPECT_EQ(view->MaxCol, 10);
  EXPECT_EQ(view->MaxRow, 8);
  EXPECT_EQ(view->TiledW, 1000);
  EXPECT_EQ(view->TiledH, 500);
  using V = std::vector<std::pair<int32_t, uint32_t>>;
  // Cells are expected in file order: in up1, cell 62 comes before 56.
  const struct {
    const char* name;
    int32_t layer;
    V cells;
  } layers[] = {
      {"surface",
       MapViewData::ViewLayer_Suface,
       {{11, 1}, {14, 2}, {17, 3}, {41, 4}, {44, 1 | kFixtureTurn1}, {47, 2 | kFixtureTurn2}}},
      {"up1", MapViewData::ViewLayer_Up_1, {{62, 101}, {56, 101 | kFixtureTurn1}}},
      {"up2", MapViewData::ViewLayer_Up_2, {{68, 104}}},
      {"up3", MapViewData::ViewLayer_Up_3, {}},
      {"top", MapViewData::ViewLayer_Top, {{70, 103 | kFixtureTurn2}}},
      {"sort", MapViewData::ViewLayer_Sorting, {{36, 102}, {61, 102 | kFixtureTurn1}}},
      {"beach", MapViewData::ViewLayer_Beach, {{9, 103}, {19, 0x10067}}},
      {"hole", MapViewData::ViewLayer_HoleSuface, {{0, 105}}},
  };
  for (const auto& l : layers) EXPECT_EQ(FixtureCheckViewCells(*view, l.layer), l.cells) << l.name;
  // Starts at -1 so that the 0 expected below proves the call wrote it. 0x10067 is 103 plus bit
  // 16, and that bit is stripped from the id without counting as a turn.
  int32_t turn = -1;
  EXPECT_EQ(MapViewData::IsOverTurn(0x10067, turn), 103u);
  EXPECT_EQ(turn, 0);
  EXPECT_EQ(FixtureCheckEffects(*view, 1), (std::map<int32_t, int32_t>{{11, 1}, {12, 2}}));
  EXPECT_EQ(FixtureCheckEffects(*view, 2), (std::map<int32_t, int32_t>{{17, 1}}));

  const auto& list = view->allAtlasValue._list;
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(view->allAtlasValue.ToArray(),
            (std::vector<std::string>{"Field_Atlas", "tree_1", "house_1", "shore_1", "torch_1",
                                      "hole_1"}));
  // Ids 1 and 4 both fall in the range of Field_Atlas, while 5 falls in the gap before tree_1 at
  // 101 and finds nothing.
  const std::pair<uint32_t, const char*> ids[] = {
      {1, "Field_Atlas"}, {4, "Field_Atlas"}, {101, "tree_1"}, {102, "house_1"},
      {103, "shore_1"},   {104, "torch_1"},   {105, "hole_1"}, {5, "(none)"}};
  for (const auto& [id, name] : ids) EXPECT_EQ(FixtureCheckEntryOf(*view, id), name) << "id " << id;
  EXPECT_EQ(list[1]->atlasName, "MapObject_Atlas");
  EXPECT_TRUE(list[5]->atlasName.empty());
  const AtlasValue& tree = *list[1];
  EXPECT_EQ(tree.layer, 1);
  // The turned footprint has x and y swapped: the view point {-1, -2} becomes {-2, -1}. The occupy
  // point {-1, -1} is the same either way.
  FixtureCheckFootprint(tree.occupyArea, {0, 0}, {-1, -1}, {-1, -2});
  FixtureCheckFootprint(tree.turnOccupyArea, {0, 0}, {-1, -1}, {-2, -1});
  const AtlasValue& house = *list[2];
  EXPECT_EQ(house.scale, 12000);
  EXPECT_EQ(house.layer, 2);
  FixtureCheckFootprint(house.occupyArea, {1, 1}, {-2, -2}, {-2, -3});
  // No footprint at all, unlike the torch below, whose footprint exists with all its points at
  // zero.
  EXPECT_FALSE(list[3]->HasOccupyArea());
  const AtlasValue& torch = *list[4];
  FixtureCheckFootprint(torch.occupyArea, {0, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(torch.effectName, "Eff_Torch");
  EXPECT_EQ(torch.effectType, 1);
  EXPECT_EQ(FixtureCheckEffectNumbers(torch),
            (std::vector<int32_t>{0, 5000, 0, 10000, 10000, 10000, 0, 0, 0}));
  EXPECT_EQ(view->atlasList, (std::vector<std::string>{"Field_Atlas", "MapObject_Atlas"}));
}

// ---- atlas4 ----

TEST(MapFixtureDecodeTest, Atlas4Table) {
  // This file is a bare atlas table without length prefixes, so it is decoded directly instead of
  // being split.
  const std::vector<uint8_t> bytes = FixtureCheckRead("atlas4.bytes");
  MapByteReader reader(bytes);
  AllAtlasValue table;
  table.Decode(reader);
  // The table must consume the file exactly; a field read too short or too long would leave a
  // remainder or run out of bytes.
  EXPECT_EQ(reader.Remaining(), 0u);
  // 5 + 34 x 4 = 141 characters, a length that does not fit in seven bits.
  std::string longName = "deco_";
  for (int i = 0; i < 34; ++i) longName += "long";
  ASSERT_EQ(longName.size(), 141u);
  EXPECT_EQ(table.ToArray(),
            (std::vector<std::string>{"tree_big", "rock_small", "Ground_Atlas", longName}));
  const auto& l = table._list;

  const AtlasValue& tree = *l[0];
  EXPECT_EQ(tree.atlasName, "MapObject_Atlas");
  EXPECT_EQ(
      (std::vector<int32_t>{tree.firstID, tree.tiledCount, tree.scale, tree.layer, tree.zLayer}),
      (std::vector<int32_t>{11, 5, 12500, 1, 2}));
  EXPECT_EQ(tree.effectName, "Eff_Leaf");
  EXPECT_EQ(tree.effectType, 2);
  EXPECT_EQ(FixtureCheckEffectNumbers(tree),
            (std::vector<int32_t>{5000, -2500, 0, 10000, 20000, 10000, 0, 0, 900000}));
  // Turning swaps x and y in both points: {-2, -1} becomes {-1, -2}, and {-3, -2} becomes {-2,
  // -3}.
  FixtureCheckFootprint(tree.occupyArea, {0, 0}, {-2, -1}, {-3, -2});
  FixtureCheckFootprint(tree.turnOccupyArea, {0, 0}, {-1, -2}, {-2, -3});

  const AtlasValue& rock = *l[1];
  EXPECT_EQ(rock.atlasName, "MapObject_Atlas");
  // Ids 12..14 lie inside the range 11..15 of tree_big, which sets up the overlap in the lookups
  // below.
  EXPECT_EQ((std::vector<int32_t>{rock.firstID, rock.tiledCount, rock.scale, rock.layer}),
            (std::vector<int32_t>{12, 3, 10000, 1}));
  EXPECT_FALSE(rock.effectName.has_value());
  FixtureCheckFootprint(rock.occupyArea, {0, 0}, {0, 0}, {0, 0});
  FixtureCheckFootprint(rock.turnOccupyArea, {0, 0}, {0, 0}, {0, 0});

  const AtlasValue& ground = *l[2];
  // A missing atlas name is an empty string, whereas a missing effect name is an empty optional.
  // The two need different tests.
  EXPECT_TRUE(ground.atlasName.empty());
  EXPECT_EQ(ground.firstID, 1);
  EXPECT_EQ(ground.tiledCount, 10);
  EXPECT_FALSE(ground.effectName.has_value());
  EXPECT_FALSE(ground.HasOccupyArea());

  const AtlasValue& deco = *l[3];
  EXPECT_TRUE(deco.atlasName.empty());
  EXPECT_EQ(
      (std::vector<int32_t>{deco.firstID, deco.tiledCount, deco.scale, deco.layer, deco.zLayer}),
      (std::vector<int32_t>{40, 1, 5000, 3, 1}));
  EXPECT_EQ(deco.effectName, "Eff_Glow");
  EXPECT_EQ(deco.effectType, 3);
  // Nine different numbers, so two swapped fields cannot go unnoticed.
  EXPECT_EQ(FixtureCheckEffectNumbers(deco), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(deco.HasOccupyArea());

  // A range runs from firstID for tiledCount ids. Ground_Atlas ends at 1 + 10 - 1 = 10 and
  // tree_big at 11 + 5 - 1 = 15, so 16 finds nothing. Id 12 also belongs to rock_small, but
  // tree_big, the earlier entry, wins.
  const std::pair<uint32_t, const char*> lookups[] = {{10, "Ground_Atlas"}, {11, "tree_big"},
                                                      {12, "tree_big"},     {15, "tree_big"},
                                                      {16, nullptr},        {0, nullptr}};
  for (const auto& [id, name] : lookups) {
    const auto found = table.GetAtlasValue(id);
    EXPECT_EQ(found != nullptr ? found->name : "(none)", name != nullptr ? name : "(none)")
        << "id " << id;
  }
  // The table was decoded without a view, so SetAllAtlas is called by hand to build the list.
  // MapObject_Atlas serves two entries and is listed once, in the place of its first use. The
  // long-named entry has no atlas name and adds nothing to the list.
  MapViewData view;
  view.allAtlasValue = table;
  view.SetAllAtlas();
  EXPECT_EQ(view.atlasList, (std::vector<std::string>{"MapObject_Atlas", "Ground_Atlas"}));
}

// ---- home12 ----

TEST(MapFixtureDecodeTest, Home12AllBlocks) {
  const FixtureCheckAsset asset = FixtureCheckSplit("home12.bytes");
  const auto basic = MapBasicData::LoadSync(asset.basic, "Homeland");
  EXPECT_EQ(basic->MaxCols(), 12);
  EXPECT_EQ(basic->MaxRows(), 12);
  EXPECT_FALSE(basic->UseStaggered());
  EXPECT_EQ(basic->mapValue.tiledWidth, 1000);
  EXPECT_EQ(basic->mapValue.tiledHeight, 500);
  // The three fields lie side by side: bit 0, bits 1..4 and bits 5..7. Cell 78 is blocked, in no
  // deblock area and holds building 3, so its low byte is 1 + 3 x 32 = 97.
  EXPECT_EQ(FixtureCheckLayers(*basic),
            (std::vector<FixtureCheckLayer>{
                {"BlockLayer", 0, 1}, {"DeblockLayer", 1, 15}, {"BuildingLayer", 5, 7}}));
  ASSERT_NE(basic->eventLayer, nullptr);
  std::vector<std::pair<int32_t, Cells>> events;
  for (const auto& [type, cells] : basic->eventLayer->allEvents) events.emplace_back(type, cells);
  EXPECT_EQ(events,
            (std::vector<std::pair<int32_t, Cells>>{{1, {99, 102}}, {2, {87, 88, 89, 111, 114}}}));
  EXPECT_TRUE(basic->allAreaGrids.empty());

  const auto home = HomeExpandData::LoadSync(asset.expand);
  std::vector<std::pair<int32_t, Cells>> terrains, areas;
  for (const auto& [type, cells] : home->allTerrains) terrains.emplace_back(type, cells.Cells());
  for (const auto& [id, cells] : home->allDeblockCells) areas.emplace_back(id, cells.Cells());
  EXPECT_EQ(terrains,
            (std::vector<std::pair<int32_t, Cells>>{{1, {100, 101, 112, 113}}, {2, {0, 1, 2, 3}}}));
  EXPECT_EQ(areas, (std::vector<std::pair<int32_t, Cells>>{
                       {1, {27, 5, 130}}, {2, {40, 41, 52, 53}}, {3, {53, 54, 65, 66}}}));
  // Asserted before the dereferences below, since Find returns null for an unknown area.
  ASSERT_NE(home->allDeblockLTPoint.Find(1), nullptr);
  // The left-top point is the smallest cell index, not the corner of the bounding box. Area 1
  // holds 27 (column 3, row 2), 5 (column 5, row 0) and 130; the box would start at cell 3, but
  // the point is 5.
  EXPECT_EQ(*home->allDeblockLTPoint.Find(1), 5);
  EXPECT_EQ(*home->allDeblockRBPoint.Find(1), 130);
  // Cell 53 is listed under areas 2 and 3, and the lookup answers with 2.
  EXPECT_EQ(home->GetDelockByMapPoint(53), 2);

  // The words agree with the expand block.
  for (int32_t i = 0; i < basic->TotalCells(); ++i) {
    const int32_t area = home->GetDelockByMapPoint(i);
    // A cell in no area is negative in the expand data but 0 in the layer. For the shared cell 53
    // the layer has to hold 2 as well.
    EXPECT_EQ(basic->GetLayerValue("DeblockLayer", i), area < 0 ? 0 : area) << i;
  }
  // The four cells of terrain 1 are blocked, along with building cell 78. Terrain 2, cells 0..3,
  // does not block.
  EXPECT_EQ(FixtureCheckCellsWith(*basic, "BlockLayer", 1), (Cells{78, 100, 101, 112, 113}));
  EXPECT_EQ(FixtureCheckCellsWith(*basic, "BuildingLayer", 3), (Cells{78}));
  EXPECT_EQ(FixtureCheckCellsWith(*basic, "BuildingLayer", 1), (Cells{79}));
  // 12 x 12 = 144 cells less the two that hold a building.
  EXPECT_EQ(FixtureCheckCellsWith(*basic, "BuildingLayer", 0).size(), 142u);

  const auto view = MapViewData::LoadSync(asset.view);
  EXPECT_EQ(view->MaxCol, 12);
  EXPECT_EQ(view->MaxRow, 12);
  const auto ground = FixtureCheckViewCells(*view, MapViewData::ViewLayer_Suface);
  EXPECT_EQ(ground.size(), 16u);
  for (const auto& [cell, value] : ground) {
    int32_t turn = 0;
    // The id is separated from the turn flags first, as a flag would push the value far outside
    // 1..3.
    const uint32_t id = MapViewData::IsOverTurn(value, turn);
    EXPECT_TRUE(id >= 1 && id <= 3) << cell;
    EXPECT_EQ(FixtureCheckEntryOf(*view, value), "HomeGround_Atlas") << cell;
  }
  EXPECT_EQ(FixtureCheckViewCells(*view, MapViewData::ViewLayer_Up_1),
            (std::vector<std::pair<int32_t, uint32_t>>{{33, 10}}));
  EXPECT_EQ(FixtureCheckViewCells(*view, MapViewData::ViewLayer_Sorting),
            (std::vector<std::pair<int32_t, uint32_t>>{{91, 11}}));
  const auto flower = view->allAtlasValue.GetAtlasValue(10u);
  const auto house = view->allAtlasValue.GetAtlasValue(11u);
  ASSERT_NE(flower, nullptr);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(flower->name, "flower_1");
  EXPECT_EQ(flower->atlasName, "MapObject_Atlas");
  EXPECT_EQ(house->name, "house_1");
  EXPECT_EQ(house->atlasName, "HomeBuild_Atlas");
  EXPECT_EQ(view->atlasList,
            (std::vector<std::string>{"HomeGround_Atlas", "MapObject_Atlas", "HomeBuild_Atlas"}));
}

// ---- stage30 ----

TEST(MapFixtureDecodeTest, Stage30AllBlocks) {
  const FixtureCheckAsset asset = FixtureCheckSplit("stage30.bytes");
  const auto basic = MapBasicData::LoadSync(asset.basic, "PlayerStage");
  EXPECT_EQ(basic->MaxCols(), 30);
  EXPECT_EQ(basic->MaxRows(), 30);
  EXPECT_TRUE(basic->UseStaggered());
  EXPECT_EQ(FixtureCheckLayers(*basic), (std::vector<FixtureCheckLayer>{{"AreaLayer", 0, 255}}));
  // Columns 0..14 are area 1 and columns 15..29 are area 2.
  for (int32_t i = 0; i < 900; ++i)
    EXPECT_EQ(basic->GetLayerValue("AreaLayer", i), i % 30 < 15 ? 1 : 2) << i;
  ASSERT_EQ(basic->allAreaGrids.size(), 2u);
  // The area grids have to match AreaLayer: two halves of 15 columns by 30 rows.
  EXPECT_EQ(FixtureCheckSet(basic->allAreaGrids[1]), FixtureCheckRect(30, 0, 0, 15, 30));
  EXPECT_EQ(FixtureCheckSet(basic->allAreaGrids[2]), FixtureCheckRect(30, 15, 0, 15, 30));
  ASSERT_NE(basic->eventLayer, nullptr);
  ASSERT_NE(basic->eventLayer->GetEvents(1), nullptr);
  EXPECT_EQ(*basic->eventLayer->GetEvents(1), (Cells{317, 62, 93}));

  const auto stage = StageExpandData::LoadSync(asset.expand);
  std::vector<std::pair<int32_t, Cells>> routes;
  for (const auto& [id, route] : stage->allBuildingWorkRoutes) {
    // The map's key and the id kept inside the route must agree.
    EXPECT_EQ(route.workAreaCfgId, id);
    routes.emplace_back(id, route.routes);
  }
  EXPECT_EQ(routes, (std::vector<std::pair<int32_t, Cells>>{{101, {31, 61, 91, 121, 151}},
                                                            {102, {16, 46, 76, 106, 136}}}));
  ASSERT_EQ(stage->allAreaBorderGrids.size(), 2u);
  // The borders are the two columns where the areas meet, 14 on the side of area 1 and 15 on the
  // side of area 2. The size check rules out repeated cells, which the set would hide.
  for (const auto& [area, column] : {std::pair{1, 14}, {2, 15}}) {
    const Cells* border = stage->allAreaBorderGrids.Find(area);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(FixtureCheckSet(*border), FixtureCheckRect(30, column, 0, 1, 30)) << area;
    EXPECT_EQ(border->size(), 30u);
  }
  ASSERT_EQ(stage->allMapData.size(), 2u);

  const StageAreaData* area1 = stage->GetMapData(1);
  ASSERT_NE(area1, nullptr);
  EXPECT_EQ(area1->AltarArea, (Cells{31, 32, 61, 62}));
  EXPECT_EQ(FixtureCheckSet(area1->BossLockArea), FixtureCheckRect(30, 1, 1, 3, 3));
  EXPECT_EQ(area1->BossLockArea.size(), 9u);
  // Each position is looked up through its own area. Building 5002 has no lock cells and must
  // decode to an empty list.
  const struct {
    int32_t area, configId, location, monster;
    Cells lock;
  } buildings[] = {
      {1, 5001, 155, 185, {155, 156}}, {1, 5002, 301, 302, {}}, {2, 6001, 46, 47, {46, 76, 77}}};
  for (const auto& b : buildings) {
    const StageAreaData* area = stage->GetMapData(b.area);
    ASSERT_NE(area, nullptr);
    const StageBuildingPos* pos = area->GetBuildingPos(b.configId);
    ASSERT_NE(pos, nullptr) << b.configId;
    EXPECT_EQ(pos->Location, b.location) << b.configId;
    EXPECT_EQ(pos->MonsterLocation, b.monster) << b.configId;
    EXPECT_EQ(pos->LockArea, b.lock) << b.configId;
  }
  EXPECT_EQ(area1->allBuildings.size(), 2u);

  // Expected sub-ranges, found by area and range number. Points are compared as a set and the
  // other lists in their stored order. The empty lists in the second and third rows check that a
  // count of zero does not disturb the fields after it.
  const struct {
    int32_t area, range;
    std::set<int32_t> points;
    std::vector<std::pair<int32_t, Cells>> brushes;
    Cells connectivity;
    int32_t born;
    Cells routePoints;
    int32_t notice;
    Cells passRole;
  } ranges[] = {
      {1, 0, FixtureCheckRect(30, 0, 0, 5, 5), {{1, {0, 1}}, {2, {30}}}, {1}, 0, {0, 31}, 1, {124}},
      {1, 1, FixtureCheckRect(30, 0, 5, 5, 5), {}, {0}, 150, {150}, 151, {}},
      {2, 0, FixtureCheckRect(30, 15, 0, 5, 5), {{3, {15}}}, {}, 15, {}, 45, {15}},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE("area " + std::to_string(r.area) + " range " + std::to_string(r.range));
    const StageAreaSubRange* range = stage->GetAreaSubRange(r.area, r.range);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(FixtureCheckSet(range->points), r.points);
    // Flattened to pairs so that the brush types, their order and their points are compared in one
    // go.
    std::vector<std::pair<int32_t, Cells>> brushes;
    for (const auto& [type, brush] : range->brushPoints) brushes.emplace_back(type, brush.points);
    EXPECT_EQ(brushes, r.brushes);
    EXPECT_EQ(range->connectivity, r.connectivity);
    EXPECT_EQ(range->bornPoint, r.born);
    EXPECT_EQ(range->routePoints, r.routePoints);
    EXPECT_EQ(range->noticePoint, r.notice);
    EXPECT_EQ(range->passRolePoint, r.passRole);
  }
  const StageAreaData* area2 = stage->GetMapData(2);
  ASSERT_NE(area2, nullptr);
  // Area 2 has no altar: the list is there but empty.
  EXPECT_TRUE(area2->AltarArea.empty());
  EXPECT_EQ(area2->BossLockArea, (Cells{317, 318}));
  EXPECT_EQ(area1->GetAllSubAreaRangeCount(), 2);
  EXPECT_EQ(area2->GetAllSubAreaRangeCount(), 1);

  // Needs both decoded blocks, as the stage data is completed from the basic map, so it runs after
  // the two loads. The boss cells it leaves, 62 and 317, are among the type 1 events checked above
  // and lie in the lock areas. Event 93 also lies in the lock area of area 1, but 62 is the one
  // taken.
  stage->SetAllAreaSubRangeDirection(*basic);
  EXPECT_EQ(area1->bossLocation, 62);
  EXPECT_EQ(area2->bossLocation, 317);

  const auto ground = FixtureCheckStageView(asset.view, 30, 30, 62, 31);
  EXPECT_EQ(ground.size(), 100u);
}

// ---- normal_no_expand ----

TEST(MapFixtureDecodeTest, NormalNoExpandReadsItsAreaGridsOnlyForTheStageKey) {
  // One set of bytes is decoded under three keys. Sizes, layers and events must come out the same
  // each time; the area grids and the zoom factor depend on the key.
  const FixtureCheckAsset asset = FixtureCheckSplit("normal_no_expand.bytes");
  EXPECT_TRUE(asset.expand.empty());
  const struct {
    const char* key;
    // The grids are not derived from ZoneLayer: value 1 there covers three columns in all five
    // rows, while area 1 lists only cells 0..2.
    std::map<int32_t, std::set<int32_t>> areas;
    float zoom;
  } cases[] = {{"PlayerStage", {{1, {0, 1, 2}}, {2, {3}}}, 10}, {"Field", {}, 1}, {"", {}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto basic = MapBasicData::LoadSync(asset.basic, c.key);
    EXPECT_EQ(basic->MaxCols(), 6);
    EXPECT_EQ(basic->MaxRows(), 5);
    EXPECT_FALSE(basic->UseStaggered());
    EXPECT_EQ(basic->mapValue.tiledWidth, 2000);
    EXPECT_EQ(basic->mapValue.tiledHeight, 1000);
    // ZoneLayer takes bits 4..7. Cell 8 (column 2, row 1) is blocked and in zone 1, so its low
    // byte is 1 + 1 x 16 = 17.
    EXPECT_EQ(FixtureCheckLayers(*basic),
              (std::vector<FixtureCheckLayer>{{"BlockLayer", 0, 1}, {"ZoneLayer", 4, 15}}));
    for (int32_t i = 0; i < 30; ++i)
      EXPECT_EQ(basic->GetLayerValue("ZoneLayer", i), i % 6 < 3 ? 1 : 2) << i;
    EXPECT_EQ(FixtureCheckCellsWith(*basic, "BlockLayer", 1), (Cells{7, 8}));
    ASSERT_NE(basic->eventLayer, nullptr);
    ASSERT_NE(basic->eventLayer->GetEvents(3), nullptr);
    EXPECT_EQ(*basic->eventLayer->GetEvents(3), (Cells{7, 8}));
    std::map<int32_t, std::set<int32_t>> areas;
    for (const auto& [id, cells] : basic->allAreaGrids) areas[id] = FixtureCheckSet(cells);
    EXPECT_EQ(areas, c.areas);
    EXPECT_EQ(basic->zoomFactor, c.zoom);
  }
  const auto ground = FixtureCheckStageView(asset.view, 6, 5, 14, 7);
  // Asserted before the two elements are read by index.
  ASSERT_EQ(ground.size(), 2u);
  EXPECT_EQ(ground[0].first, 7);
  EXPECT_EQ(ground[1].first, 10);
}

// ---- world_block ----

TEST(MapFixtureDecodeTest, WorldBlockZonesRoutesTerritoryAndSearchBlocks) {
  // The whole file is a single block, so it goes to the decoder without being split.
  const auto world = WorldMapExpandData::LoadSync(FixtureCheckRead("world_block.bytes"));
  // The zones form a chain 1-2-3-4, each naming its neighbours on both sides. The grid is 60
  // columns wide, so doors 434 and 435 are columns 14 and 15 of row 7, facing each other across
  // the border; 449 and 450, and 464 and 465, pair up in the same way.
  const struct {
    int32_t zone;
    Cells neighbours, blocks, doors;
  } zones[] = {{1, {2}, {0}, {434}},
               {2, {1, 3}, {1}, {435, 449}},
               {3, {2, 4}, {}, {450, 464}},
               {4, {3}, {}, {465}}};
  // Keeps zones[z] within its four rows in the loop below.
  ASSERT_EQ(world->allZoneConnect.size(), 4u);
  size_t z = 0;
  for (const auto& [id, zone] : world->allZoneConnect) {
    SCOPED_TRACE("zone " + std::to_string(id));
    EXPECT_EQ(id, zones[z].zone);
    EXPECT_EQ(zone.zoneId, zones[z].zone);
    EXPECT_EQ(zone.ToAreaList, zones[z].neighbours);
    EXPECT_EQ(zone.allSearchBlocks, zones[z].blocks);
    EXPECT_EQ(zone.allDoors, zones[z].doors);
    ++z;
  }

  // Expected routes by door, in list order for a door that occurs twice. The cell count includes
  // both ends: 435 to 449 is 15 cells. The route from 434 ends at 422, inside its own zone, so its
  // final zone is zone 1 itself.
  const struct {
    int32_t door;
    int32_t zone, start, startTo, final, finalTo;
    size_t cells;
  } routes[] = {{434, 1, 434, 2, 422, 1, 13}, {435, 2, 435, 1, 449, 3, 15},
                {449, 2, 449, 3, 435, 1, 15}, {450, 3, 450, 2, 464, 4, 15},
                {450, 3, 450, 2, 464, 4, 15}, {464, 3, 464, 4, 450, 2, 15}};
  std::vector<int32_t> doors;
  for (const auto& [door, list] : world->allMapRoutes) doors.push_back(door);
  // Door 465 of zone 4 starts no route and is therefore not a key.
  EXPECT_EQ(doors, (Cells{434, 435, 449, 450, 464}));
  std::map<int32_t, size_t> seen;
  for (const auto& r : routes) {
    SCOPED_TRACE("door " + std::to_string(r.door));
    const auto* list = world->GetRoutesByPoint(r.door);
    ASSERT_NE(list, nullptr);
    // Counts how often a door has come up so far: the first row for 450 is matched with route 0,
    // the second with route 1.
    const size_t i = seen[r.door]++;
    ASSERT_LT(i, list->size());
    const Route& route = *(*list)[i];
    EXPECT_EQ((Cells{route.zoneId, route.startPoint, route.startToZoneId, route.finalPoint,
                     route.finalToZoneId}),
              (Cells{r.zone, r.start, r.startTo, r.final, r.finalTo}));
    // The path is optional and is dereferenced right below.
    ASSERT_TRUE(route.path.has_value());
    EXPECT_EQ(route.path->size(), r.cells);
    EXPECT_EQ(route.path->front(), r.start);
    EXPECT_EQ(route.path->back(), r.final);
  }
  // Compares the length of each list with the rows used above, so a route that the table does not
  // name fails here.
  for (const auto& [door, list] : world->allMapRoutes) EXPECT_EQ(list.size(), seen[door]) << door;
  // Door 450's first route runs along row 7, its second by row 6.
  const auto& door450 = *world->GetRoutesByPoint(450);
  // Both routes have the same ends and the same number of cells; only the cells between tell them
  // apart. Dividing an index by the width of 60 gives its row.
  for (const int32_t cell : *door450[0]->path) EXPECT_EQ(cell / 60, 7) << cell;
  EXPECT_TRUE(std::any_of(door450[1]->path->begin(), door450[1]->path->end(),
                          [](int32_t cell) { return cell / 60 == 6; }));

  const BuildingTerritory* territory = world->GetBuildTerritory(3001);
  ASSERT_NE(territory, nullptr);
  EXPECT_EQ(world->allTerritories.size(), 1u);
  // 200 is column 20, row 3, the middle of the 3 x 3 square that starts at column 19, row 2.
  EXPECT_EQ(territory->centerPos, 200);
  EXPECT_EQ(FixtureCheckSet(territory->grids), FixtureCheckRect(60, 19, 2, 3, 3));
  std::vector<std::tuple<int32_t, int32_t, int32_t>> outline;
  for (const Outside& o : territory->outsideGrids)
    outline.emplace_back(o.gridIndex, o.side, o.points);
  // Sides are bits: 1 for the edge towards the previous row, 2 right, 4 towards the next row, 8
  // left. Corner cell 139 has the first and the last, 1 + 8 = 9. Points are the ends of those
  // edges, numbered 1, 2, 4, 8 clockwise from the left end of the first edge: 139 has 3 for one
  // edge and 9 for the other, together 11. Centre cell 200 has no outer edge and is not listed.
  EXPECT_EQ(outline, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{139, 9, 11},
                                                                         {140, 1, 3},
                                                                         {141, 3, 7},
                                                                         {199, 8, 9},
                                                                         {201, 2, 6},
                                                                         {259, 12, 13},
                                                                         {260, 4, 12},
                                                                         {261, 6, 14}}));

  ASSERT_EQ(world->allBigSearchBlock.size(), 2u);
  const BigSearchBlock* block0 = world->allBigSearchBlock.Find(0);
  const BigSearchBlock* block1 = world->allBigSearchBlock.Find(1);
  ASSERT_NE(block0, nullptr);
  ASSERT_NE(block1, nullptr);
  // The ids 0 and 1 are those that zones 1 and 2 list as their search blocks. Their base points
  // lie in the same row, 15 columns apart.
  EXPECT_EQ((Cells{block0->basePointCol, block0->basePointRow, block1->basePointCol,
                   block1->basePointRow}),
            (Cells{7, 7, 22, 7}));
}

// ---- bad/ ----

TEST(MapFixtureDecodeTest, EachBadAssetIsRefusedByTheDecoderOfItsFaultyBlock) {
  // Names the block whose decoder has to refuse the asset. The other decoders exercised must
  // accept theirs, which shows that the error comes from the intended place.
  enum class Block { Basic, Expand, View, World };
  const struct {
    const char* file;
    Block faulty;
  } cases[] = {
      {"bad/truncated_basic.bytes", Block::Basic},
      {"bad/cell_count_mismatch.bytes", Block::Basic},
      {"bad/repeated_layer_name.bytes", Block::Basic},
      {"bad/count_beyond_bytes.bytes", Block::Basic},
      {"bad/home_empty_expand.bytes", Block::Expand},
      {"bad/repeated_view_cell.bytes", Block::View},
      {"bad/world_repeated_zone.bytes", Block::World},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The world file has no length prefixes, so it must not reach the split below.
    if (c.faulty == Block::World) {
      EXPECT_THROW(WorldMapExpandData::LoadSync(FixtureCheckRead(c.file)), MapDataError);
      continue;
    }
    // The split has to succeed for these files too: the fault lies inside a block, not in the
    // lengths around it.
    const FixtureCheckAsset asset = FixtureCheckSplit(c.file);
    // The other blocks of the asset are sound.
    if (c.faulty == Block::Basic) {
      EXPECT_THROW(MapBasicData::LoadSync(asset.basic), MapDataError);
    } else {
      EXPECT_NO_THROW(MapBasicData::LoadSync(asset.basic, "Homeland"));
    }
    if (c.faulty == Block::View) {
      EXPECT_THROW(MapViewData::LoadSync(asset.view), MapDataError);
    } else {
      EXPECT_NO_THROW(MapViewData::LoadSync(asset.view));
    }
    if (c.faulty == Block::Expand) {
      // An empty block is the fault itself here. Other fixtures also carry an empty expand block,
      // but they are never given to HomeExpandData.
      EXPECT_TRUE(asset.expand.empty());
      EXPECT_THROW(HomeExpandData::LoadSync(asset.expand), MapDataError);
    }
  }
}

}  // namespace
