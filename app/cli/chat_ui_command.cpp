/*
 * Walks the chat window through a fixed series of steps against a server in the same process and
 * prints what it shows after each. The run object steps the engine, collects the events raised in
 * between and turns the live widgets into text lines and a JSON step. Event handlers only record
 * names; the next report takes those not yet printed. Order matters: engine, screens, login road,
 * chat data, chat login and window each build on the one before, so a failed login or an unopened
 * window ends the run early, while later failures are counted and the run goes on.
 */
#include "app/cli/chat_ui_command.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/server_records.h"
#include "app/cli/chat_demo_road.h"
#include "app/cli/chat_scenario_server.h"
#include "app/cli/picture_folder.h"
#include "app/cli/home_demo.h"
#include "app/cli/serve_command.h"
#include "app/start/login_road.h"
#include "app/start/scene_tree.h"
#include "chat/client/chat_channels.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "chat/ui/chat_child_path.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/item_chat_msg.h"
#include "chat/ui/panel_chat_message.h"
#include "chat/ui/ui_chat.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/game_event_manager.h"
#include "game_utils/c_vector.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/snapshot/widget_snapshot.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/impb/chat.pb.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace fs = std::filesystem;
using CommonLang::Ref;
using CommonLang::Str;

// Engine time per step, 31.25 ms. A frame sleeps only 2 ms of real time, so engine time can run
// well ahead of the wall clock, which the two limits below are measured on.
constexpr float kChatUiFrame = 1.0f / 32;
constexpr auto kChatUiBound = std::chrono::seconds(10);
constexpr auto kChatUiQuiet = std::chrono::milliseconds(300);
// Shared by the registrations and the cleanup; handlers registered under another tag would outlive
// the run.
constexpr const char* kChatUiTag = "ChatUiCommand";

// A null Str reads as empty, so callers can pass optional chat fields without a check of their
// own.
std::string ChatUiText(const Str& s) { return s.IsNull() ? std::string() : s.str(); }

// The profile, server address, config rows and language texts the game
// holds once entered, from the scenario, with the window's own rows; ids
// without a text read as "#<id>", so the output names what a language
// table would fill.
void ChatUiReadyData(const ChatScenarioServer& scenario, const std::string& host, int32_t port) {
  // ConfigMain::constant is written through right after this call, so it has to be set by then.
  ReadyChatClientData(scenario, host, port, true);
  ConfigMain::constant->ChatMainSlideDistance = 50;
  ConfigMain::constant->ChatMainSlideTime = 250;
  ConfigMain::constant->MessageMaxCharacters = 200;
  // The rows' heights, as the game's chat script measures them: the text
  // on the panel's measuring label, under the sender's name.
  Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = [](const Ref<Message>& message, Panel_ChatMessage* panel) {
    // Without a panel, label or message the text counts as 40 high, which gives the smallest text
    // row of 150. A text measured at 90 gives 90 + 110 = 200.
    float text = 40;
    // Must agree with the 1000 by 100 that the row layout below passes for a system line.
    if (message != nullptr && message->messageType == Message::TYPE_SYSTEM) return CommonLang::New<CVector2>(1000.0f, 100.0f);
    if (LangText* probe = panel != nullptr ? panel->TempInputText() : nullptr; probe != nullptr && message != nullptr) {
      // Measuring overwrites the label's text and leaves the last measured message in it.
      probe->SetText(ChatUiText(message->sessionContent()));
      text = std::max(text, probe->GetPreferredHeight());
    }
    return CommonLang::New<CVector2>(1000.0f, std::max(150.0f, text + 110));
  };
  // And lays a row out by its kind: a system line or a text bubble.
  Item_ChatMsg::HandlerViewMessage = [](const Ref<Message>& message, Item_ChatMsg* item) {
    if (message == nullptr || item == nullptr) return;
    // The same test as in the height handler; a kind handled in only one of the two would get a
    // row whose height does not fit its layout.
    if (message->messageType == Message::TYPE_SYSTEM)
      item->RefreshSystemMsg(message, 1000, 100);
    else
      item->RefreshTextMsg(message, 755, 93);
  };
}

// Holds the event log of one run. mEvents only grows and mTaken marks how much of it has been
// reported, so each event appears under one step. The runtime, options and output are kept by
// reference and must outlive it.
class ChatUiRun {
 public:
  ChatUiRun(Engine::Runtime& runtime, const ChatUiOptions& options, CommandOutput& out)
      : mRuntime(runtime), mOptions(options), mOut(out) {
    mOut.Json()["steps"] = nlohmann::json::array();
  }

  // Tests the condition before the first frame, so one that already holds costs no frame. The
  // deadline is checked only between frames: a slow frame can overrun it, and a condition met
  // during that frame still counts as met.
  bool StepUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kChatUiBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  // Frames until no chat event is queued and nothing new was raised for a
  // while.
  bool Settle() {
    // Success takes at least 300 ms without news. Events that keep coming every 200 ms restart the
    // wait each time, and the call gives up with false after 10 seconds.
    const auto end = std::chrono::steady_clock::now() + kChatUiBound;
    auto quietSince = std::chrono::steady_clock::now();
    // The log never shrinks during the wait, so comparing its size is enough to notice a new
    // event.
    size_t mark = mEvents.size();
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      const auto now = std::chrono::steady_clock::now();
      // The queue is looked at as well because only the registered event keys reach the log; other
      // queued chat events must also drain before the window is read.
      if (mEvents.size() != mark || IMEventManager::GetInstance().QueuedCount() != 0) {
        mark = mEvents.size();
        quietSince = now;
      } else if (now - quietSince >= kChatUiQuiet) {
        return true;
      }
    }
    return false;
  }
  void Record(const std::string& event) { mEvents.push_back(event); }

  // Prints the window's state after the step `name`.
  void Report(const std::string& name, bool ok, UI_Chat* window, Engine::SceneObject* form) {
    // Callers settle while working out the ok argument, so events raised during that wait belong
    // to this step. With 5 events logged and 3 already taken, the last 2 are copied and the mark
    // moves to 5.
    const std::vector<std::string> events(mEvents.begin() + static_cast<std::ptrdiff_t>(mTaken), mEvents.end());
    mTaken = mEvents.size();
    // Both inner pairs start with a string, so the JSON library builds an object here and not an
    // array of arrays.
    nlohmann::json step{{"step", name}, {"events", events}};
    mOut.Line(fmt::format("-- {}{}", name, ok ? "" : " FAILED"));
    // Runs of one event print once with their count.
    for (size_t i = 0; i < events.size();) {
      // For events A A B A this prints "A x2", "B" and "A": only neighbours are folded, so the
      // order stays readable. The JSON step keeps the unfolded list.
      size_t j = i;
      while (j < events.size() && events[j] == events[i]) ++j;
      mOut.Line(j - i > 1 ? fmt::format("   event {} x{}", events[i], j - i) : "   event " + events[i]);
      i = j;
    }
    if (!ok) {
      ++failures;
      // A later failing step overwrites this name, while the output keeps the first reason it is
      // given, so the two can speak of different steps.
      mOut.Json()["failed"] = name;
      mOut.Fail("the step did not show what it should, " + name);
    }
    // Steps before the window opens and after it closes pass null and report their events only.
    if (window != nullptr && form != nullptr) {
      static constexpr const char* kTabNames[] = {"World", "Union", "KVK", "Private", "Friend"};
      const UI_Chat::Tab tab = window->CurrentTab();
      // The tab's number indexes the name table, so the names must follow the order of the
      // enumerators, and None has to be sorted out first because it has no entry.
      const std::string tabName = tab == UI_Chat::Tab::None ? "none" : kTabNames[static_cast<int>(tab)];
      ChatChannels* channels = GameIMChat::Instance() != nullptr ? GameIMChat::Instance()->IMChatChannels.get() : nullptr;
      const std::string opened = channels != nullptr ? ChatUiText(channels->openedChannel->channelId) : "";
      std::vector<std::string> panels;
      for (const char* panel : {"Channel", "Message", "Friend"})
        if (Shown(*form, std::string("Container/Panel/") + panel)) panels.push_back(panel);
      const std::string name = TextAt(*form, "Container/Panel/Top/ChannelNameText");
      // TextAt also reads hidden labels, so visibility is checked first; otherwise a placeholder
      // nobody sees would be reported.
      const std::string placeholder =
          Shown(*form, "Container/Panel/Message/NullText") ? TextAt(*form, "Container/Panel/Message/NullText") : "";
      nlohmann::json messages = nlohmann::json::array();
      if (Panel_ChatMessage* panel = window->ChatMessagePanel(); panel != nullptr && panel->msgList != nullptr)
        for (const auto& m : *panel->msgList)
          messages.push_back(m->messageType == Message::TYPE_SYSTEM ? "[system]" : ChatUiText(m->sessionContent()));
      step["window"] = {{"tab", tabName},       {"opened", opened},
                        {"name", name},         {"top", Shown(*form, "Container/Panel/Top")},
                        {"panels", panels},     {"placeholder", placeholder},
                        {"messages", messages}, {"bodyX", BodyX(*form)}};
      mOut.Line(fmt::format("   tab {} opened {} name \"{}\" top {} panels {} placeholder \"{}\"", tabName, opened,
                            name, Shown(*form, "Container/Panel/Top") ? "shown" : "hidden",
                            nlohmann::json(panels).dump(), placeholder));
      // The text output shows the last three messages, the JSON all of them. With 5 messages, from
      // is 2 and entries 2, 3 and 4 are printed after a count of 5.
      const size_t from = messages.size() > 3 ? messages.size() - 3 : 0;
      mOut.Line(fmt::format("   {} message{}", messages.size(), messages.size() == 1 ? "" : "s"));
      for (size_t i = from; i < messages.size(); ++i) mOut.Line("     " + messages[i].get<std::string>());
      if (mOptions.tree) {
        for (const std::string& line : SceneTreeLines(*form)) mOut.Line("   " + line);
        step["tree"] = SceneTreeJson(*form);
      }
    }
    mOut.Json()["steps"].push_back(std::move(step));
  }

  // Counts failed steps and a picture that was not written; the command returns it as its result.
  int32_t failures = 0;

 private:
  void Frame() {
    mRuntime.Step(kChatUiFrame);
    // Keeps the waiting loops from spinning and leaves time to other threads in this process.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A path that does not exist reads as hidden. An object that is active itself still counts as
  // hidden under an inactive parent.
  static bool Shown(Engine::SceneObject& form, const std::string& path) {
    Engine::Transform* at = ChatFindChild(form.GetTransform(), path);
    return at != nullptr && at->GetSceneObject().ActiveInHierarchy();
  }
  // A missing object and an object without a text component both read as empty.
  static std::string TextAt(Engine::SceneObject& form, const std::string& path) {
    Engine::Transform* at = ChatFindChild(form.GetTransform(), path);
    if (at == nullptr) return "";
    auto text = at->GetSceneObject().GetComponent<Engine::Text>();
    return text ? text->GetText() : "";
  }
  static float BodyX(Engine::SceneObject& form) {
    // The cast of a null pointer gives null, so a missing panel and one without a rect transform
    // both report 0.
    auto* body = dynamic_cast<Engine::RectTransform*>(ChatFindChild(form.GetTransform(), "Container/Panel"));
    return body != nullptr ? body->GetAnchoredPosition().x : 0;
  }

  Engine::Runtime& mRuntime;
  const ChatUiOptions& mOptions;
  CommandOutput& mOut;
  std::vector<std::string> mEvents;
  // Number of events already reported, never more than mEvents holds.
  size_t mTaken = 0;
};

// Sends the click straight to the named object, with no search for what lies under a screen
// position. A path that finds nothing sends nothing, so a wrong path shows only in the state
// reported next.
void ChatUiClick(Engine::SceneObject& form, const std::string& path) {
  if (Engine::Transform* at = ChatFindChild(form.GetTransform(), path))
    Engine::SendPointerEvent(at->GetSceneObject(), Engine::PointerEvent(Engine::PointerEventKind::Click, {0, 0}, -1));
}

// Every process-wide value the run sets, put back as it ends.
struct ChatUiRestore {
  ~ChatUiRestore() {
    // Comes first because the handlers hold a reference to the run object, which is declared after
    // this one and is already destroyed here; the teardown below must not raise events into them.
    GameEventManager::UnRegistByTag(kChatUiTag);
    IMSDKCenter::Destroy();
    IMSDKCenter::RegistIMEvent(nullptr);
    ConfigTools::GetLanguageValue = nullptr;
    Panel_ChatMessage::HandlerGetChatMsgItemSizeDelta = nullptr;
    Item_ChatMsg::HandlerViewMessage = nullptr;
  }
};

}  // namespace

int32_t RunChatUiCommand(const ChatUiOptions& options, CommandOutput& out) {
  PictureFolder pictures(options.png);
  const auto scenario =
      ChatScenarioServer::FromFile((fs::path(TOLVANE_TESTDATA) / "chat" / "scenario.json").string());
  DemoGameServer local(0);
  local.AttachChat(scenario);
  const std::string host = "127.0.0.1";
  const int32_t port = local.Port();
  // Needed even when a data folder is given, since the composed screens go into its "res" folder.
  RunFolder folder("chat-ui");
  const fs::path data = options.data.empty() ? folder.Path() / "data" : fs::path(options.data);
  fs::create_directories(data);
  // Made absolute so the stored path does not depend on the working directory.
  Engine::Application::SetPersistentDataPath(fs::absolute(data).string());

  DemoLoomScope loom;
  Engine::Runtime runtime;
  // Declared after the runtime, so its cleanup runs while the runtime still exists, on every
  // return below.
  ChatUiRestore restore;
  ReadyLoginEngine(runtime);
  ChatUiRun run(runtime, options, out);
  out.Json()["server"] = fmt::format("{}:{}", host, port);

  // The screens: the form row of the window and every composed template.
  std::vector<std::string> names;
  // Every JSON file but the scene becomes a template named after its file stem. Directory order is
  // unspecified, so nothing may rely on the order of names.
  for (const auto& entry : fs::directory_iterator(fs::path(TOLVANE_TESTDATA) / "chat" / "ui"))
    if (entry.path().extension() == ".json" && entry.path().stem() != "ChatUiScene")
      names.push_back(entry.path().stem().string());
  const ChatScreensScope screens(runtime, folder.Path() / "res", UI_Chat::kFormKey, "Prefabs/UI/Chat/UI_Chat",
                                 "Prefabs/UI/Chat", names);
  GameIMChat::RegisterType(runtime.Registry());
  UIManager* manager = screens.Manager();
  Engine::Handle<Engine::SceneObject> uiRoot = runtime.FindObject("UIRoot");
  runtime.Step(kChatUiFrame);

  // Enter the game through the login road and log into chat through the
  // chat client.
  LoginRoad entry(runtime, ChatRoadOptions(local.Server(), scenario->GameUserId()));
  try {
    entry.Enter();
  } catch (const std::exception& e) {
    // The road's own message goes out as a plain line, since the report only names the step.
    out.Line(e.what());
    run.Report("enter the game", false, nullptr, nullptr);
    return run.failures;
  }
  ChatUiReadyData(*scenario, host, port);
  runtime.CreateObject("Main")->AddComponent<GameIMChat>();
  runtime.Step(kChatUiFrame);
  GameIMChat* client = GameIMChat::Instance();
  // Registered before the login starts, so the events the login itself raises are already
  // recorded.
  for (const char* key : {"IMLoginSuccess", "IMReceivedNewMessage", "IMRefreshSessionList", "IMRefreshMessageList",
                          "ChangeSelectChannel", "HideCurrentMap", "ShowCurrentMap"})
    GameEventManager::RegistEvent(key, kChatUiTag, [&run](const std::string& k, const GameEventManager::EventArgs& args) {
      std::string line = k;
      // The first argument is added only when it is text, so a line is either the bare key or the
      // key, a space and that text.
      if (args != nullptr && args->Length() > 0 && (*args)[0].IsText()) line += " " + ChatUiText((*args)[0].Text());
      run.Record(line);
    });
  client->LoginIMServer(nullptr);
  // Waiting on failure as well lets a refused login end at once instead of using up the 10
  // seconds. The last test then tells the two outcomes apart.
  const bool loggedIn = run.StepUntil([&] { return client->IsLogin || client->LoginFailed(); }) && client->IsLogin;
  run.Report("chat login", loggedIn && run.Settle(), nullptr, nullptr);
  if (!loggedIn) return run.failures;

  // Open the window.
  UI_Chat* window = nullptr;
  Engine::Handle<Engine::SceneObject> form;
  int closed = 0;
  // The wait below watches window, which is set only if the form carries the UI_Chat component; a
  // form without it ends as a timeout.
  manager->ShowForm(UI_Chat::kFormKey, false, [&](UIManager::GameObject shown) {
    if (!shown) return;
    form = shown;
    if (auto chatWindow = shown->GetComponent<UI_Chat>()) {
      window = chatWindow.Get();
      // Counts calls instead of setting a flag, so the last step can demand exactly one close.
      window->ShowView([&closed] { ++closed; });
    }
  });
  const bool opened = run.StepUntil([&] { return window != nullptr; });
  run.Report("open UI_Chat", opened && run.Settle(), window, form.Get());
  if (!opened) return run.failures;

  // World comes last, so the message below is typed after the World tab was clicked.
  for (const char* tab : {"Union", "KVK", "Private", "Friend", "World"}) {
    ChatUiClick(*form, std::string("Container/Bottom/") + tab);
    run.Report(std::string("tab ") + tab, run.Settle(), window, form.Get());
  }

  // A message with a mention and an emoji, typed into the message panel.
  bool typed = false;
  if (Panel_ChatMessage* panel = window->ChatMessagePanel()) {
    if (Engine::Transform* at = ChatFindChild(form->GetTransform(), "Container/Panel/Message/Bottom/MsgInputFiled"))
      if (auto input = at->GetSceneObject().GetComponent<Engine::InputField>()) {
        const std::string lead = "see you ";
        // The mention is registered at the position it takes in the field: "see you " has 8
        // characters, so it starts at 8. The text set next must put it right behind that lead.
        const Str mention = panel->aitGroup.appendAitMember(Str(lead).Length(), 7, Str("Kai"));
        input->SetText(lead + ChatUiText(mention));
        // Moves the caret behind the mention before the emoji tag is passed on.
        input->SetCaretPosition(Str(input->GetText()).Length());
        panel->RefreshInputFiled(false, Str("<sprite=3>"));
        ChatUiClick(*form, "Container/Panel/Message/Bottom/SendBtn");
        typed = true;
      }
  }
  // With no panel or input field, typed stays false and the step fails without waiting.
  run.Report("send with a mention and an emoji", typed && run.Settle(), window, form.Get());

  // A new line from another player, pushed by the server.
  impb::IMReceiveMessageS2C push;
  impb::IMMessage* pushed = push.add_msglist();
  // Fixed id and time, so the reported step does not vary from run to run.
  pushed->set_messageid("f4000000-0000-4000-8000-000000000001");
  pushed->set_channelid(ChatUiText(client->COUNTRY_SESSION_ID));
  pushed->set_from(9);
  pushed->set_messagetime(1767225900000);
  // The content is itself a JSON object in a string, with the visible text under "content".
  pushed->set_content(R"({"content":"pushed from the server"})");
  pushed->set_messagetype(impb::ChatMessageType(Message::TYPE_TEXT));
  run.Report("push", local.Server().Push(push) && run.Settle(), window, form.Get());

  // Drawn before the close click, while the window is still up.
  if (pictures.On()) {
    std::string why;
    Platform::Snapshot::SnapshotFrame frame;
    const fs::path file = pictures.Next("chat window");
    if (!Platform::Snapshot::WriteWidgetPng(*uiRoot, frame, file, &why)) {
      pictures.Drop();
      // Counted here directly because no step report covers the picture; the JSON "failed" name is
      // therefore not set by it.
      ++run.failures;
      out.Line("picture FAILED: " + why);
      out.Fail("the picture was not written (" + why + "), " + file.string());
    }
  }
  pictures.Report(out);

  ChatUiClick(*form, "Container/Bottom/CloseBtn");
  // A count of 0 means the click closed nothing, 2 that the callback ran twice; both fail the
  // step.
  run.Report("close", run.Settle() && closed == 1, nullptr, nullptr);
  out.Json()["closed"] = closed;
  return run.failures;
}

}  // namespace tolvane
