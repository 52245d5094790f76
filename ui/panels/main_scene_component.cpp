/*
 * Awake publishes the handle and requests the resource updater before Start makes the script
 * environment and gives the scene object to the chat port.
 */
#include "ui/panels/main_scene_component.h"

#include "frame/lua_env_manager.h"
#include "frame/ports/chat_port.h"
#include "game_utils/fun.h"
#include "resources/resource_updater.h"

Main::~Main() = default;

void Main::Awake() {
  instance = Platform::Engine::HandleOf(this);
  ResourceUpdater::Instance();
}

void Main::Start() {
  // The member has the same name as its class, so the type needs the leading colons here.
  LuaEnvManager = std::make_shared<::LuaEnvManager>();
  ChatPort::Get()->AddGameIMChat(GetSceneObject());
  Fun::OutputLog(1, "开始打开登录界面");
  Fun::OutputLog(1, "完成打开登录界面");
}
