#pragma once

// The map frame's object template "Prefabs/Map/GameMap", built in code:
// "GameMap" with the children "MapRoot" (engine layer 9, where visible map
// objects live), "MapCamera" (a camera) and "CacheRoot".

#include <memory>

namespace Platform::Engine {
struct ObjectDescription;
}

std::shared_ptr<const Platform::Engine::ObjectDescription> MapFrameTemplate();
// Hands the template to the resource layer, so that MapMain::Initlized
// loads it as any other asset (local mode).
void RegisterMapFrameTemplate();
