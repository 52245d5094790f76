#pragma once

// ClientGraphicsRaycaster: the game's marker that a canvas takes part in
// UI pointer hit tests. It holds no state of its own; what it adds is that
// it is there (AddCanvasToGameObject adds one on request, once).
//
// Threading: main thread only, as the engine.

#include "platform/engine/component.h"

class ClientGraphicsRaycaster : public Platform::Engine::Behaviour {};
