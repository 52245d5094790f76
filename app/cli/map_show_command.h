#pragma once

// `tolvane map show [KEY] [--at C] [--zoom Z] [--pan DX,DY] [--frames N]
// [--png DIR] [--json]`: draws a bundled map headless. The map frame runs
// on the game's scene maps over the bundled resources (as `tolvane map
// frame` boots it); the map KEY (Homeland, the default, PlayerStage or
// DemoLand) is shown by a map object (app/cli/map_show_view.h) with the
// camera on cell C
// (an index or col,row; default the map's middle) at the base camera size
// Z (default 12; the map's zoom factor applies). The view area the camera
// layer takes is synced: the frame's render thread works out the cells
// that enter, the surface layer gives them cell nodes and sorting objects.
// With --pan, the camera then moves DX,DY cells each frame for N frames
// (default 1), each move synced before the next; --frames alone steps
// that many frames without a move.
//
// With --touches, a touch script (JSON, map_view/touch_script.h: touches
// per frame, in pixels from the lower left of a 1080 x 1920 screen) plays
// into the map's touch core first, one frame a script frame, with a demo
// unit standing on the open cell nearest the camera's: the trace has
// every touch, drag start, pinch, zoom change and click the map's
// controller hears, stamped with the script frame, and a click sends the
// unit along the shortest chain of open cells to the cell clicked; the
// run goes on until the unit stands. --png-every N also draws the map
// every N script frames ("01-frame-0005.png"). A script that does not
// read is refused with its fault.
//
// Prints the map, the camera and its view area, and for the first sync
// and for the pan the cells entered and left, the cell nodes and sorting
// objects made, reused and given back, the nodes shown per layer and the
// sort items registered; --png draws what the map camera sees at the end
// into the folder DIR ("NN-end.png"; picture_folder.h;
// platform/snapshot/scene_snapshot.h: ground tiles as 3 x 3-cell
// diamonds, beach cells as one-cell diamonds, up items and sort sprites
// as quads standing on their cell).

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/command_output.h"
#include "platform/snapshot/scene_snapshot.h"

class MapBasicData;
namespace Platform::Engine {
class SpriteRenderer;
}

namespace tolvane {

struct MapShowOptions {
  std::string key = "Homeland";
  std::string at;  // empty: the middle cell
  float zoom = 12;
  std::string pan;  // "DX,DY"; empty: none
  int32_t frames = -1;  // -1: 1 with a pan, else 0
  std::string png;        // a picture folder; empty: no pictures
  std::string touches;   // a touch script file; empty: none
  int32_t pngEvery = 0;  // with --png and --touches
};

// A sprite's tile in a map snapshot: ground tiles as 3 x 3-cell diamonds,
// beach cells as one-cell diamonds, every other sprite a quad standing on
// its cell; in the sprite's own units.
Platform::Snapshot::SpriteTile MapSnapshotTile(const MapBasicData& basic,
                                               const Platform::Engine::SpriteRenderer& sprite);

inline constexpr int32_t kMaxMapShowFrames = 2000;
// The demo unit's id and pace, and the frames it may take to stand.
inline constexpr int64_t kMapShowUnit = 1;
inline constexpr int32_t kMapShowUnitMsPerCell = 200;
inline constexpr int32_t kMaxMapShowWalkFrames = 4000;
inline constexpr int32_t kMaxMapShowPan = 100;

// What one sync phase did: the surface layer's tallies over the phase
// and what it shows at its end.
struct MapShowPhase {
  int64_t cellsEntered = 0, cellsLeft = 0;
  int64_t nodesMade = 0, nodesReused = 0, nodesReleased = 0;
  int64_t sortingObjsMade = 0, sortingObjsReused = 0, sortingObjsReleased = 0;
  int32_t passes = 0;  // view syncs applied
  // Nodes shown at the end: beach, ground, up 1, up 2, up 3.
  int32_t beach = 0, ground = 0, up1 = 0, up2 = 0, up3 = 0;
  int32_t sortingObjs = 0;  // sorting objects shown
  int32_t sortItems = 0;    // sort items registered with the sorting layer
};

struct MapShowResult {
  std::string key;
  int32_t width = 0, height = 0;  // the map's cells
  float zoomFactor = 1;
  int32_t col = 0, row = 0;       // where the camera ended
  float cameraSize = 0;           // the camera's orthographic size
  int32_t zoomLayer = 0;
  int32_t areaCol = 0, areaRow = 0, areaCols = 0, areaRows = 0;  // the view area at the end
  MapShowPhase first;
  MapShowPhase pan;
  int32_t panFrames = 0;
  // The touch run: the controller's trace, the script frames played,
  // the unit's cell at its start and end, the cells it walked.
  std::vector<std::string> trace;
  int32_t touchFrames = 0;
  int32_t unitStart = -1, unitEnd = -1;
  int32_t unitWalked = 0;
  // Renderers under the map root on the camera's layers at the end (the
  // snapshot's draw list; whether they fall inside the frame is not asked).
  int32_t drawn = 0;
  std::vector<std::string> pictures;  // written into the --png folder, in order
  int32_t pngWidth = 0, pngHeight = 0;
  int32_t errors = 0;  // error and exception entries of the engine log
  std::string firstError;
};

// Throws std::invalid_argument for bad options (an unknown map, a cell off
// the map, a size outside the camera's limits, a bad pan or frame count, a
// touch script that does not read)
// and std::runtime_error when the frame does not boot, a sync is not
// applied within 5 s or the PNG cannot be written.
MapShowResult RunMapShow(const MapShowOptions& options);

// Prints the result; the number of failures (engine errors).
int RunMapShowCommand(const MapShowOptions& options, CommandOutput& out);

}  // namespace tolvane
