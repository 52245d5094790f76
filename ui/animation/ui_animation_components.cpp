/*
 * Makes the UI animation components known to the component registry, each as a concrete type
 * paired with a base type and two names. It keeps no state of its own; everything goes into the
 * registry passed in.
 */
#include "ui/animation/ui_animation_components.h"

#include "platform/engine/component_registry.h"
#include "ui/animation/animation_uv.h"
#include "ui/animation/animation_zoom.h"
#include "ui/animation/box_shake_animation.h"
#include "ui/animation/edit_animation_bubble.h"
#include "ui/animation/menus_animation_tools.h"
#include "ui/animation/once_animator_comp.h"
#include "ui/animation/text_wave_animation.h"
#include "ui/animation/ui_image_animation.h"
#include "ui/animation/ui_sprite_animation.h"
#include "ui/animation/wave_animation_text.h"

void RegisterUiAnimationComponents(Platform::Engine::ComponentRegistry& registry) {
  using Platform::Engine::Behaviour;
  // These two name UIBase as their base, hence the need to have it registered first; the others
  // name Behaviour. The names are plain strings, independent of the C++ identifiers, so renaming a
  // class does not change the name it is registered under.
  registry.Register<UIImageAnimation, UIBase>("UIImageAnimation", "UIImageAnimation");
  registry.Register<UISpriteAnimation, UIBase>("UISpriteAnimation", "UISpriteAnimation");
  registry.Register<AnimationUV, Behaviour>("AnimationUV", "AnimationUV");
  registry.Register<Animation_Zoom, Behaviour>("Animation_Zoom", "Animation_Zoom");
  registry.Register<OnceAnimatorComp, Behaviour>("OnceAnimatorComp", "OnceAnimatorComp");
  registry.Register<MenusAnimationTools, Behaviour>("MenusAnimationTools", "MenusAnimationTools");
  registry.Register<BoxShakeAnimation, Behaviour>("BoxShakeAnimation", "BoxShakeAnimation");
  registry.Register<EditAnimation_Bubble, Behaviour>("EditAnimation_Bubble", "EditAnimation_Bubble");
  registry.Register<TextWaveAnimation, Behaviour>("TextWaveAnimation", "TextWaveAnimation");
  registry.Register<WaveAnimation_Text, Behaviour>("WaveAnimation_Text", "WaveAnimation_Text");
}
