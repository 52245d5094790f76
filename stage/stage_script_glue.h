#pragma once

// The stage script glue: native stand-ins for the script layer's part in
// the personal stage map, so that the client enters and shows the stage
// without the game's scripts.
//
//   - Entering explores every cell of the areas the venture state opens,
//     as the scripts do from the venture state they are handed.
//   - The server entry's step hook answers done at once (the scripts'
//     own entry work is theirs); the local entry's hook marks the entry
//     done, as the tutorial's scripts do once their set-up has run.
//   - In front the view goes under the map frame's shown root, behind
//     back under its cache root; the config hook does nothing.
//   - An area is open when the venture state names it as the current or
//     a passed area (none is open without a venture state).
//   - The view's enter-game and per-frame hooks do nothing.
//
// The glue only fills what is empty: a hook the scripts set stays theirs.
//
// Threading: main thread only (the area hook may also run on a route
// search's worker; it only reads the venture state).

#include <cstdint>

class SceneStageMap;
class StageMapObject;

void GlueSceneStageMap(SceneStageMap& map);
void GlueStageMapObject(StageMapObject& view);

// The glue's area rule over DataMain's stage data.
bool StageGlueIsOpenedArea(int32_t areaId);
// Explores every cell of the map's areas that the rule opens.
void StageGlueExploreOpenedAreas(SceneStageMap& map);
