/*
 * Plays a chat scenario against a game server, either one started in this process or a remote
 * HOST:PORT, and reports what the chat code did as JSON plus printed lines. RunRoad sets up the
 * engine, enters the game and then takes one of two routes: the chat SDK directly, or the
 * game-side chat client when `options.client` is set. ChatRoad steps the engine and collects the
 * events of both routes under a lock. After each step the route waits for quiet, then drains the
 * new events into the result, and the first failed step ends the run.
 */
#include "app/cli/chat_login_command.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "account/game_account.h"
#include "app/cli/chat_demo_road.h"
#include "app/cli/chat_scenario_server.h"
#include "app/cli/home_demo.h"
#include "app/cli/scenario_file.h"
#include "app/cli/serve_command.h"
#include "app/start/login_road.h"
#include "base/lang/list.h"
#include "game_utils/loom.h"
#include "chat/client/chat_application.h"
#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "config/config_main.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "frame/game_event_manager.h"
#include "account/data_main.h"
#include "account/server_records.h"
#include "im/core/application_entity.h"
#include "im/core/im_application_ctrl.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
using CommonLang::Ref;
using CommonLang::Str;

constexpr float kChatFrame = 1.0f / 32;
// Wall time a step may take, and the quiet that ends it: the chat thread
// delivers every 30 ms and fetches users every tenth pass.
constexpr auto kChatStepBound = std::chrono::seconds(10);
// Longer than one full user fetch cycle: ten passes of 30 ms make 300 ms, so 450 ms of silence
// cannot fall entirely between two fetches.
constexpr auto kChatQuiet = std::chrono::milliseconds(450);
// Caps the message rows printed per channel in the tables; the "stored" count beside them stays
// complete.
constexpr int32_t kChatMessagesShown = 5;

// Types without a case read as "Event"; EventJson writes the numeric type next to the name, so
// they can still be told apart.
const char* ChatEventName(IMEventType type) {
  switch (type) {
    case IMEventType::EventLoginSuccess: return "EventLoginSuccess";
    case IMEventType::EventChannelLoadAll: return "EventChannelLoadAll";
    case IMEventType::EventChannelMessagesLoad: return "EventChannelMessagesLoad";
    case IMEventType::EventChannelAppend: return "EventChannelAppend";
    case IMEventType::EventChannelRemove: return "EventChannelRemove";
    case IMEventType::EventChannelUpdate: return "EventChannelUpdate";
    case IMEventType::EventMessagesSendSuccess: return "EventMessagesSendSuccess";
    case IMEventType::EventMessagesSendFailed: return "EventMessagesSendFailed";
    case IMEventType::EventMessagesReceivedNew: return "EventMessagesReceivedNew";
    case IMEventType::EventFriendApplication: return "EventFriendApplication";
    case IMEventType::EventAppendFriend: return "EventAppendFriend";
    case IMEventType::EventRemoveFriend: return "EventRemoveFriend";
    case IMEventType::EventPagePrevious: return "EventPagePrevious";
    case IMEventType::EventPageNext: return "EventPageNext";
    case IMEventType::EventError: return "EventError";
    default: return "Event";
  }
}

// A null Str becomes an empty string, so null and empty look the same in the output.
std::string Text(const Str& s) { return s.IsNull() ? std::string() : s.str(); }

// Writes either "word" (system messages) or "text" (the rest), not both. EventLine tests for
// "word" and otherwise reads "text", so the two functions must change together. `m` must not be
// null.
nlohmann::json MessageJson(const Ref<Message>& m) {
  nlohmann::json j{{"id", Text(m->messageId)}, {"from", m->fromUid}, {"type", m->messageType},
                   {"status", m->status}, {"time", m->messageTime}};
  if (m->messageType == Message::TYPE_SYSTEM) j["word"] = m->systemWordType;
  else j["text"] = Text(m->sessionContent());
  return j;
}

// A null list gives an empty array, so callers need no check of their own. It is a template
// because the event lists and the client's lists need not share a type; it asks for Count() and an
// index operator on something comparable to null.
template <class T>
nlohmann::json MessagesJson(const T& list) {
  nlohmann::json out = nlohmann::json::array();
  if (list != nullptr)
    for (int32_t i = 0; i < list->Count(); ++i) out.push_back(MessageJson((*list)[i]));
  return out;
}

// The payload class picks the extra fields, and the first cast that succeeds wins. An event
// matching no branch still yields its type and name. The key names written here are the ones
// EventLine looks for.
nlohmann::json EventJson(const Ref<EventBase>& e) {
  nlohmann::json j{{"type", static_cast<int32_t>(e->eventType)}, {"name", ChatEventName(e->eventType)}};
  if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventReceivedNewMessage>(e)) {
    j["session"] = Text(r->sessionId);
    j["messages"] = MessagesJson(r->messages);
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventAddChatSession>(e)) {
    j["session"] = Text(r->sessionEntity->channelId);
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventUpdateChatSession>(e)) {
    j["session"] = Text(r->sessionEntity->channelId);
    j["unread"] = r->sessionEntity->unreadCount;
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventDelChatSession>(e)) {
    j["session"] = Text(r->channelId);
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventSendMessageSuccess>(e)) {
    j["message"] = MessageJson(r->message);
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventSendMessageFailed>(e)) {
    j["message"] = MessageJson(r->message);
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventNewApplication>(e)) {
    j["application"] = r->applicationEntity->applicationId;
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventAddNewFriend>(e)) {
    j["user"] = r->userEntity->IMUserID;
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventRemoveFriend>(e)) {
    j["user"] = r->userEntity->IMUserID;
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventLoadSessionMessages>(e)) {
    j["session"] = Text(r->sessionId);
    j["index"] = r->index;
    // A missing list counts as 0 rows, so the "count" key is present for each load event.
    j["count"] = r->messageList != nullptr ? r->messageList->Count() : 0;
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventPreviousPage>(e)) {
    j["session"] = Text(r->sessionId);
    j["index"] = r->index;
    j["count"] = r->messageList != nullptr ? r->messageList->Count() : 0;
  } else if (auto r = std::dynamic_pointer_cast<IMEventInfo::EventError>(e)) {
    j["code"] = static_cast<int32_t>(r->errorCode);
  }
  return j;
}

// Prints from EventJson's object rather than from the event, so the line and the JSON agree. An
// update of session c1 with 3 unread ends in "EventChannelUpdate c1 unread 3". The "message"
// object of a send result is not printed here; it stays in the JSON.
std::string EventLine(const nlohmann::json& e) {
  std::string line = fmt::format("{} {}", e["type"].get<int32_t>(), e["name"].get<std::string>());
  if (e.contains("session")) line += " " + e["session"].get<std::string>();
  if (e.contains("messages")) {
    std::vector<std::string> parts;
    for (const auto& m : e["messages"])
      parts.push_back(m.contains("word") ? fmt::format("[time {}]", m["time"].get<int64_t>())
                                         : fmt::format("{}: {}", m["from"].get<int64_t>(), m["text"].get<std::string>()));
    line += " " + fmt::format("{}", fmt::join(parts, " | "));
  }
  // The fixed key order gives stable output whatever order the JSON object keeps. dump() is used
  // because the values are plain numbers.
  for (const char* key : {"unread", "index", "count", "application", "user", "code"})
    if (e.contains(key)) line += fmt::format(" {} {}", key, e[key].dump());
  return line;
}

// HOST:PORT, the port 1..65535.
std::pair<std::string, int32_t> ParseServer(const std::string& text) {
  // Splits at the last colon, so a host may itself contain colons. The next check turns down a
  // missing colon, an empty host (":80") and an empty port ("host:").
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
    throw std::invalid_argument("--server must be HOST:PORT");
  const std::string host = text.substr(0, colon);
  const std::string digits = text.substr(colon + 1);
  // The five-digit cap comes before stoi and keeps it from overflowing: the largest value that
  // gets through is 99999. The range check below then handles cases such as 70000 and 0. Signs and
  // spaces fail the digit test.
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("--server must be HOST:PORT with a port 1..65535");
  const int32_t port = std::stoi(digits);
  if (port < 1 || port > 65535) throw std::invalid_argument("--server must be HOST:PORT with a port 1..65535");
  return {host == "localhost" ? "127.0.0.1" : host, port};
}

// Drives the engine on the main thread while events may arrive from the chat thread. It keeps
// references to the runtime and the server connection, so both must outlive it, and the chat
// thread must have stopped before it goes.
class ChatRoad {
 public:
  ChatRoad(Engine::Runtime& runtime, ServerMain& server) : mRuntime(runtime), mServer(server) {}

  // Steps frames until `done` holds; false after the bound.
  bool StepUntil(const std::function<bool()>& done) {
    // The condition is tested before the deadline, so one that already holds costs no frame, and
    // one met by the last frame still counts as success.
    const auto end = std::chrono::steady_clock::now() + kChatStepBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  // Steps until nothing has moved for a while: no message waiting on the
  // chat bridge, no reply awaited, no event queued or newly delivered.
  bool Settle() {
    // Quiet has to last: any movement or outstanding work restarts the clock. With the last
    // movement at 300 ms, the earliest success is at 750 ms. If things keep moving for the whole
    // step bound, the result is false.
    const auto end = std::chrono::steady_clock::now() + kChatStepBound;
    auto quietSince = std::chrono::steady_clock::now();
    auto mark = Activity();
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      const auto now = std::chrono::steady_clock::now();
      const auto activity = Activity();
      // CallCount includes handlers that stay registered for good, so it is compared with the
      // baseline in mPersistent rather than with zero.
      const bool idle = mServer.IM().QueuedCount() == 0 && mServer.IM().CallCount() <= mPersistent &&
                        IMEventManager::GetInstance().QueuedCount() == 0;
      // Both tests are needed: the counters catch work that arrived and finished within one frame,
      // while `idle` catches work that is waiting and has not moved any counter yet.
      if (activity != mark || !idle) {
        mark = activity;
        quietSince = now;
      } else if (now - quietSince >= kChatQuiet) {
        return true;
      }
    }
    return false;
  }

  // Runs as the SDK's event handler, possibly on the chat thread, hence the lock. It just stores
  // the reference; turning the event into JSON happens later, when a step drains it.
  void Record(const Ref<EventBase>& e) {
    const std::lock_guard guard(mLock);
    mEvents.push_back(e);
  }
  // The events delivered since the last call, in delivery order.
  std::vector<Ref<EventBase>> TakeEvents() {
    // Moves a cursor and leaves the events in place. With 5 recorded and mTaken at 3, it returns
    // the last two. Delivered and DeliveredCount depend on the full history remaining.
    const std::lock_guard guard(mLock);
    std::vector<Ref<EventBase>> out(mEvents.begin() + static_cast<std::ptrdiff_t>(mTaken), mEvents.end());
    mTaken = mEvents.size();
    return out;
  }
  // Searches the whole run, including events that TakeEvents has already handed out, so it answers
  // "has this ever happened", not "did it happen in this step".
  bool Delivered(IMEventType type) {
    const std::lock_guard guard(mLock);
    for (const auto& e : mEvents)
      if (e->eventType == type) return true;
    return false;
  }
  // The total over the whole run. To learn whether one call raised an event, take the count before
  // and after it, as the paging loop in RunRoad does.
  size_t DeliveredCount(IMEventType type) {
    const std::lock_guard guard(mLock);
    size_t n = 0;
    for (const auto& e : mEvents) n += e->eventType == type ? 1 : 0;
    return n;
  }
  // Takes the handlers registered at this moment as the baseline for Settle. Call it when no reply
  // is awaited: a reply pending now would be counted as permanent and Settle would no longer wait
  // for it.
  void KeepPersistentHandlers() { mPersistent = mServer.IM().CallCount(); }
  // Settles on quiet alone, for a caller that cannot tell the persistent
  // handlers from the awaited replies.
  void IgnoreReplyWaits() { mPersistent = SIZE_MAX; }
  // A game event raised by the chat client, as printed.
  void RecordGame(nlohmann::json e) {
    const std::lock_guard guard(mLock);
    mGame.push_back(std::move(e));
  }
  // Works like TakeEvents, with its own cursor over the game events.
  std::vector<nlohmann::json> TakeGameEvents() {
    const std::lock_guard guard(mLock);
    std::vector<nlohmann::json> out(mGame.begin() + static_cast<std::ptrdiff_t>(mGameTaken), mGame.end());
    mGameTaken = mGame.size();
    return out;
  }

 private:
  // The sleep gives the network and chat threads real time to work. A frame advances the engine by
  // 31.25 ms but takes little more than 2 ms of wall time plus its own work, which is why the
  // waits above measure steady_clock and do not count frames.
  void Frame() {
    mRuntime.Step(kChatFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A fingerprint of progress for Settle. Both parts are running totals: the vectors are not
  // shrunk when events are taken, so draining them does not look like movement.
  std::pair<size_t, uint64_t> Activity() {
    const std::lock_guard guard(mLock);
    return {mEvents.size() + mGame.size(), mServer.IM().DispatchedCount()};
  }

  Engine::Runtime& mRuntime;
  ServerMain& mServer;
  // Guards the two event vectors and their cursors. mPersistent is outside it because it is set
  // and read by the thread that steps the engine.
  std::mutex mLock;
  std::vector<Ref<EventBase>> mEvents;
  // Index of the first event not yet handed out; it never exceeds mEvents.size().
  size_t mTaken = 0;
  std::vector<nlohmann::json> mGame;
  size_t mGameTaken = 0;
  // Number of registered calls that Settle accepts as idle. At 0 any registered call holds it up;
  // SIZE_MAX switches the test off.
  size_t mPersistent = 0;
};

// Collects both forms of output while the run goes on, so a run that stops early still reports the
// steps before the failure. `failures` becomes the command's return value.
struct ChatLoginResult {
  nlohmann::json json = nlohmann::json::object();
  std::vector<std::string> lines;
  int32_t failures = 0;
};

// Records the failure but does not stop anything; the caller has to return. The "failed" key holds
// the latest reason, while the printed lines would keep each one.
void Fail(ChatLoginResult& r, const std::string& why) {
  ++r.failures;
  r.json["failed"] = why;
  r.lines.push_back("failed: " + why);
}

// Reads back what the SDK and its database hold at the end of the run, independently of the events
// recorded on the way. A null list from any of the queries leaves the matching section empty, so
// its key is still there for the printing in RunRoad.
nlohmann::json TablesJson() {
  nlohmann::json tables = nlohmann::json::object();
  nlohmann::json channels = nlohmann::json::array();
  nlohmann::json messages = nlohmann::json::object();
  const DBEntityList<IMChannelEntity> sessions = IMSDKCenter::Instance().GetAllSessions();
  if (sessions != nullptr)
    for (int32_t i = 0; i < sessions->Count(); ++i) {
      const Ref<IMChannelEntity>& s = (*sessions)[i];
      nlohmann::json members = nlohmann::json::array();
      for (int32_t k = 0; s->members != nullptr && k < s->members->Count(); ++k) members.push_back((*s->members)[k]);
      channels.push_back({{"id", Text(s->channelId)}, {"name", Text(s->channelName)}, {"type", s->channelType},
                          {"members", members}, {"unread", s->unreadCount},
                          {"last", Text(s->lastMessage->messageDesc)}, {"sortTime", s->sortTime}});
      const auto all = DBManager::GetInstance()->getSessionAllChatMessage(s->channelId);
      nlohmann::json shown = nlohmann::json::array();
      // "stored" is the full count and "newest" the first rows of the list, up to the cap: 12
      // stored messages show 5, and 3 show 3.
      const int32_t count = all != nullptr ? all->Count() : 0;
      for (int32_t k = 0; k < count && k < kChatMessagesShown; ++k) shown.push_back(MessageJson((*all)[k]));
      // Keyed by channel id, because the printed table looks up a channel's stored count with the
      // id from the "channels" row.
      messages[Text(s->channelId)] = {{"stored", count}, {"newest", shown}};
    }
  tables["channels"] = channels;
  tables["messages"] = messages;
  nlohmann::json users = nlohmann::json::array();
  const auto all = IMSDKCenter::Instance().GetAllUsers();
  if (all != nullptr)
    for (int32_t i = 0; i < all->Count(); ++i) {
      const auto& u = (*all)[i];
      users.push_back({{"id", u->IMUserID}, {"game", u->GameUserID}, {"name", Text(u->UserName())},
                       {"relation", u->relation}});
    }
  tables["users"] = users;
  nlohmann::json applications = nlohmann::json::array();
  const auto apps = IMSDKCenter::Instance().getApplications(ApplicationEntity::TYPE_ADD_FIREND);
  if (apps != nullptr)
    for (int32_t i = 0; i < apps->Count(); ++i)
      applications.push_back({{"id", (*apps)[i]->applicationId}, {"time", (*apps)[i]->applicationTime},
                              {"info", Text((*apps)[i]->applicationInfo)}});
  tables["applications"] = applications;
  return tables;
}

// The chat client's game events, as the screens receive them.
constexpr const char* kChatGameEvents[] = {"IMLoginSuccess",       "IMAddSession",         "IMReceivedNewMessage",
                                           "IMAddNewFriend",       "IMRemoveFriend",       "IMRefreshSessionList",
                                           "IMRefreshMessageList"};
// One tag for all the handlers registered below, so a single call can remove them together.
constexpr const char* kChatRoadTag = "ChatLoginRoad";

// Turns an event argument of unknown type into JSON. Null is tested first; objects the chat client
// passes are reduced to their ids, message lists are written out in full, and any other object
// falls back to its own text form.
nlohmann::json DynJson(const CommonLang::Dyn& value) {
  if (value.IsNull()) return nullptr;
  if (value.IsText()) return Text(value.Text());
  if (value.IsPrimitive()) {
    // Bool is picked out before the numeric path so that it prints as true or false.
    if (value.Primitive() == CommonLang::PrimitiveId::Bool) return value.Bool();
    return value.Signed();
  }
  const Ref<CommonLang::Object>& object = value.ObjectRef();
  if (auto channel = std::dynamic_pointer_cast<IMChannelEntity>(object)) return {{"channel", Text(channel->channelId)}};
  if (auto user = std::dynamic_pointer_cast<IMUserEntity>(object)) return {{"user", user->IMUserID}};
  if (auto messages = std::dynamic_pointer_cast<CommonLang::List<Ref<Message>>>(object)) return MessagesJson(messages);
  return Text(value.ToString());
}

// The scenario through the game-side chat client: its login, the lists it
// reloads, the burst and the offline rounds it takes, a message it sends
// and a channel it opens and pages back in.
void RunClientRoad(Engine::Runtime& runtime, ChatRoad& road, const ChatScenarioServer& scenario,
                   const std::string& host, int32_t port, ChatLoginResult& r) {
  // The profile, address and language texts have to be in place before the client component is
  // created and logs in.
  ReadyChatClientData(scenario, host, port, false);
  GameIMChat::RegisterType(runtime.Registry());
  runtime.CreateObject("Main")->AddComponent<GameIMChat>();
  // Gives the new component a frame to start in before its instance is looked up.
  runtime.Step(kChatFrame);
  GameIMChat* client = GameIMChat::Instance();
  if (client == nullptr) {
    Fail(r, "the chat client did not start");
    return;
  }
  // Runs on every way out of this function, exceptions included, and is declared before the first
  // handler is registered. The handlers hold a reference to `road`, and the language hook is
  // process-wide, so neither may be left behind.
  struct Unregister {
    ~Unregister() {
      GameEventManager::UnRegistByTag(kChatRoadTag);
      ConfigToolsHooks::GetLanguageValue = nullptr;
    }
  } unregister;
  for (const char* key : kChatGameEvents)
    GameEventManager::RegistEvent(key, kChatRoadTag, [&road](const std::string& k, const GameEventManager::EventArgs& args) {
      nlohmann::json e{{"event", k}, {"args", nlohmann::json::array()}};
      if (args != nullptr)
        for (const CommonLang::Dyn& arg : *args) e["args"].push_back(DynJson(arg));
      road.RecordGame(std::move(e));
    });
  r.json["steps"] = nlohmann::json::array();
  // `ok` is an argument, so the waiting inside it is finished before this body drains the events;
  // that is what puts them under the right step. Events are reported even when the step failed,
  // and the result is returned so that the caller can stop.
  const auto step = [&](const std::string& name, bool ok) {
    nlohmann::json events = nlohmann::json::array();
    for (auto& e : road.TakeGameEvents()) events.push_back(std::move(e));
    r.json["steps"].push_back({{"step", name}, {"events", events}});
    r.lines.push_back(fmt::format("-- {} ({} game event{})", name, events.size(), events.size() == 1 ? "" : "s"));
    for (const auto& e : events) r.lines.push_back("   " + e["event"].get<std::string>() + " " + e["args"].dump());
    if (!ok) Fail(r, "the step " + name);
    return ok;
  };

  road.IgnoreReplyWaits();
  bool called = false;
  client->LoginIMServer([&called] { called = true; });
  // Waiting for either outcome lets a refused login end at once instead of using up the whole
  // bound; the second IsLogin test then tells the two apart.
  const bool loggedIn = road.StepUntil([&] { return client->IsLogin || client->LoginFailed(); }) && client->IsLogin;
  if (!step("login", loggedIn && road.Settle() && called)) return;
  r.json["chatUser"] = IMSDKCenter::CurrentIMUserId();

  // One message out, with a mention.
  const nlohmann::json& outgoing = scenario.Scenario().at("outgoing");
  // Mention ids are strings in the scenario and are parsed to 64-bit numbers. A missing "aitList"
  // means no mentions; an id that does not start with a number makes stoll throw.
  auto mentions = CommonLang::New<CommonLang::List<int64_t>>();
  for (const auto& id : outgoing.value("aitList", nlohmann::json::array()))
    mentions->Add(std::stoll(id.get<std::string>()));
  client->SendTextMessage(Str(outgoing.at("channelId").get<std::string>()), Str(outgoing.at("text").get<std::string>()),
                          mentions);
  // The step passes on quiet alone. Whether the message was accepted has to be read from the
  // events listed under it.
  if (!step("send", road.Settle())) return;

  // Open a channel and page back.
  const nlohmann::json& pages = scenario.Scenario().at("pages");
  const Str channel(pages.at("channelId").get<std::string>());
  bool selected = false;
  // No frame is stepped before `selected` is read, so the callback has to run inside this call for
  // the paging loop and the step below to go ahead.
  client->IMChatChannels->SelectChannel(channel, [&selected] { selected = true; }, true);
  nlohmann::json sizes = nlohmann::json::array();
  OpenChannel& open = *client->IMChatChannels->openedChannel;
  sizes.push_back(open.listMessage->Count());
  // Stops at the scenario's page count or at the channel's first message, whichever comes first.
  // With "previous" 3 there are at most 4 sizes: the opening one and one per page. Each size is
  // read directly after its call, with no frame between.
  for (int32_t i = 0; selected && i < pages.value("previous", 0) && !open.FirstLoaded(); ++i) {
    open.PrevoiusPage();
    sizes.push_back(open.listMessage->Count());
  }
  r.json["openChannel"] = {{"id", Text(open.channelId)}, {"pages", sizes}, {"firstLoaded", open.FirstLoaded()}};
  r.lines.push_back(fmt::format("   open {} pages {} first loaded {}", Text(open.channelId), sizes.dump(),
                                open.FirstLoaded()));
  if (!step("open and pages", selected && road.Settle())) return;

  // The lists as the screens would show them.
  nlohmann::json channels = nlohmann::json::array();
  const auto& list = client->IMChatChannels->channelList;
  for (int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
    const Ref<IMChannelEntity>& c = (*list)[i];
    // The name comes from GetChannelName, as the client would display it; TablesJson reports the
    // stored channelName instead, so the two routes may show different names for one channel.
    channels.push_back({{"id", Text(c->channelId)}, {"name", Text(ChatChannels::GetChannelName(c))},
                        {"type", c->channelType}, {"top", c->isTop()}, {"unread", c->unreadCount},
                        {"last", Text(c->lastMessage->messageDesc)}});
    r.lines.push_back(fmt::format("   channel {} \"{}\" type {} unread {} last \"{}\"", Text(c->channelId),
                                  Text(ChatChannels::GetChannelName(c)), c->channelType, c->unreadCount,
                                  Text(c->lastMessage->messageDesc)));
  }
  r.json["channels"] = channels;
  nlohmann::json friends = nlohmann::json::array();
  const auto& friendList = client->IMChatUsers->friendList;
  for (int32_t i = 0; friendList != nullptr && i < friendList->Count(); ++i)
    friends.push_back({{"id", (*friendList)[i]->IMUserID}, {"name", Text((*friendList)[i]->UserName())}});
  r.json["friends"] = friends;
  r.lines.push_back("   friends " + friends.dump());
  nlohmann::json applications = nlohmann::json::array();
  if (const auto apps = client->IMChatApplication->GetApplications(ApplicationEntity::TYPE_ADD_FIREND))
    for (int32_t i = 0; i < apps->Count(); ++i) applications.push_back((*apps)[i]->applicationId);
  r.json["applications"] = applications;
  r.lines.push_back("   applications " + applications.dump());
}

void RunRoad(const ChatLoginOptions& options, ChatLoginResult& r) {
  // An empty option selects the bundled "demo" entry. Bad input and setup errors leave this
  // function as exceptions, while failures during the run itself go through Fail and keep the
  // partial report.
  const std::filesystem::path scenarioPath =
      ScenarioFileOf(options.scenario.empty() ? "demo" : options.scenario, ChatLoginScenarioFiles());
  std::shared_ptr<ChatScenarioServer> scenario;
  // Read outside the try, so errors from reading the file keep their own wording and are not
  // reported as a wrong scenario.
  nlohmann::json read = ReadScenarioObject(scenarioPath);
  try {
    scenario = std::make_shared<ChatScenarioServer>(std::move(read));
  } catch (const std::exception& e) {
    // Drops the scenario parser's own prefix, which would otherwise repeat what the new message
    // already says.
    constexpr std::string_view kOwnPrefix = "chat scenario: ";
    std::string why = e.what();
    if (why.starts_with(kOwnPrefix)) why.erase(0, kOwnPrefix.size());
    throw std::runtime_error("the --scenario file does not hold a chat scenario (" + why + "), " +
                             scenarioPath.string());
  }
  // Declared ahead of the engine objects, so the in-process server is destroyed after them and is
  // still there while the connection closes.
  std::unique_ptr<DemoGameServer> local;
  std::string host = "127.0.0.1";
  int32_t port = 0;
  if (options.server.empty()) {
    local = std::make_unique<DemoGameServer>(0);
    local->AttachChat(scenario);
    port = local->Port();
  } else {
    std::tie(host, port) = ParseServer(options.server);
  }
  if (options.data.empty()) throw std::invalid_argument("--data names the persistent data folder");
  std::filesystem::create_directories(options.data);
  // Set before the runtime is created, and made absolute so that it does not depend on the working
  // directory later.
  Engine::Application::SetPersistentDataPath(std::filesystem::absolute(options.data).string());

  // From here on the order of declaration matters, since destruction runs backwards: the login
  // road goes first, then `quit`, the chat road, the runtime and finally this scope.
  DemoLoomScope loom;
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);
  ServerMain* server = ServerMain::Instance();
  if (server == nullptr) throw std::runtime_error("the engine has no game connection");
  ChatRoad road(runtime, *server);
  // Quit as the application does, before the engine goes: the chat thread
  // stops (it delivers to the road), the store closes.
  struct ChatQuit {
    ~ChatQuit() {
      // Destroy comes first so that the chat thread has ended before its event handler is cleared.
      IMSDKCenter::Destroy();
      IMSDKCenter::RegistIMEvent(nullptr);
    }
  } quit;

  const int64_t player = scenario->GameUserId();
  r.json["server"] = fmt::format("{}:{}", host, port);
  r.lines.push_back(fmt::format("game server {}:{}{}", host, port, local ? " (in this process)" : ""));

  // Enter the game through the login road, the scenario's player being the
  // account's on server 2.
  LoginRoadOptions login;
  // The in-process server supplies its own options; a remote one needs the address and player
  // filled in by hand.
  if (local) {
    login = ChatRoadOptions(local->Server(), player);
  } else {
    login.server = 2;
    login.playerId = player;
    login.refusedDirectory = false;
    login.gameHost = host;
    login.gamePort = port;
  }
  LoginRoad entry(runtime, login);
  try {
    entry.Enter();
  } catch (const std::exception& e) {
    // An entry failure is an outcome of the run, so it is recorded rather than thrown: the detail
    // goes to the lines, the short reason to "failed".
    r.lines.push_back(e.what());
    Fail(r, "the game entry");
    return;
  }
  r.json["entered"] = true;
  r.lines.push_back("entered the game as player " + std::to_string(player));
  // The client route leaves before the raw event handler is registered below, so its report holds
  // game events and has no tables, acks or offline rounds.
  if (options.client) {
    RunClientRoad(runtime, road, *scenario, host, port, r);
    return;
  }

  // Chat login, the chat thread running.
  IMSDKCenter::RegistIMEvent([&road](const Ref<EventBase>& e) { road.Record(e); });
  // The event handler is registered ahead of the login so that the login's own events are not
  // missed.
  IMSDKCenter& chat = IMSDKCenter::Instance();
  chat.SetAppKey(Str(scenario->AppKey()));
  chat.SetAddress(Str(host), port);
  // A player without a "profile" logs in with "{}"; a scenario without "player" throws.
  const std::string profile = scenario->Scenario().at("player").value("profile", nlohmann::json::object()).dump();
  bool loggedIn = false;
  chat.LoginServer(player, Str(profile), [&loggedIn] { loggedIn = true; });
  // An error event ends the wait early, but the login counts as failed unless the success event
  // was delivered too.
  if (!road.StepUntil([&] {
        return road.Delivered(IMEventType::EventLoginSuccess) || road.Delivered(IMEventType::EventError);
      }) ||
      !road.Delivered(IMEventType::EventLoginSuccess)) {
    // The steps have not begun yet, so the events seen so far are reported here; an error event
    // carries its code.
    r.json["events"] = nlohmann::json::array();
    for (const auto& e : road.TakeEvents()) r.json["events"].push_back(EventJson(e));
    Fail(r, "the chat login");
    return;
  }
  // Taken right after the login and before the first Settle, which would otherwise wait on the
  // permanent handlers until its bound.
  road.KeepPersistentHandlers();
  r.json["steps"] = nlohmann::json::array();
  // The same contract as in RunClientRoad: the wait passed as `ok` completes first, then the SDK
  // events it produced are drained.
  const auto step = [&](const std::string& name, bool ok) {
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : road.TakeEvents()) events.push_back(EventJson(e));
    r.json["steps"].push_back({{"step", name}, {"events", events}});
    r.lines.push_back(fmt::format("-- {} ({} event{})", name, events.size(), events.size() == 1 ? "" : "s"));
    for (const auto& e : events) r.lines.push_back("   " + EventLine(e));
    if (!ok) Fail(r, "the step " + name);
    return ok;
  };
  r.json["chatUser"] = IMSDKCenter::CurrentIMUserId();
  // Needs the callback as well as the success event; by the time `loggedIn` is read, Settle has
  // given it time to run.
  if (!step("login", road.Settle() && loggedIn)) return;

  // The friends and the friend applications.
  int32_t lists = 0;
  chat.RequestAllFriends([&lists](const DBEntityList<IMUserEntity>&) { ++lists; });
  IMApplicationCtrl::RequestAllApplication([&lists](const DBEntityList<ApplicationEntity>&) { ++lists; });
  // Each of the two callbacks adds one, so 2 means both lists came back. Settle follows to take in
  // the events they cause.
  if (!step("friends and applications", road.StepUntil([&] { return lists == 2; }) && road.Settle())) return;

  // Every channel's newest messages; the server pushes its burst after them.
  IMChannelCtrl::RequestAllChannelMessage();
  if (!step("newest and burst", road.Settle())) return;

  // The offline batches.
  bool offlineDone = false;
  chat.RequestOfflineMessages([&offlineDone] { offlineDone = true; });
  // The callback marks the end of the offline rounds; settling afterwards keeps late events from
  // spilling into the "send" step.
  if (!step("offline", road.StepUntil([&] { return offlineDone; }) && road.Settle())) return;

  // One message out.
  const nlohmann::json& outgoing = scenario->Scenario().at("outgoing");
  auto mentions = CommonLang::New<CommonLang::List<int64_t>>();
  for (const auto& id : outgoing.value("aitList", nlohmann::json::array()))
    mentions->Add(std::stoll(id.get<std::string>()));
  const Ref<Message> sent = chat.SendTextMessage(Str(outgoing.at("channelId").get<std::string>()),
                                                 IMSDKCenter::CurrentIMUserId(),
                                                 Str(outgoing.at("text").get<std::string>()), mentions);
  if (!step("send", road.Settle())) return;
  // Looked up again by id so that the report shows the message as the store has it after the step,
  // including its status.
  if (const Ref<Message> stored = chat.getMessage(sent->messageId))
    r.json["sent"] = MessageJson(stored);

  // Pages back through one channel.
  const nlohmann::json& pages = scenario->Scenario().at("pages");
  const Str classify(pages.at("classify").get<std::string>());
  const Str channel(pages.at("channelId").get<std::string>());
  chat.openChatSession(classify, channel, Str(), 0);
  bool pagesOk = road.StepUntil([&] { return road.Delivered(IMEventType::EventChannelMessagesLoad); });
  // Ends early once a call adds no EventPagePrevious. With "previous" 3 and rows for one page, the
  // second pass finds the count unchanged and breaks, and the step still passes.
  for (int32_t i = 0; pagesOk && i < pages.value("previous", 0); ++i) {
    const size_t before = road.DeliveredCount(IMEventType::EventPagePrevious);
    chat.prviousPage(classify, channel);
    // A previous page with no rows raises nothing: settle instead of waiting.
    pagesOk = road.Settle();
    if (road.DeliveredCount(IMEventType::EventPagePrevious) == before) break;
  }
  if (!step("pages", pagesOk)) return;

  r.json["tables"] = TablesJson();
  // The scenario object counts these while it serves the chat itself. With a remote server it is
  // used just for its data, so -1 stands for "not known".
  r.json["acks"] = local ? scenario->Acks() : -1;
  r.json["offlineRounds"] = local ? scenario->OfflineRounds() : -1;
  const auto& tables = r.json["tables"];
  r.lines.push_back("-- tables");
  for (const auto& c : tables["channels"])
    r.lines.push_back(fmt::format("   channel {} \"{}\" type {} members {} unread {} stored {} last \"{}\"",
                                  c["id"].get<std::string>(), c["name"].get<std::string>(), c["type"].get<int>(),
                                  c["members"].dump(), c["unread"].get<int>(),
                                  tables["messages"][c["id"].get<std::string>()]["stored"].get<int>(),
                                  c["last"].get<std::string>()));
  for (const auto& u : tables["users"])
    r.lines.push_back(fmt::format("   user {} game {} \"{}\" relation {}", u["id"].get<int64_t>(),
                                  u["game"].get<int64_t>(), u["name"].get<std::string>(), u["relation"].get<int>()));
  for (const auto& a : tables["applications"])
    r.lines.push_back(fmt::format("   application {} {}", a["id"].get<int64_t>(), a["info"].get<std::string>()));
}

}  // namespace

// The span points into a static array, so it stays valid after the return. The key "demo" is the
// one RunRoad falls back to and must stay in the table.
std::span<const BundledScenario> ChatLoginScenarioFiles() {
  static constexpr BundledScenario kFiles[] = {{"demo", "chat/scenario.json"}};
  return kFiles;
}

// Output is written after the run has ended, so an exception from RunRoad passes through with
// nothing printed here. A return of 0 means no step failed.
int32_t RunChatLoginCommand(const ChatLoginOptions& options, CommandOutput& out) {
  ChatLoginResult r;
  RunRoad(options, r);
  out.Json() = r.json;
  for (auto& line : r.lines) out.Line(std::move(line));
  return r.failures;
}

}  // namespace tolvane
