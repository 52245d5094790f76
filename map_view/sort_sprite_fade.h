#pragma once

// The alpha fade the map's sort sprites share (sort items, sort objects).
//
// Threading: main thread only.

#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class SpriteRenderer;
}

// Fades the sprite's alpha from where it stands to `endValue` over `time`
// seconds; the tween ends with the renderer. Null for an absent renderer.
Platform::Engine::TweenHandle SortSpriteFade(const Platform::Engine::Handle<Platform::Engine::SpriteRenderer>& renderer,
                                             float endValue, float time);
