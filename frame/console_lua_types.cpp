/*
 * Describes the console's two classes to the script layer. A builder function for each class
 * returns a binder that maps script names to C++ members, and RegisterConsoleLuaTypes hands both
 * builders to the type registry.
 */
#include "frame/console_lua_types.h"

#include <functional>
#include <string>

#include "frame/console_item.h"
#include "frame/console_main.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<ConsoleMain> ConsoleLuaConsoleMainBinder() {
  using C = ConsoleMain;
  ClassBinder<C> b("ConsoleMain");
  // Lambdas stand in where a member's own type differs from the plain value bound here: Enabled is
  // atomic and is loaded into a bool, while AddMessage and Entries take string views and get
  // strings. Writing Enabled from a script goes through SetEnable.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty(
          "Enabled", [] { return C::Enabled.load(); }, [](bool on) { C::SetEnable(on); })
      .StaticProperty("instance", [] { return C::Instance(); })
      .Static("SetEnable", &C::SetEnable, {"enable"})
      .Static("AddMessage",
              [](const std::string& tag, const std::string& value) { C::AddMessage(tag, value); },
              {"tag", "value"})
      .Static("Show", &C::Show)
      .Static("ShowTrace", &C::ShowTrace, {"text"})
      .Static("SendGMCommand", &C::SendGMCommand)
      .Static("ShowGmc", &C::ShowGmc)
      .Static("CompleteGmc", &C::CompleteGmc)
      .Static("CancelGmc", &C::CancelGmc)
      .Property("Log", &C::Log, &C::SetLog)
      .Property(
          "keep", [](const C& console) { return console.keep; },
          [](C& console, bool on) { console.keep = on; })
      .Property("curTag", &C::curTag)
      .Property("CanvasShown", &C::CanvasShown)
      .Method("Entries",
              [](const C& console, const std::string& tag) { return console.Entries(tag); },
              {"tag"})
      .Method("Export", &C::Export);
  return b;
}

ClassBinder<ConsoleItem> ConsoleLuaConsoleItemBinder() {
  ClassBinder<ConsoleItem> b("ConsoleItem");
  // Set has two script forms. The one with only a text passes an empty action, so ConsoleItem::Set
  // removes the old click actions and adds none.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("Set", &ConsoleItem::Set, {"text", "action"})
      .Method("Set", [](ConsoleItem& item, const std::string& text) { item.Set(text, {}); },
              {"text"});
  return b;
}

}  // namespace

void RegisterConsoleLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The builders are passed uncalled.
  registry.AddBinder("Game.ConsoleMain", &ConsoleLuaConsoleMainBinder);
  registry.AddBinder("Game.ConsoleItem", &ConsoleLuaConsoleItemBinder);
}
