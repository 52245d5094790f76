// UIAnimationTools on what draws or scrolls: canvas groups, images,
// sprites, labels, sliders and scroll views.

#include <utility>

#include "config/lang_text.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scroll_rect.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/animation/ui_animation_tools_internal.h"

using Platform::Engine::CanvasGroup;
using Platform::Engine::Color;
using Platform::Engine::Graphic;
using Platform::Engine::Image;
using Platform::Engine::LoopType;
using Platform::Engine::RichText;
using Platform::Engine::ScrollRect;
using Platform::Engine::Slider;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::TweenHandle;
using UiAnimationToolsInternal::Finish;
using UiAnimationToolsInternal::TweenOf;
using UiAnimationToolsInternal::TweenPartOf;

namespace {

// The colour, or its alpha, of a graphic (images and labels).
template <class G>
TweenHandle UiAnimGraphicColor(G* target, const Color& endValue, float duration,
                               UIAnimationTools::Callback callback, int32_t ease) {
  // G is deduced as the concrete type, such as Image or LangText, while the accessors are those of
  // Graphic, so G has to derive from it. The whole colour moves to endValue, alpha included. The
  // kill flag is fixed to false, so a caller that wants the tween killed after its callback can't
  // get that from this helper.
  return Finish(TweenOf(target, &Graphic::GetColor, &Graphic::SetColor, endValue, duration),
                std::move(callback), ease, false);
}

// Here TweenPartOf is given &Color::a, so the end value is a single float instead of a Color.
// Unlike the colour helper, this one leaves the kill choice to the caller: OnDOImageFade passes
// true, OnDOTextProFade false.
template <class G>
TweenHandle UiAnimGraphicAlpha(G* target, float endValue, float duration,
                               UIAnimationTools::Callback callback, int32_t ease, bool kill) {
  return Finish(
      TweenPartOf(target, &Graphic::GetColor, &Graphic::SetColor, &Color::a, endValue, duration),
      std::move(callback), ease, kill);
}

// Returns the bare tween without Finish, because the looping slider functions must set their loops
// on it first. It is null when the slider is missing, so a caller that touches the tween before
// Finish has to check it.
TweenHandle UiAnimSlider(Slider* target, float endValue, float duration) {
  return TweenOf(target, &Slider::GetValue, &Slider::SetValue, endValue, duration);
}

}  // namespace

// Fades through the group's own alpha, not through a colour. In this callback-first order the
// tween is killed once the callback has run, so a handle the caller keeps refers to a killed tween
// from then on.
TweenHandle UIAnimationTools::OnDOFade(CanvasGroup* target, float endValue, float duration,
                                       Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha, endValue, duration),
                std::move(callback), ease, true);
}

// More than a reordering of the arguments: with ease before callback, Finish is not asked to kill
// the tween. Swapping one call form for the other therefore changes what happens at completion,
// even with equal values.
TweenHandle UIAnimationTools::OnDOFade(CanvasGroup* target, float endValue, float duration,
                                       int32_t ease, Callback callback) {
  return Finish(TweenOf(target, &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha, endValue, duration),
                std::move(callback), ease, false);
}

// Ends with a kill, while OnDOImageColor does not. Both write the same colour, so running them
// together on one image makes them compete for the alpha.
TweenHandle UIAnimationTools::OnDOImageFade(Image* target, float endValue, float duration,
                                            Callback callback, int32_t ease) {
  return UiAnimGraphicAlpha(target, endValue, duration, std::move(callback), ease, true);
}

TweenHandle UIAnimationTools::OnDOImageColor(Image* target, const Color& endValue, float duration,
                                             Callback callback, int32_t ease) {
  return UiAnimGraphicColor(target, endValue, duration, std::move(callback), ease);
}

// Both overloads go through the colour helper without a kill, so here, unlike with OnDOFade, the
// argument order is the only difference.
TweenHandle UIAnimationTools::OnDOImageColor(Image* target, const Color& endValue, float duration,
                                             int32_t ease, Callback callback) {
  return UiAnimGraphicColor(target, endValue, duration, std::move(callback), ease);
}

// Doesn't look at the image's type; DOImageFillAmound is the stricter variant.
TweenHandle UIAnimationTools::OnDOImageFillAmount(Image* target, float endValue, float duration,
                                                  Callback callback, int32_t ease) {
  return Finish(TweenOf(target, &Image::GetFillAmount, &Image::SetFillAmount, endValue, duration),
                std::move(callback), ease, false);
}

// Differs from OnDOImageFillAmount in that the image must be of type Filled, the ease is fixed to
// GetEase_Liner() and the tween is killed after its callback. When null is returned,
// finishCallback is not called, so a caller waiting for it has to check the result.
TweenHandle UIAnimationTools::DOImageFillAmound(Image* target, float endValue, float time,
                                                Callback finishCallback) {
  // The alive check must come first, since GetType is called on the target. TweenOf repeats the
  // check, but too late to protect this call.
  if (!Platform::Engine::IsAlive(target) || target->GetType() != Image::Type::Filled)
    return nullptr;
  return Finish(TweenOf(target, &Image::GetFillAmount, &Image::SetFillAmount, endValue, time),
                std::move(finishCallback), GetEase_Liner(), true);
}

TweenHandle UIAnimationTools::DoSpriteFade(SpriteRenderer* target, float endValue, float duration,
                                           Callback callback, int32_t ease) {
  // A sprite renderer brings its own colour accessors, so the Graphic helpers don't fit; &Color::a
  // picks out the alpha in the same way.
  return Finish(TweenPartOf(target, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor, &Color::a,
                            endValue, duration),
                std::move(callback), ease, true);
}

TweenHandle UIAnimationTools::OnDoSpriteColor(SpriteRenderer* target, const Color& endValue,
                                              float duration, Callback callback, int32_t ease) {
  return Finish(
      TweenOf(target, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor, endValue, duration),
      std::move(callback), ease, false);
}

TweenHandle UIAnimationTools::OnDOTextColor(LangText* target, const Color& endValue, float duration,
                                            Callback callback, int32_t ease) {
  return UiAnimGraphicColor(target, endValue, duration, std::move(callback), ease);
}

TweenHandle UIAnimationTools::OnDOTextColor(LangText* target, const Color& endValue, float duration,
                                            int32_t ease, Callback callback) {
  return UiAnimGraphicColor(target, endValue, duration, std::move(callback), ease);
}

TweenHandle UIAnimationTools::OnDOTextProColor(RichText* target, const Color& endValue,
                                               float duration, Callback callback, int32_t ease) {
  return UiAnimGraphicColor(target, endValue, duration, std::move(callback), ease);
}

// Passes false for kill, so a label's fade is not killed after its callback as an image's is.
TweenHandle UIAnimationTools::OnDOTextProFade(RichText* target, float endValue, float duration,
                                              Callback callback, int32_t ease) {
  return UiAnimGraphicAlpha(target, endValue, duration, std::move(callback), ease, false);
}

TweenHandle UIAnimationTools::OnDOSliderValue(Slider* target, float endValue, float duration,
                                              Callback callback, int32_t ease) {
  return Finish(UiAnimSlider(target, endValue, duration), std::move(callback), ease, false);
}

// The two callbacks belong to different moments: loopsCallback is set as the step callback before
// Finish, while callback goes to Finish as the completion.
TweenHandle UIAnimationTools::OnDoSliderValueByRestart(Slider* target, float endValue,
                                                       float duration, Callback callback,
                                                       Callback loopsCallback, int32_t easeType) {
  TweenHandle tween = UiAnimSlider(target, endValue, duration);
  // Finish accepts a null tween, but SetLoops is called before it, so a missing slider has to be
  // caught here.
  if (tween == nullptr) return nullptr;
  tween->SetLoops(-1, LoopType::Restart).OnStepComplete(std::move(loopsCallback));
  return Finish(std::move(tween), std::move(callback), easeType, false);
}

TweenHandle UIAnimationTools::OnDoSliderValueByYoyo(Slider* target, float endValue, float duration,
                                                    Callback callback, int32_t ease) {
  TweenHandle tween = UiAnimSlider(target, endValue, duration);
  if (tween == nullptr) return nullptr;
  // The loop type and the lack of a per-loop callback are what set this apart from the Restart
  // variant.
  tween->SetLoops(-1, LoopType::Yoyo);
  return Finish(std::move(tween), std::move(callback), ease, false);
}

TweenHandle UIAnimationTools::OnDOHorizontalNormalizedPos(ScrollRect* target, float endValue,
                                                          float duration, Callback callback,
                                                          int32_t ease) {
  return Finish(TweenOf(target, &ScrollRect::GetHorizontalNormalizedPosition,
                        &ScrollRect::SetHorizontalNormalizedPosition, endValue, duration),
                std::move(callback), ease, false);
}

// Uses only the vertical pair of accessors, so moving a view on both axes takes two tweens, each
// with its own callback.
TweenHandle UIAnimationTools::OnDOVerticalNormalizedPos(ScrollRect* target, float endValue,
                                                        float duration, Callback callback,
                                                        int32_t ease) {
  return Finish(TweenOf(target, &ScrollRect::GetVerticalNormalizedPosition,
                        &ScrollRect::SetVerticalNormalizedPosition, endValue, duration),
                std::move(callback), ease, false);
}
