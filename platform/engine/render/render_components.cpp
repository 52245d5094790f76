/*
 * Enters the render, UI, animation, audio and light component types into a component registry,
 * each with its base type, a short name and a full name. One call of RegisterRenderComponents runs
 * through the whole table from top to bottom and keeps no state of its own. The rows are ordered
 * so that a base listed here stands above the types built on it.
 */
#include "platform/engine/render/render_components.h"

#include "platform/engine/audio_source.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/dropdown.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"

namespace Platform::Engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // Renderer's constructor is protected, so outside code cannot make a plain one; the row still
  // names the base that the sprite, mesh, skinned mesh and particle rows refer to.
  registry.Register<Renderer, Component>("Renderer", "Engine.Renderer");
  registry.Register<SpriteRenderer, Renderer>("SpriteRenderer", "Engine.SpriteRenderer");
  registry.Register<MeshRenderer, Renderer>("MeshRenderer", "Engine.MeshRenderer");
  registry.Register<MeshFilter, Component>("MeshFilter", "Engine.MeshFilter");
  registry.Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer", "Engine.SkinnedMeshRenderer");
  registry.Register<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer",
                                                      "Engine.ParticleSystemRenderer");
  registry.Register<ParticleSystem, Component>("ParticleSystem", "Engine.ParticleSystem");
  registry.Register<Graphic, Behaviour>("Graphic", "Engine.Graphic");
  registry.Register<Image, Graphic>("Image", "Engine.Image");
  registry.Register<RawImage, Graphic>("RawImage", "Engine.RawImage");
  registry.Register<Text, Graphic>("Text", "Engine.Text");
  // The second type is the direct component base, so the chain reads RichText, Text, Graphic,
  // Behaviour. RichText's other base, ILayoutElement, does not appear in its row.
  registry.Register<RichText, Text>("RichText", "Engine.RichText");
  registry.Register<Canvas, Behaviour>("Canvas", "Engine.Canvas");
  registry.Register<CanvasGroup, Component>("CanvasGroup", "Engine.CanvasGroup");
  registry.Register<Selectable, Behaviour>("Selectable", "Engine.Selectable");
  registry.Register<Button, Selectable>("Button", "Engine.Button");
  registry.Register<Toggle, Selectable>("Toggle", "Engine.Toggle");
  // Unlike the controls around it, this one hangs off Behaviour rather than Selectable.
  registry.Register<ToggleGroup, Behaviour>("ToggleGroup", "Engine.ToggleGroup");
  registry.Register<Slider, Selectable>("Slider", "Engine.Slider");
  registry.Register<InputField, Selectable>("InputField", "Engine.InputField");
  registry.Register<Dropdown, Selectable>("Dropdown", "Engine.Dropdown");
  registry.Register<Animator, Behaviour>("Animator", "Engine.Animator");
  registry.Register<AudioSource, Behaviour>("AudioSource", "Engine.AudioSource");
  registry.Register<Light, Behaviour>("Light", "Engine.Light");
}

}  // namespace Platform::Engine
