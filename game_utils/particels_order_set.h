#pragma once

// ParticelsOrderSet: marks an effect whose renderers keep the sorting the
// effect was given; the effect's owner finds it on the object (adding one
// once) and sorts through TransformHelper::SetSortingOrder.
//
// Threading: main thread only, as the engine.

#include "platform/engine/component.h"

class ParticelsOrderSet : public Platform::Engine::Behaviour {};
