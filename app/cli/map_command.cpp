/*
 * Loads one map asset through the loader and reports it both as text lines and as JSON, through
 * one CommandOutput. RunMapInfoCommand resolves the folder, starts a log capture, installs a
 * MapResourceScope and then hands the loaded basic and view data to small reporting functions,
 * which fill JSON keys of their own. The scope changes process-wide resource state that its
 * destructor resets, so the load has to happen while it lives. A requested cell replaces the
 * listings that would follow the grid.
 */
#include "app/cli/map_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "map_data/atlas_value.h"
#include "map_data/home_expand_data.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "platform/engine/engine_log.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

// MapCmdView and MapCmdCell both walk this table, so a layer has the same name in the counts and
// in a cell's sprites. Its order is that of the text, while the JSON object sorts its keys. A
// layer not listed here appears in neither.
constexpr struct {
  int32_t layer;
  const char* name;
} kMapCmdViewLayers[] = {
    {MapViewData::ViewLayer_Suface, "surface"}, {MapViewData::ViewLayer_Up_1, "up1"},
    {MapViewData::ViewLayer_Up_2, "up2"},       {MapViewData::ViewLayer_Up_3, "up3"},
    {MapViewData::ViewLayer_Sorting, "sort"},   {MapViewData::ViewLayer_Top, "top"},
    {MapViewData::ViewLayer_Beach, "beach"},    {MapViewData::ViewLayer_HoleSuface, "hole"},
};

// The text gets the shortest digits that read back as the same float, while JSON widens to double:
// 0.1f is 0.1 in a line but 0.10000000149011612 in the JSON.
std::string MapCmdNum(float v) { return fmt::format("{}", v); }

void MapCmdGrid(const MapBasicData& basic, const MapViewData& view, CommandOutput& out) {
  const MapValue& v = basic.mapValue;
  // A braced list becomes a JSON object only when every element is a pair starting with a string.
  // The inner lists of two numbers, such as the block counts, therefore become arrays: [cols,
  // rows].
  out.Json()["grid"] = {{"width", v.width},
                        {"height", v.height},
                        {"tiledWidth", v.tiledWidth},
                        {"tiledHeight", v.tiledHeight},
                        {"staggered", v.useStraggered},
                        {"zoomFactor", basic.zoomFactor},
                        {"viewTiledW", basic.viewTiledW},
                        {"viewTiledH", basic.viewTiledH},
                        {"center", {basic.CenterPos.x, basic.CenterPos.y}},
                        {"blocks33", {basic.MapBlock33.MapBlockCols, basic.MapBlock33.MapBlockRows}},
                        {"blocks2525", {basic.MapBlock2525.MapBlockCols, basic.MapBlock2525.MapBlockRows}},
                        {"blockArray", basic.allMapCells.blockArray != nullptr}};
  out.Line(fmt::format("grid {} x {} ({}), tile {} x {} (view {} x {}, zoom {}), centre ({}, {}), blocks 3x3 {} x {}, "
                       "25x25 {} x {}{}",
                       v.width, v.height, v.useStraggered ? "staggered" : "plain", v.tiledWidth, v.tiledHeight,
                       MapCmdNum(basic.viewTiledW), MapCmdNum(basic.viewTiledH), MapCmdNum(basic.zoomFactor),
                       MapCmdNum(basic.CenterPos.x), MapCmdNum(basic.CenterPos.y), basic.MapBlock33.MapBlockCols,
                       basic.MapBlock33.MapBlockRows, basic.MapBlock2525.MapBlockCols,
                       basic.MapBlock2525.MapBlockRows, basic.allMapCells.blockArray ? ", block bits" : ""));
  out.Json()["view"] = {{"maxCol", view.MaxCol},
                        {"maxRow", view.MaxRow},
                        {"tiledW", view.TiledW},
                        {"tiledH", view.TiledH},
                        {"staggered", view.UseStaggered},
                        {"mapDiagonal", view.mapDiagonal},
                        {"maxCameraMoveTime", view.maxCameraMoveTime}};
}

void MapCmdLayers(const MapBasicData& basic, CommandOutput& out) {
  nlohmann::json layers = nlohmann::json::array();
  for (const auto& [name, layer] : basic.allMapCells.allLayers) {
    int32_t set = 0;
    // The layers share one array of words: each layer takes its own value out of a word, and the
    // cell counts as set when that value is not 0.
    for (const int32_t word : basic.allMapCells.allValues) set += layer.GetValue(word) != 0 ? 1 : 0;
    layers.push_back({{"name", name}, {"offset", layer.offsetNum}, {"mask", layer.referNum}, {"cells", set}});
    out.Line(fmt::format("layer \"{}\": bits from {} mask {}, {} cell(s) set", name, layer.offsetNum, layer.referNum,
                         set));
  }
  out.Json()["layers"] = std::move(layers);
  nlohmann::json events = nlohmann::json::object();
  if (basic.eventLayer != nullptr) {
    for (const auto& [type, cells] : basic.eventLayer->allEvents) {
      // JSON object keys are strings, so the numeric type is converted. With no event layer the
      // object stays empty but is still written, so a reader finds the key either way.
      events[std::to_string(type)] = cells.size();
      out.Line(fmt::format("event type {}: {} cell(s)", type, cells.size()));
    }
  }
  out.Json()["events"] = std::move(events);
  nlohmann::json areas = nlohmann::json::object();
  for (const auto& [id, cells] : basic.allAreaGrids) areas[std::to_string(id)] = cells.size();
  if (!basic.allAreaGrids.empty()) out.Line(fmt::format("area grids: {}", basic.allAreaGrids.size()));
  out.Json()["areaGrids"] = std::move(areas);
}

void MapCmdView(const MapViewData& view, CommandOutput& out) {
  nlohmann::json layers = nlohmann::json::object();
  std::string line = "view layers:";
  for (const auto& entry : kMapCmdViewLayers) {
    const MapViewCells* cells = view.LayerCells(entry.layer);
    const size_t n = cells != nullptr ? cells->size() : 0;
    layers[entry.name] = n;
    line += fmt::format(" {} {}", entry.name, n);
  }
  out.Line(line);
  out.Json()["viewLayers"] = std::move(layers);
  nlohmann::json atlas = nlohmann::json::array();
  for (const auto& value : view.allAtlasValue._list) {
    // Null entries are left out, so the count printed below is that of the entries listed, not the
    // length of _list.
    if (value == nullptr) continue;
    atlas.push_back({{"name", value->name},
                     {"atlasName", value->atlasName},
                     {"firstID", value->firstID},
                     {"tiledCount", value->tiledCount},
                     {"layer", value->layer},
                     {"effect", value->effectName.value_or("")},
                     {"footprint", value->HasOccupyArea()}});
  }
  out.Line(fmt::format("atlas table: {} entries; atlases {}", atlas.size(), fmt::join(view.atlasList, ", ")));
  out.Json()["atlas"] = std::move(atlas);
  out.Json()["atlasList"] = view.atlasList;
  out.Json()["effectAreas"] = view.AllAreaEffectCells.size();
}

void MapCmdExpand(const MapBasicData& basic, CommandOutput& out) {
  nlohmann::json& json = out.Json()["expand"];
  // A dynamic_cast of a null pointer gives null, so absent expand data needs no test of its own
  // and ends in the last branch, as does data of a third type. The "expand" key exists already and
  // then holds null.
  if (const auto* home = dynamic_cast<const HomeExpandData*>(basic.ExpandData.get())) {
    json = {{"kind", "home"}, {"terrains", home->allTerrains.size()}, {"unlockAreas", home->allDeblockCells.size()}};
    out.Line(fmt::format("home expand data: {} terrain(s), {} unlock area(s)", home->allTerrains.size(),
                         home->allDeblockCells.size()));
  } else if (const auto* stage = dynamic_cast<const StageExpandData*>(basic.ExpandData.get())) {
    json = {{"kind", "stage"},
            {"workRoutes", stage->allBuildingWorkRoutes.size()},
            {"borders", stage->allAreaBorderGrids.size()},
            {"areas", stage->allMapData.size()}};
    out.Line(fmt::format("stage expand data: {} work route(s), {} border(s), {} area(s)",
                         stage->allBuildingWorkRoutes.size(), stage->allAreaBorderGrids.size(),
                         stage->allMapData.size()));
  } else {
    json = nullptr;
    out.Line("no expand data");
  }
}

int MapCmdCell(const MapBasicData& basic, const MapViewData& view, int32_t cell, CommandOutput& out) {
  // The bounds test comes first because everything below uses the index to compute a position or
  // read a layer. On failure no "cell" key is written, though the caller has already reported the
  // grid.
  if (!basic.IsInMap(cell)) {
    out.Fail(fmt::format("cell {} lies outside the {} x {} map", cell, basic.MaxCols(), basic.MaxRows()));
    return 1;
  }
  const int32_t col = basic.Col(cell), row = basic.Row(cell);
  const auto pos = basic.Pos(cell);
  nlohmann::json json = {{"index", cell}, {"col", col}, {"row", row}, {"pos", {pos.x, pos.y}},
                         {"z", basic.PosZ1_1(cell)}, {"sortingOrder", basic.GetBaseSortingOrder(cell)}};
  out.Line(fmt::format("cell {} (col {}, row {}) at ({}, {}), z {}, sorting order {}", cell, col, row,
                       MapCmdNum(pos.x), MapCmdNum(pos.y), MapCmdNum(basic.PosZ1_1(cell)),
                       basic.GetBaseSortingOrder(cell)));
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [name, layer] : basic.allMapCells.allLayers) {
    values[name] = basic.GetLayerValue(name, cell);
    out.Line(fmt::format("  {} = {}", name, basic.GetLayerValue(name, cell)));
  }
  json["layers"] = std::move(values);
  const std::vector<int32_t> neighbours = MapBasicData::GetAllOutSideGrids(col, row, 1, basic);
  json["neighbours"] = neighbours;
  out.Line(fmt::format("  neighbours {}", fmt::join(neighbours, ", ")));
  nlohmann::json sprites = nlohmann::json::object();
  for (const auto& entry : kMapCmdViewLayers) {
    const uint32_t packed = view.GetTiledValue(entry.layer, cell);
    if (packed == 0) continue;
    int32_t turn = 0;
    // A packed value carries both the atlas id and the turn: the call returns the id and writes
    // the turn to its second argument. Layers whose packed value is 0 were skipped above and get
    // neither a line nor a key.
    const uint32_t id = MapViewData::IsOverTurn(packed, turn);
    const std::shared_ptr<AtlasValue> atlas = view.allAtlasValue.GetAtlasValue(id);
    // Ground entries name their atlas themselves; the others name a sprite
    // of the atlas they give.
    const std::string entryName = atlas != nullptr ? atlas->name : std::string();
    // An entry "grass" with an empty atlasName gives "grass"; with atlasName "ground" it gives
    // "ground". Without an entry the name is empty.
    const std::string atlasName = atlas == nullptr ? std::string() : atlas->atlasName.empty() ? atlas->name : atlas->atlasName;
    // The registry is asked by the entry's name, not by the atlas name worked out above, and the
    // answer goes to the JSON alone.
    const bool registered = atlas != nullptr && MapResource::Instance().GetAtlasValue(entryName) != nullptr;
    sprites[entry.name] = {{"id", id}, {"turn", turn}, {"entry", entryName}, {"atlas", atlasName}, {"registered", registered}};
    out.Line(atlas == nullptr ? fmt::format("  {} sprite {} turn {} (no atlas entry)", entry.name, id, turn)
                              : fmt::format("  {} sprite {} turn {}: entry \"{}\" of atlas \"{}\"", entry.name, id,
                                            turn, entryName, atlasName));
  }
  json["sprites"] = std::move(sprites);
  out.Json()["cell"] = std::move(json);
  return 0;
}

}  // namespace

std::filesystem::path MapResourceFolder(const std::string& folder) {
  const std::filesystem::path path =
      folder.empty() ? std::filesystem::path(TOLVANE_TESTDATA) / "app" / "res" : std::filesystem::path(folder);
  if (!std::filesystem::is_directory(path)) throw std::runtime_error("no resource folder " + path.string());
  return path;
}

// The current type is saved in the initialiser, before the body overwrites it. The map caches are
// emptied here too, so that a load reads from the new folder and does not find a map kept from
// another.
MapResourceScope::MapResourceScope(const std::filesystem::path& folder) : mType(ResourceManager::ResourceType) {
  ResourceManager::TEST_Reset();
  ResourceManager::ResourceType = ::ResourceType::Local;
  ResourceManager::SetLocalFolder(folder);
  LoadMapFile::ClearForTests();
  MapResource::TEST_Reset();
}

// The saved type is written last, so that the reset before it cannot replace it.
MapResourceScope::~MapResourceScope() {
  LoadMapFile::ClearForTests();
  MapResource::TEST_Reset();
  ResourceManager::TEST_Reset();
  ResourceManager::ResourceType = mType;
}

int RunMapInfoCommand(const MapCommandOptions& options, CommandOutput& out) {
  const std::filesystem::path folder = MapResourceFolder(options.folder);
  // Capturing starts before the load so that what the loader logs can be quoted in the failure
  // below. Being declared before the scope, the capture also outlives the scope's cleanup.
  Platform::Engine::LogCapture log;
  MapResourceScope scope(folder);
  const std::shared_ptr<MapValueRes> res = LoadMapFile::LoadNormalMap(options.key);
  out.Json()["key"] = options.key;
  if (res == nullptr) {
    std::string reason = fmt::format("map \"{}\" is missing or malformed", options.key);
    // Everything but plain log entries is quoted, in order: entries A and B turn the reason into
    // "... malformed: A: B".
    for (const auto& entry : log.Entries())
      if (entry.type != Platform::Engine::LogType::Log) reason += ": " + entry.text;
    out.Fail(reason);
    return 1;
  }
  const MapBasicData& basic = *res->basicData;
  const MapViewData& view = *res->viewData;
  out.Line(fmt::format("map \"{}\"", options.key));
  MapCmdGrid(basic, view, out);
  // This tests whether an index was given, not its value, so cell 0 is reported like any other.
  // MapCmdCell's result becomes the command's.
  if (options.cell) return MapCmdCell(basic, view, *options.cell, out);
  MapCmdLayers(basic, out);
  MapCmdView(view, out);
  MapCmdExpand(basic, out);
  return 0;
}

}  // namespace tolvane
