/*
 * Describes the chat client and the chat window to Lua, so scripts can log in and open the window.
 * Both binders are handed over as function pointers and build their description when called.
 * Script callbacks arrive as std::function values and are moved on into the C++ call.
 */
#include "chat/ui/chat_window_lua_types.h"

#include <functional>
#include <utility>

#include "chat/client/game_im_chat.h"
#include "chat/ui/ui_chat.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<GameIMChat> ChatWindowClientBinder() {
  using C = GameIMChat;
  ClassBinder<C> b("GameIMChat");
  // Instance is a static property read through a getter, so scripts ask for the current client at
  // each access. IsLogin reads a field while LoginFailed calls a method, yet both look like plain
  // read-only properties to a script.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return C::Instance(); })
      .Property("IsLogin", [](const C& c) { return c.IsLogin; })
      .Property("LoginFailed", [](const C& c) { return c.LoginFailed(); })
      .Property("COUNTRY_SESSION_ID", [](const C& c) { return c.COUNTRY_SESSION_ID; })
      .Method("LoginIMServer", [](C& c, std::function<void()> callback) { c.LoginIMServer(std::move(callback)); },
              {"callback"});
  return b;
}

ClassBinder<UI_Chat> ChatWindowFormBinder() {
  using W = UI_Chat;
  ClassBinder<W> b("UI_Chat");
  b.Base(UIBaseClassBinder())
      .Method("ShowView", [](W& w, std::function<void()> callback) { w.ShowView(std::move(callback)); },
              {"callback"});
  return b;
}

}  // namespace

void RegisterChatWindowLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.IM.GameIMChat", &ChatWindowClientBinder);
  registry.AddBinder("Game.Chat.UI_Chat", &ChatWindowFormBinder);
}
