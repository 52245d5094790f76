// The immediate-mode GUI that developer panels draw with (GUI, GUIContent,
// GUISkin, GUIStyle), over the engine stand-in's recording Gui.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/gui.h"
#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"

namespace Platform::Lua {

namespace {

using Engine::Gui;
using Engine::GuiContent;
using Engine::GuiSkin;
using Engine::GuiStyle;
using Engine::Rect;

// The three New forms differ in how many strings they take; whatever is left out stays empty.
// Contents are returned by value, while styles and skins are shared objects.
ClassBinder<GuiContent> GuiContentBinder() {
  ClassBinder<GuiContent> b("GUIContent");
  b.Static("New", [] { return GuiContent{}; })
      .Static("New", [](std::string text) { return GuiContent{std::move(text), {}}; }, {"text"})
      .Static("New", [](std::string text, std::string tooltip) { return GuiContent{std::move(text), std::move(tooltip)}; },
              {"text", "tooltip"})
      .Field("text", &GuiContent::text)
      .Field("tooltip", &GuiContent::tooltip);
  return b;
}

// New with another style makes a separate copy, so a script can start from skin.label and change
// the result without altering the skin. textColor is read by value: to change it, a script must
// assign a whole colour back.
ClassBinder<GuiStyle> GuiStyleBinder() {
  ClassBinder<GuiStyle> b("GUIStyle");
  b.Constructor<>()
      .Static("New", [](const std::shared_ptr<GuiStyle>& other) { return std::make_shared<GuiStyle>(*other); },
              {"other"})
      .Field("name", &GuiStyle::name)
      .Field("fontSize", &GuiStyle::fontSize)
      .Field("alignment", &GuiStyle::alignment)
      .Field("wordWrap", &GuiStyle::wordWrap)
      .Field("richText", &GuiStyle::richText)
      .Property("textColor", [](const GuiStyle& s) { return s.textColor; },
                [](GuiStyle& s, const Engine::Color& color) { s.textColor = color; });
  return b;
}

// A skin's styles are handed out as parts of the skin, so a script
// changing skin.label changes the skin.
template <GuiStyle GuiSkin::*kStyle>
auto GuiSkinStyle() {
  return [](GuiSkin& skin) {
    // The pointer refers to the style inside the skin but shares ownership of the skin, so a
    // script holding only the style keeps the whole skin alive. The skin must itself be owned by a
    // shared pointer.
    return std::shared_ptr<GuiStyle>(skin.shared_from_this(), &(skin.*kStyle));
  };
}

// The styles have no setters: a script changes the fields of skin.button but cannot put another
// style object in its place.
ClassBinder<GuiSkin> GuiSkinBinder() {
  ClassBinder<GuiSkin> b("GUISkin");
  b.Constructor<>()
      .Property("label", GuiSkinStyle<&GuiSkin::label>())
      .Property("button", GuiSkinStyle<&GuiSkin::button>())
      .Property("box", GuiSkinStyle<&GuiSkin::box>())
      .Property("textField", GuiSkinStyle<&GuiSkin::textField>());
  return b;
}

// An empty type for the binder to work with; the GUI class has only static members and no
// instances.
struct GuiFacade {};

// Overloads that take a string wrap it in a content with an empty tooltip, so both forms end in
// the same Gui call. TextField does not change the string it is given: the edited text comes back
// as the result, and a script must store it and pass it in on the next draw. Colour, depth and
// skin belong to Gui as a whole, so a script that changes one for its own panel should put the old
// value back.
ClassBinder<GuiFacade> GuiBinder() {
  ClassBinder<GuiFacade> b("GUI");
  b.Static("Label", [](const Rect& r, std::string text) { Gui::Label(r, {std::move(text), {}}); }, {"position", "text"})
      .Static("Label", [](const Rect& r, const GuiContent& content) { Gui::Label(r, content); }, {"position", "content"})
      .Static("Label",
              [](const Rect& r, std::string text, const GuiStyle& style) { Gui::Label(r, {std::move(text), {}}, style); },
              {"position", "text", "style"})
      .Static("Button", [](const Rect& r, std::string text) { return Gui::Button(r, {std::move(text), {}}); },
              {"position", "text"})
      .Static("Button", [](const Rect& r, const GuiContent& content) { return Gui::Button(r, content); },
              {"position", "content"})
      .Static("Button",
              [](const Rect& r, std::string text, const GuiStyle& style) {
                return Gui::Button(r, {std::move(text), {}}, style);
              },
              {"position", "text", "style"})
      .Static("Box", [](const Rect& r, std::string text) { Gui::Box(r, {std::move(text), {}}); }, {"position", "text"})
      .Static("TextField", [](const Rect& r, const std::string& text) { return Gui::TextField(r, text); },
              {"position", "text"})
      .StaticProperty("color", [] { return Gui::GetColor(); }, [](const Engine::Color& c) { Gui::SetColor(c); })
      .StaticProperty("depth", &Gui::GetDepth, &Gui::SetDepth)
      .StaticProperty("skin", [] { return Gui::GetSkin(); }, [](std::shared_ptr<GuiSkin> skin) { Gui::SetSkin(std::move(skin)); });
  return b;
}

}  // namespace

// All four are registered as classes that stand alone, with no owning class named.
void RegisterEngineGuiLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: GUI", "", &GuiBinder);
  registry.AddBinder("engine: GUI content", "", &GuiContentBinder);
  registry.AddBinder("engine: GUI skin", "", &GuiSkinBinder);
  registry.AddBinder("engine: GUI style", "", &GuiStyleBinder);
}

}  // namespace Platform::Lua
