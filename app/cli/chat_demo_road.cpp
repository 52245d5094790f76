#include "app/cli/chat_demo_road.h"

#include <map>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/server_records.h"
#include "app/cli/chat_scenario_server.h"
#include "base/lang/list.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/im_sdk_center.h"
#include "net/re_login_stand_in.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/player_base_info.pb.h"

namespace tolvane {

using CommonLang::Ref;
using CommonLang::Str;

bool StepRuntimeUntil(Platform::Engine::Runtime& runtime, const std::function<bool()>& done,
                      std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    runtime.Step(1.0f / 32);
    // The chat thread delivers on its own beat; give it a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string EnterGameAndChat(Platform::Engine::Runtime& runtime, const ChatDemoPlayer& who) {
  GameAccount::AccountID = who.account;
  GameAccount::PlayerID = who.player;
  GameAccount::gameToken = Str(who.token);
  DataMain::userID = who.player;
  const ReLoginStandIn account({"127.0.0.1", who.port, 3, who.account, who.player, who.token});
  int32_t entered = -1;
  account.ReLoginGameServer([&](int32_t code, ReLoginStandIn::Reply) { entered = code; });
  if (!StepRuntimeUntil(runtime, [&] { return entered != -1; }) || entered != 0) return "the game entry";
  bool chat = false;
  IMSDKCenter::Instance().SetAppKey(Str(who.appKey));
  IMSDKCenter::Instance().LoginServer(who.player, Str("{}"), [&chat] { chat = true; });
  if (!StepRuntimeUntil(runtime, [&] { return chat; })) return "the chat login";
  return {};
}

void ReadyChatClientData(const ChatScenarioServer& scenario, const std::string& host, int32_t port,
                         bool idsForMissingTexts) {
  const nlohmann::json profile = scenario.Scenario().at("player").value("profile", nlohmann::json::object());
  auto info = std::make_shared<gamepb::PersonalBaseInfo>();
  info->set_userid(scenario.GameUserId());
  info->set_nickname(profile.value("UserName", std::string()));
  info->set_serverid(profile.value("ServerID", int64_t{0}));
  info->set_unionid(profile.value("UnionID", int64_t{0}));
  info->set_unionname(profile.value("UnionName", std::string()));
  info->set_unionnick(profile.value("UnionNick", std::string()));
  info->set_battlepower(static_cast<int32_t>(profile.value("UserPower", int64_t{0})));
  DataMain::lastUserInfo = info;
  DataMain::userInfo = info;
  DataMain::userID = scenario.GameUserId();
  auto address = std::make_shared<DataCenter::ClientServerAddress>();
  address->imAddress.ip = host;
  address->imAddress.port = port;
  address->gameAddress = address->imAddress;
  GameAccount::serverAddress = address;
  if (ConfigMain::constant == nullptr) ConfigMain::constant = std::make_shared<ConstantConfig>();
  ConfigMain::constant->GameImAppkey = Str(scenario.AppKey());
  auto types = CommonLang::New<CommonLang::List<Ref<IdNumStruct>>>();
  for (const char* word : {"system", "country", "union", "friend", "group"}) {
    auto type = std::make_shared<IdNumStruct>();
    type->Str = Str(word);
    types->Add(type);
  }
  ConfigMain::constant->ChannelDataType = types;
  // The language rows the channel names use, as the language table would give them.
  std::map<int32_t, std::string> texts;
  const nlohmann::json languages = scenario.Scenario().value("languages", nlohmann::json::object());
  for (const auto& [id, text] : languages.items()) texts[std::stoi(id)] = text.get<std::string>();
  ConfigToolsHooks::GetLanguageValue = [texts, idsForMissingTexts](int32_t id) {
    const auto at = texts.find(id);
    if (at != texts.end()) return Str(at->second);
    return idsForMissingTexts ? Str("#" + std::to_string(id)) : Str();
  };
}

}  // namespace tolvane
