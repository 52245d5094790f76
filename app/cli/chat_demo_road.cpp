/*
 * Sets up and drives the chat demos: a temp folder, the chat screens' templates and scene, the
 * client data the chat reads, and the steps through login. ChatScreensScope builds the UI in a
 * runtime and clears its global hooks when it is destroyed, so two scopes must not overlap.
 * ReadyChatClientData fills process-wide statics, among them the user id with which
 * EnterGameAndChat logs in to chat. StepRuntimeUntil is the wait that moves frames on until a
 * condition holds.
 */
#include "app/cli/chat_demo_road.h"

#include <fmt/format.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/server_records.h"
#include "app/cli/chat_scenario_server.h"
#include "app/start/login_road.h"
#include "base/lang/list.h"
#include "chat/ui/chat_ui_registration.h"
#include "chat/ui/chat_ui_templates.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/lang_text.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/im_sdk_center.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/scroller/scroller.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "resources/resource_manager.h"
#include "resources/ui_asset_loader_adapter.h"
#include "tolvane_paths.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/manager/ui_manager.h"
#include "ui/ui_lua_types.h"

namespace tolvane {

using CommonLang::Ref;
using CommonLang::Str;

// create_directory returns false for a folder that already exists, and the next attempt takes a
// new stamp and number, so tolvane-chat-5000-0 may be followed by tolvane-chat-5007-1. Other file
// system errors throw from create_directory at once.
RunFolder::RunFolder(const std::string& prefix) {
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    mPath = base / fmt::format("tolvane-{}-{}-{}", prefix, stamp, attempt);
    if (std::filesystem::create_directory(mPath)) return;
  }
  throw std::runtime_error(prefix + ": no temp folder could be made");
}

// The error_code overload keeps a failed removal from throwing out of the destructor; what cannot
// be deleted stays behind silently.
RunFolder::~RunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

std::string ChatScreensSceneText() {
  std::ifstream in(std::filesystem::path(TOLVANE_TESTDATA) / "chat/ui/ChatUiScene.json", std::ios::binary);
  if (!in) throw std::runtime_error("cannot read testdata/chat/ui/ChatUiScene.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Packs the composed template into a bundle at assetFolder/name.asset under res. The UI rows of
// the main forms name the same path without the extension, so the two must change together.
void ServeChatScreenTemplate(const std::filesystem::path& res, const std::string& assetFolder,
                             const std::string& name) {
  const std::filesystem::path templates = std::filesystem::path(TOLVANE_TESTDATA) / "chat" / "ui";
  const std::filesystem::path file = res / assetFolder / (name + ".asset");
  std::filesystem::create_directories(file.parent_path());
  const std::vector<uint8_t> bundle =
      Platform::Assets::BundleBuilder().AddTemplate(name, ComposeChatTemplate(templates, name)).Build();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
}

ChatScreensScope::ChatScreensScope(Platform::Engine::Runtime& runtime, const std::filesystem::path& res,
                                   std::string formKey, std::string formPath, const std::string& assetFolder,
                                   const std::vector<std::string>& names) {
  Platform::Engine::Screen::SetSize(1080, 1920);
  UIManager::TEST_Reset();
  ResourceManager::TEST_Reset();
  Platform::Engine::ComponentRegistry& registry = runtime.Registry();
  registry.RegisterOnce<LangText>();
  if (registry.Find("Scroller") == nullptr) Platform::Scroller::RegisterScrollerComponents(registry);
  RegisterUiComponents(registry);
  RegisterChatUiComponents(registry);
  // The game's main panel and its news lamp, which a chat form shows again
  // as it closes, when their templates are among the screens.
  std::vector<std::string> mainForms;
  for (const char* form : {UI_MainPanel::kFormName, UI_MainPanel::kHorseRaceLamp})
    if (std::find(names.begin(), names.end(), form) != names.end()) mainForms.emplace_back(form);
  // The hook is called after this constructor has returned, so it owns its strings. It fills rows
  // for the form key and the listed main forms and leaves other rows untouched. With assetFolder
  // "ui/chat", a main form named Lamp gets type 0 and path ui/chat/Lamp, while the form key gets
  // type 1 and formPath.
  ConfigTools::SetUIResourceParam = [formKey = std::move(formKey), formPath = std::move(formPath),
                                     mainForms = std::move(mainForms), assetFolder](
                                        Str uiName, Ref<UIResourceConfigParam> row) {
    const bool main = std::find(mainForms.begin(), mainForms.end(), uiName.view()) != mainForms.end();
    if (uiName.view() != formKey && !main) return;
    row->UIName = uiName;
    row->UIType = main ? 0 : 1;
    row->UIPath = Str(main ? assetFolder + "/" + uiName.str() : formPath);
    row->UIAnimationIn = -1;
    row->UIAnimationOut = -1;
  };
  // The templates, the local folder and the adapter are in place before the scene is built and the
  // UIManager added, so a form opened from then on can find its asset.
  for (const std::string& name : names) ServeChatScreenTemplate(res, assetFolder, name);
  ResourceManager::SetLocalFolder(res);
  InstallUIAssetLoaderAdapter();
  Platform::Engine::BuildObjects(runtime, Platform::Engine::ParseSceneDescription(ChatScreensSceneText()));
  mManager = runtime.FindObject("UIRoot")->AddComponent<UIManager>().Get();
}

ChatScreensScope::~ChatScreensScope() {
  ConfigTools::SetUIResourceParam = nullptr;
  UninstallUIAssetLoaderAdapter();
  UIManager::TEST_Reset();
  ResourceManager::TEST_Reset();
  Platform::Engine::Screen::Reset();
}

// The condition is tested before the clock, so one that already holds succeeds even with a zero
// bound. The bound is wall time, not game time: each turn advances the game by 1/32 s, about 31
// ms, but sleeps only 2 ms.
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

LoginRoadOptions ChatRoadOptions(NetTesting::LoopbackGameServer& game, int64_t player) {
  LoginRoadOptions options;
  options.server = 2;
  options.playerId = player;
  options.refusedDirectory = false;
  options.game = &game;
  return options;
}

// Returns the name of the step that failed, or an empty string when both went through. A standard
// exception from road.Enter is logged and turned into a step name, so the caller need not catch
// it.
std::string EnterGameAndChat(Platform::Engine::Runtime& runtime, LoginRoad& road, const std::string& appKey) {
  try {
    road.Enter();
  } catch (const std::exception& e) {
    Fun::LogErr(e.what());
    return "the game entry";
  }
  bool chat = false;
  IMSDKCenter::Instance().SetAppKey(Str(appKey));
  IMSDKCenter::Instance().LoginServer(DataMain::userID, Str("{}"), [&chat] { chat = true; });
  if (!StepRuntimeUntil(runtime, [&] { return chat; })) return "the chat login";
  return {};
}

void ReadyChatClientData(const ChatScenarioServer& scenario, const std::string& host, int32_t port,
                         bool idsForMissingTexts) {
  // A scenario without a player entry throws here, while a missing profile gives empty names and
  // zero ids.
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
  // The chat core is handed the game connection's address as its own.
  auto address = GameAccount::serverAddress != nullptr
                     ? std::make_shared<DataCenter::ClientServerAddress>(*GameAccount::serverAddress)
                     : std::make_shared<DataCenter::ClientServerAddress>();
  address->imAddress.ip = host;
  address->imAddress.port = port;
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
  // JSON keys are strings, so the ids go through stoi, which throws on a key that does not start
  // with a number.
  const nlohmann::json languages = scenario.Scenario().value("languages", nlohmann::json::object());
  for (const auto& [id, text] : languages.items()) texts[std::stoi(id)] = text.get<std::string>();
  // The hook outlives this function, so it holds its own copy of texts. For id 42 with no row it
  // gives #42 when idsForMissingTexts is set, and an empty text otherwise.
  ConfigToolsHooks::GetLanguageValue = [texts, idsForMissingTexts](int32_t id) {
    const auto at = texts.find(id);
    if (at != texts.end()) return Str(at->second);
    return idsForMissingTexts ? Str("#" + std::to_string(id)) : Str();
  };
}

}  // namespace tolvane
