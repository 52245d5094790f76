#pragma once

// ClientGraphicsRaycaster: the game's UI hit test of a canvas; it casts as
// the engine's graphic raycaster does (AddCanvasToGameObject and
// Fun::BindCanvas add one on request, once).
//
// Threading: main thread only, as the engine.

#include "platform/engine/ui_raycast.h"

class ClientGraphicsRaycaster : public Platform::Engine::GraphicRaycaster {};
