/*
 * Describes the engine's render and UI classes to Lua, one binder function per class, and hands
 * those functions to a type registry. A binder function creates a ClassBinder under the
 * script-side name, chains members onto it and returns it by value, so the functions share no
 * state and can run more than once. Inheritance is expressed by calling the base class's binder
 * function and passing the result to Base, which lets a member added to Renderer, Graphic or
 * Selectable reach the kinds built on it. Enums cross to scripts as int32 values, with companion
 * tables of named constants. Control events are handed out through EngineEventOf, and their own
 * types are bound by the EngineUiEventBinder template at registration.
 */
#include "platform/lua/engine_render_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/clipboard.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/text.h"
#include "platform/engine/render/vector4.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

using Engine::Color;
using Engine::Vector4;

// Scripts build colours with New, which has forms for four, three and no arguments. The argument
// names in braces are what the script side is told, so the C++ parameter b2 is still "b" there; it
// is b2 only because b already names the binder.
ClassBinder<Color> RenderColorBinder() {
  ClassBinder<Color> b("Color");
  b.Static("New",
           [](float r, float g, float b2, float a) {
             return Color{r, g, b2, a};
           },
           {"r", "g", "b", "a"})
      .Static("New",
              [](float r, float g, float b2) {
                // Leaving out alpha means fully 1, not 0: New(0.2, 0.4, 0.6) gives {0.2, 0.4, 0.6,
                // 1}.
                return Color{r, g, b2, 1};
              },
              {"r", "g", "b"})
      .Static("New", [] { return Color{}; })
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .Method("Equals", [](const Color& self, const Color& other) { return self == other; },
              {"other"});
  return b;
}

// Follows the pattern of Color, but without a three-number form: a script gives all four
// components or none. The fields are bound as member pointers, so scripts read and write them
// directly on the value with no setter in between.
ClassBinder<Vector4> RenderVector4Binder() {
  ClassBinder<Vector4> b("Vector4");
  b.Static("New",
           [](float x, float y, float z, float w) {
             return Vector4{x, y, z, w};
           },
           {"x", "y", "z", "w"})
      .Static("New", [] { return Vector4{}; })
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w)
      .Method("Equals", [](const Vector4& self, const Vector4& other) { return self == other; },
              {"other"});
  return b;
}

// Offers no New: through this binder a script gets a shader by name with Find. Both properties
// have a getter alone, so a shader is read-only to scripts.
ClassBinder<Engine::Shader> RenderShaderBinder() {
  using Engine::Shader;
  ClassBinder<Shader> b("Shader");
  // The name getter is a lambda with a deduced return type, which drops any reference and so hands
  // the binder a string of its own, whatever GetName returns. The same holds for the other name
  // and text getters written this way.
  b.Static("Find", [](const std::string& name) { return Shader::Find(name); }, {"name"})
      .Property("name", [](const Shader& s) { return s.GetName(); })
      .Property("renderQueue", &Shader::GetRenderQueue);
  return b;
}

// ShaderRef points to a const Shader, so a material can swap its shader but nothing bound here can
// modify the shader through it. The typed setters and getters take the property's name first, and
// each pair goes to the engine method of the same type; no conversion between kinds is made here.
ClassBinder<Engine::Material> RenderMaterialBinder() {
  using Engine::Material;
  using Engine::Shader;
  using ShaderRef = std::shared_ptr<const Shader>;
  ClassBinder<Material> b("Material");
  // Two of the three New forms take a single argument, so the count cannot tell them apart: a
  // shader starts a new material, while a material is copied. Keep their parameter types distinct
  // when adding a form.
  b.Static("New", [](const ShaderRef& shader) { return std::make_shared<Material>(shader); },
           {"shader"})
      .Static("New",
              [](const std::shared_ptr<Material>& original) {
                // The copy below dereferences the pointer, which would be undefined behaviour on
                // null. The exception turns a nil source into an error that names the parameter as
                // scripts know it, "source", not the C++ name.
                if (original == nullptr) throw CommonLang::ArgumentNullException("source");
                // Dereferencing picks Material's copy constructor, so the script receives a
                // separate object and not a second reference to the original.
                return std::make_shared<Material>(*original);
              },
              {"source"})
      .Static("New",
              [](const ShaderRef& shader, std::string name) {
                // The name arrives by value and is moved on, which spares a copy. The string
                // setters in these binders do the same.
                return std::make_shared<Material>(shader, std::move(name));
              },
              {"shader", "name"})
      .Property(
          "name", [](const Material& m) { return m.GetName(); },
          [](Material& m, std::string name) { m.SetName(std::move(name)); })
      .Property(
          "shader", [](const Material& m) { return m.GetShader(); },
          [](Material& m, ShaderRef shader) { m.SetShader(std::move(shader)); })
      .Property("renderQueue", &Material::GetRenderQueue, &Material::SetRenderQueue)
      .Method("HasProperty",
              [](const Material& m, const std::string& name) { return m.HasProperty(name); },
              {"name"})
      .Method("SetInt", [](Material& m, const std::string& name, int32_t v) { m.SetInt(name, v); },
              {"name", "value"})
      .Method("GetInt", [](const Material& m, const std::string& name) { return m.GetInt(name); },
              {"name"})
      .Method("SetFloat",
              [](Material& m, const std::string& name, float v) { m.SetFloat(name, v); },
              {"name", "value"})
      .Method("GetFloat",
              [](const Material& m, const std::string& name) { return m.GetFloat(name); }, {"name"})
      .Method("SetColor",
              [](Material& m, const std::string& name, const Color& v) { m.SetColor(name, v); },
              {"name", "value"})
      .Method("GetColor",
              [](const Material& m, const std::string& name) { return m.GetColor(name); }, {"name"})
      .Method("SetVector",
              [](Material& m, const std::string& name, const Vector4& v) { m.SetVector(name, v); },
              {"name", "value"})
      .Method("GetVector",
              [](const Material& m, const std::string& name) { return m.GetVector(name); },
              {"name"});
  return b;
}

// The shared and the plain material properties go to different engine calls and must stay apart.
// The getter of sharedMaterials takes a const renderer, while that of materials needs a mutable
// one, so a read of materials may change the renderer it is made on.
ClassBinder<Engine::Renderer> RenderRendererBinder() {
  using Engine::MaterialList;
  using Engine::Renderer;
  ClassBinder<Renderer> b("Renderer");
  // Builds on the component binder, not the behaviour one, and therefore binds "enabled" itself.
  b.Base(EngineComponentBinder())
      .Property("enabled", &Renderer::IsEnabled, &Renderer::SetEnabled)
      .Property("sharedMaterial", &Renderer::GetSharedMaterial, &Renderer::SetSharedMaterial)
      .Property("material", &Renderer::GetMaterial, &Renderer::SetMaterial)
      .Property(
          "sharedMaterials", [](const Renderer& r) { return r.GetSharedMaterials(); },
          [](Renderer& r, MaterialList list) { r.SetSharedMaterials(std::move(list)); })
      .Property(
          "materials", [](Renderer& r) { return r.GetMaterials(); },
          [](Renderer& r, MaterialList list) { r.SetMaterials(std::move(list)); })
      .Property("sortingOrder", &Renderer::GetSortingOrder, &Renderer::SetSortingOrder)
      .Property(
          "sortingLayerName", [](const Renderer& r) { return r.GetSortingLayerName(); },
          [](Renderer& r, std::string name) { r.SetSortingLayerName(std::move(name)); });
  return b;
}

// Third step of a chain: component, then Renderer, then SpriteRenderer. The sprite is given and
// returned as a string, not as an object.
ClassBinder<Engine::SpriteRenderer> RenderSpriteRendererBinder() {
  using Engine::SpriteRenderer;
  ClassBinder<SpriteRenderer> b("SpriteRenderer");
  b.Base(RenderRendererBinder())
      .Property(
          "sprite", [](const SpriteRenderer& r) { return r.GetSprite(); },
          [](SpriteRenderer& r, std::string sprite) { r.SetSprite(std::move(sprite)); })
      .Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
      .Property("flipX", &SpriteRenderer::GetFlipX, &SpriteRenderer::SetFlipX)
      .Property("flipY", &SpriteRenderer::GetFlipY, &SpriteRenderer::SetFlipY);
  return b;
}

// For renderer kinds that add no members of their own. They still need a binder each, because the
// binder is tied to the C++ type R and to a script name; a kind that gains its own members should
// get a function of its own, as SpriteRenderer has.
template <class R>
ClassBinder<R> RenderPlainRendererBinder(std::string name) {
  ClassBinder<R> b(std::move(name));
  b.Base(RenderRendererBinder());
  return b;
}

// Base for Image and Text. The properties materialForRendering, defaultMaterial and canvas have no
// setter; a script changes what is drawn through "material" and can ask for a refresh with
// SetMaterialDirty.
ClassBinder<Engine::Graphic> RenderGraphicBinder() {
  using Engine::Graphic;
  ClassBinder<Graphic> b("Graphic");
  b.Base(EngineBehaviourBinder())
      .Property("color", &Graphic::GetColor, &Graphic::SetColor)
      .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial)
      .Property("materialForRendering", &Graphic::GetMaterialForRendering)
      .Property("defaultMaterial", &Graphic::GetDefaultMaterial)
      .Property("raycastTarget", &Graphic::GetRaycastTarget, &Graphic::SetRaycastTarget)
      .Property("canvas", &Graphic::GetCanvas)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty);
  return b;
}

// The image type crosses as a plain integer in both directions, so the setter has to check what a
// script passes before turning it into the enum.
ClassBinder<Engine::Image> RenderImageBinder() {
  using Engine::Image;
  ClassBinder<Image> b("Image");
  b.Base(RenderGraphicBinder())
      .Property(
          "sprite", [](const Image& i) { return i.GetSprite(); },
          [](Image& i, std::string sprite) { i.SetSprite(std::move(sprite)); })
      .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount)
      .Property(
          "type", [](const Image& i) { return static_cast<int32_t>(i.GetType()); },
          [](Image& i, int32_t type) {
            // static_cast does no range check of its own. 0 and 3 pass, -1 and 4 throw before the
            // image is touched. The bounds are literals, so a new enumerator in Image::Type needs
            // this line and its message changed too.
            if (type < 0 || type > 3)
              throw CommonLang::ArgumentOutOfRangeException("type", "An image type is 0 to 3.");
            // Reached only with 0 to 3.
            i.SetType(static_cast<Image::Type>(type));
          });
  return b;
}

// Alignment is read as an integer and written through SetAlignmentValue, which receives the
// script's value as it is; no range check is made in this function, unlike Image's type. The
// preferred sizes have only getters.
ClassBinder<Engine::Text> RenderTextBinder() {
  using Engine::Text;
  ClassBinder<Text> b("Text");
  b.Base(RenderGraphicBinder())
      .Property(
          "text", [](const Text& t) { return t.GetText(); },
          [](Text& t, std::string text) { t.SetText(std::move(text)); })
      .Property("fontSize", &Text::GetFontSize, &Text::SetFontSize)
      .Property(
          "alignment", [](const Text& t) { return static_cast<int32_t>(t.GetAlignment()); },
          &Text::SetAlignmentValue)
      .Property("lineSpacing", &Text::GetLineSpacing, &Text::SetLineSpacing)
      .Property("preferredWidth", &Text::GetPreferredWidth)
      .Property("preferredHeight", &Text::GetPreferredHeight);
  return b;
}

// Empty tag type: ClassBinder needs a C++ type to bind, and this table holds only constants, so
// there is never an instance with data.
struct RenderTextAnchorNames {};

// Publishes the anchor names as integers, the same form in which Text's alignment getter returns
// its value, so a script can compare text.alignment with TextAnchor.MiddleCenter or assign it.
ClassBinder<RenderTextAnchorNames> RenderTextAnchorBinder() {
  using Engine::TextAnchor;
  ClassBinder<RenderTextAnchorNames> b("TextAnchor");
  const std::pair<const char*, TextAnchor> names[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight},
  };
  // The numbers come from the enum itself, so reordering TextAnchor changes them here without an
  // edit. A new enumerator, though, stays unknown to scripts until it gets a row in the table
  // above.
  for (const auto& [name, value] : names) b.Constant(name, static_cast<int32_t>(value));
  return b;
}

// The root canvas getter returns the address of a reference, so it yields a pointer to an existing
// canvas, not a copy of one. The world camera is passed as a Handle to a general Component, since
// no camera type is named here.
ClassBinder<Engine::Canvas> RenderCanvasBinder() {
  using Engine::Canvas;
  using Engine::Component;
  using Engine::Handle;
  ClassBinder<Canvas> b("Canvas");
  b.Base(EngineBehaviourBinder())
      .Property(
          "renderMode", [](const Canvas& c) { return static_cast<int32_t>(c.GetRenderMode()); },
          [](Canvas& c, int32_t mode) {
            // Same guard as for the image type: 0, 1 and 2 pass, -1 and 3 throw, and the canvas
            // keeps its mode on a throw. The upper bound has to grow along with
            // Canvas::RenderMode.
            if (mode < 0 || mode > 2)
              throw CommonLang::ArgumentOutOfRangeException("renderMode",
                                                            "A render mode is 0 to 2.");
            // The cast is sound only because of the check above it.
            c.SetRenderMode(static_cast<Canvas::RenderMode>(mode));
          })
      .Property("overrideSorting", &Canvas::GetOverrideSorting, &Canvas::SetOverrideSorting)
      .Property("sortingOrder", &Canvas::GetSortingOrder, &Canvas::SetSortingOrder)
      .Property(
          "sortingLayerName", [](const Canvas& c) { return c.GetSortingLayerName(); },
          [](Canvas& c, std::string name) { c.SetSortingLayerName(std::move(name)); })
      .Property("scaleFactor", &Canvas::GetScaleFactor, &Canvas::SetScaleFactor)
      .Property(
          "worldCamera", [](const Canvas& c) { return c.GetWorldCamera(); },
          [](Canvas& c, Handle<Component> camera) { c.SetWorldCamera(std::move(camera)); })
      .Property("isRootCanvas", &Canvas::IsRootCanvas)
      .Property("rootCanvas", [](Canvas& c) { return &c.GetRootCanvas(); });
  return b;
}

// Tag type for a table of constants, as with the text anchors.
struct RenderModeNames {};

// Gives scripts names for the integers that Canvas's renderMode property takes and returns. An
// enumerator added to the engine's enum needs a constant here and a wider range check in the
// canvas binder.
ClassBinder<RenderModeNames> RenderModeBinder() {
  using Engine::Canvas;
  ClassBinder<RenderModeNames> b("RenderMode");
  b.Constant("ScreenSpaceOverlay", static_cast<int32_t>(Canvas::RenderMode::ScreenSpaceOverlay))
      .Constant("ScreenSpaceCamera", static_cast<int32_t>(Canvas::RenderMode::ScreenSpaceCamera))
      .Constant("WorldSpace", static_cast<int32_t>(Canvas::RenderMode::WorldSpace));
  return b;
}

// Builds on the component binder, so unlike Graphic, Canvas and Selectable it does not take in the
// members of a behaviour.
ClassBinder<Engine::CanvasGroup> RenderCanvasGroupBinder() {
  using Engine::CanvasGroup;
  ClassBinder<CanvasGroup> b("CanvasGroup");
  b.Base(EngineComponentBinder())
      .Property("alpha", &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha)
      .Property("interactable", &CanvasGroup::GetInteractable, &CanvasGroup::SetInteractable)
      .Property("blocksRaycasts", &CanvasGroup::GetBlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
      .Property("ignoreParentGroups", &CanvasGroup::GetIgnoreParentGroups,
                &CanvasGroup::SetIgnoreParentGroups);
  return b;
}

// Base for Button, Toggle and InputField. The property "interactable" is a value the script can
// set, while IsInteractable is a separate engine call with no setter; bind both, as one need not
// stand for the other.
ClassBinder<Engine::Selectable> RenderSelectableBinder() {
  using Engine::Selectable;
  ClassBinder<Selectable> b("Selectable");
  b.Base(EngineBehaviourBinder())
      .Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable)
      .Method("IsInteractable", &Selectable::IsInteractable);
  return b;
}

// The click event is a property without a setter: a script adds listeners to it but cannot replace
// it.
ClassBinder<Engine::Button> RenderButtonBinder() {
  using Engine::Button;
  using Engine::ButtonClickedEvent;
  ClassBinder<Button> b("Button");
  b.Base(RenderSelectableBinder()).Property("onClick", [](Button& button) {
    // Builds a shared_ptr that points at the event but shares ownership of the button, so a script
    // holding only onClick keeps the whole button alive. Two reads give two pointers to the same
    // event. The button must itself be owned by a shared_ptr, or shared_from_this throws.
    return EngineEventOf(button, button.OnClick());
  });
  return b;
}

// Scripts have two ways to set the state: isOn goes through SetIsOn, and SetIsOnWithoutNotify is
// the engine's quiet variant. Keep them on their separate calls, since a script that sets the
// toggle from inside an onValueChanged listener relies on the difference.
ClassBinder<Engine::Toggle> RenderToggleBinder() {
  using Engine::Toggle;
  using Engine::ToggleEvent;
  ClassBinder<Toggle> b("Toggle");
  b.Base(RenderSelectableBinder())
      .Property("isOn", &Toggle::GetIsOn, &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, {"value"})
      .Property("onValueChanged", [](Toggle& toggle) { return EngineEventOf(toggle, toggle.OnValueChanged()); });
  return b;
}

// Both events go through EngineEventOf, so keeping either one keeps the input field alive.
ClassBinder<Engine::InputField> RenderInputFieldBinder() {
  using Engine::InputField;
  using Engine::InputFieldEvent;
  ClassBinder<InputField> b("InputField");
  // MoveTextEnd accepts the shift flag so that script calls with one argument fit, but the flag is
  // dropped: true and false have the same effect.
  b.Base(RenderSelectableBinder())
      .Property("text", [](const InputField& i) { return i.GetText(); },
                [](InputField& i, std::string text) { i.SetText(std::move(text)); })
      .Property("isFocused", &InputField::IsFocused)
      .Property("caretPosition", &InputField::GetCaretPosition, &InputField::SetCaretPosition)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField)
      .Method("MoveTextEnd", [](InputField& i, bool) { i.MoveTextEnd(); }, {"shift"})
      .Property("onValueChanged", [](InputField& i) { return EngineEventOf(i, i.OnValueChanged()); })
      .Property("onEndEdit", [](InputField& i) { return EngineEventOf(i, i.OnEndEdit()); });
  return b;
}

// The three Play forms end in the same one-argument engine call. Play("Run"), Play("Run", 0) and
// Play("Run", 0, 0.5) are therefore equal; the longer forms exist so that scripts passing a layer
// or a start time find a match.
ClassBinder<Engine::Animator> RenderAnimatorBinder() {
  using Engine::Animator;
  ClassBinder<Animator> b("Animator");
  b.Base(EngineBehaviourBinder())
      .Method("Play", [](Animator& a, const std::string& state) { a.Play(state); }, {"stateName"})
      // Layer and start time do not change what is recorded.
      .Method("Play", [](Animator& a, const std::string& state, int32_t) { a.Play(state); },
              {"stateName", "layer"})
      .Method("Play", [](Animator& a, const std::string& state, int32_t, float) { a.Play(state); },
              {"stateName", "layer", "normalizedTime"})
      .Property("speed", &Animator::GetSpeed, &Animator::SetSpeed);
  return b;
}

// Created through a bound constructor with three integers, not a static New lambda. Size and depth
// have getters only, so a script that wants another size makes another texture. The numbers go to
// the engine constructor without a check here.
ClassBinder<Engine::RenderTexture> RenderTextureBinder() {
  using Engine::RenderTexture;
  ClassBinder<RenderTexture> b("RenderTexture");
  b.Constructor<int32_t, int32_t, int32_t>({"width", "height", "depth"})
      .Property("width", &RenderTexture::GetWidth)
      .Property("height", &RenderTexture::GetHeight)
      .Property("depth", &RenderTexture::GetDepth)
      .Method("IsCreated", &RenderTexture::IsCreated)
      .Method("Create", &RenderTexture::Create)
      .Method("Release", &RenderTexture::Release);
  return b;
}

// Tag type that gives the static-only clipboard table something to bind.
struct RenderClipboardFacade {};

// The text is a static property, so scripts read and assign Clipboard.text on the table itself,
// without an object. Each access calls the engine's clipboard at that moment; nothing is cached
// here.
ClassBinder<RenderClipboardFacade> RenderClipboardBinder() {
  using Engine::Clipboard;
  ClassBinder<RenderClipboardFacade> b("Clipboard");
  b.StaticProperty(
      "text", [] { return Clipboard::GetText(); },
      [](std::string text) { Clipboard::SetText(std::move(text)); });
  return b;
}

}  // namespace

// The binder functions above have internal linkage, so these three forwarders are how other source
// files reach the base binders. Each call builds a new binder, which the caller may extend without
// affecting the one registered below.
ClassBinder<Engine::Renderer> EngineRendererBinder() { return RenderRendererBinder(); }
ClassBinder<Engine::Graphic> EngineGraphicBinder() { return RenderGraphicBinder(); }
ClassBinder<Engine::Selectable> EngineSelectableBinder() { return RenderSelectableBinder(); }

// Hands over functions, not finished binders. The first string is a description, the second the
// table a type is nested in, where an empty one makes it a global. In this list an owner comes
// before the type nested in it.
void RegisterEngineRenderLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: colour", "", &RenderColorBinder);
  registry.AddBinder("engine: 4D vector", "", &RenderVector4Binder);
  registry.AddBinder("engine: shader", "", &RenderShaderBinder);
  registry.AddBinder("engine: material", "", &RenderMaterialBinder);
  registry.AddBinder("engine: renderer", "", &RenderRendererBinder);
  registry.AddBinder("engine: sprite renderer", "", &RenderSpriteRendererBinder);
  // The template takes the script name as an argument, while the other entries are functions
  // without parameters, hence the lambda around it.
  registry.AddBinder("engine: mesh renderer", "", [] {
    return RenderPlainRendererBinder<Engine::MeshRenderer>("MeshRenderer");
  });
  registry.AddBinder("engine: particle system renderer", "", [] {
    return RenderPlainRendererBinder<Engine::ParticleSystemRenderer>("ParticleSystemRenderer");
  });
  registry.AddBinder("engine: graphic", "", &RenderGraphicBinder);
  registry.AddBinder("engine: image", "", &RenderImageBinder);
  registry.AddBinder("engine: text", "", &RenderTextBinder);
  registry.AddBinder("engine: text anchor", "", &RenderTextAnchorBinder);
  registry.AddBinder("engine: canvas", "", &RenderCanvasBinder);
  registry.AddBinder("engine: render mode", "", &RenderModeBinder);
  registry.AddBinder("engine: canvas group", "", &RenderCanvasGroupBinder);
  registry.AddBinder("engine: selectable", "", &RenderSelectableBinder);
  registry.AddBinder("engine: button", "", &RenderButtonBinder);
  // Nested, so scripts see Button.ButtonClickedEvent. The event carries no arguments, and so the
  // list of parameter names for Invoke is empty.
  registry.AddBinder("engine: button click event", "Button", [] {
    return EngineUiEventBinder<Engine::ButtonClickedEvent>("ButtonClickedEvent", {});
  });
  registry.AddBinder("engine: toggle", "", &RenderToggleBinder);
  // The name list has one entry for the one bool argument. The template arguments after the event
  // type and this list describe the same parameters and have to change together.
  registry.AddBinder("engine: toggle event", "Toggle", [] {
    return EngineUiEventBinder<Engine::ToggleEvent, bool>("ToggleEvent", {"arg0"});
  });
  registry.AddBinder("engine: input field", "", &RenderInputFieldBinder);
  // The listener receives the text by const reference, but the template decays the type, so script
  // functions and Invoke work with a std::string of their own.
  registry.AddBinder("engine: input field event", "InputField", [] {
    return EngineUiEventBinder<Engine::InputFieldEvent, const std::string&>("InputFieldEvent", {"arg0"});
  });
  registry.AddBinder("engine: animator", "", &RenderAnimatorBinder);
  registry.AddBinder("engine: render texture", "", &RenderTextureBinder);
  registry.AddBinder("engine: clipboard", "", &RenderClipboardBinder);
}

}  // namespace Platform::Lua
