/*
 * Fades a sprite renderer's alpha with a tween that reads and writes the colour through a handle.
 */
#include "map_view/sort_sprite_fade.h"

#include "platform/engine/render/renderer.h"

Platform::Engine::TweenHandle SortSpriteFade(const Platform::Engine::Handle<Platform::Engine::SpriteRenderer>& renderer,
                                             float endValue, float time) {
  if (!renderer) return nullptr;
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [renderer] {
        const Platform::Engine::SpriteRenderer* r = renderer.Get();
        return r != nullptr ? r->GetColor().a : 1.0f;
      },
      [renderer](float alpha) {
        // The handle is resolved at each step because the renderer may be destroyed during the
        // fade; only alpha changes, so the tint survives.
        if (Platform::Engine::SpriteRenderer* r = renderer.Get()) {
          Platform::Engine::Color color = r->GetColor();
          color.a = alpha;
          r->SetColor(color);
        }
      },
      endValue, time);
  tween->SetTarget(renderer);
  return tween;
}
