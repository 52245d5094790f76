#pragma once

// The battle module's start-up load, step by step across frames: the
// editor configuration, the global battle scripts, the battle JSON
// configs, the host scene and the spells, the buffs, the map and script
// factories with the battle data scripts, then units, skills and scenes;
// its one asset loader is destroyed a frame after the load succeeds. Also
// points the module's template lookups and the verification runs'
// template loads at the battle data manager's on-demand loads.
//
// Threading: main thread, before the module is initialised.

void InstallGameModuleBattleLoad();
