/*
 * Turns a chat scenario's JSON into protobuf messages and answers chat requests on a loopback game
 * server with them. FromFile parses the text and the constructor builds the messages up front, so
 * a malformed entry fails before any request is served. Attach then registers a handler per
 * request type: On parses the request body, the lambda picks from the prepared messages, and
 * Frames encodes the replies. The handlers share the prepared vectors, which stay unchanged after
 * construction, and the atomics that track the burst, the offline rounds and the acknowledgements.
 */
#include "app/cli/chat_scenario_server.h"

#include <fmt/format.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/files/json_reader.h"
#include "net/testing/loopback_game_server.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/pb_registry.h"

namespace tolvane {
namespace {

using CommonLang::JsonReader;
using NetTesting::LoopbackGameServer;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using Replies = std::vector<MessagePtr>;

// Requests answered with their reply type's err 0 alone.
constexpr const char* kPlainRequests[] = {
    "impb.IMFriendApplyReq",     "impb.IMFriendApplyOperateReq", "impb.IMFriendDeleteReq",
    "impb.IMDelChannelReq",      "impb.IMChannelRemoveMemberReq", "impb.IMChannelAddMemberReq",
    "impb.IMChannelInfoUpdateReq", "impb.ImNickNameReq",         "impb.ImHeadIconReq",
    "impb.ImHeadIconFrameReq",   "impb.ImUnionReq",              "impb.ImUserBubbleIconReq",
    "impb.ImUserFriendChannelIdReq",
};

// The factory's prototype is a shared default instance, so New() makes a fresh empty message of
// that type, which the returned pointer owns. An unregistered type name, such as a mistyped burst
// "type", ends here as a runtime_error.
MessagePtr NewOf(const std::string& type) {
  const google::protobuf::Descriptor* descriptor = PbRegistry::FindByFullName(type);
  if (descriptor == nullptr) throw std::runtime_error("chat scenario: no message type " + type);
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
  return MessagePtr(prototype->New());
}

// A message's "text" shorthand becomes its content, a text body.
void ExpandTexts(nlohmann::json& value) {
  if (value.is_array()) {
    for (auto& element : value) ExpandTexts(element);
  } else if (value.is_object()) {
    // Both keys are required, so a "text" in an object without a messageId stays as it is.
    // {"messageId":"m1","text":"hi"} becomes {"messageId":"m1","content":"{\"content\":\"hi\"}"}:
    // the content is itself JSON held in a string.
    if (value.contains("text") && value.contains("messageId")) {
      value["content"] = nlohmann::json{{"content", value["text"]}}.dump();
      // The shorthand has to go, because the protobuf JSON parser refuses a field the message type
      // does not have.
      value.erase("text");
    }
    for (auto& [key, member] : value.items()) ExpandTexts(member);
  }
}

// A "generate" entry's messages, one a minute from startTime.
nlohmann::json Generated(const std::string& channelId, const nlohmann::json& generate) {
  // With startTime "1000", idPrefix "m" and from [7, 8], the third message gets id m03, time
  // 121000 and sender 7 (index 2 % 2 = 0). Missing keys and unreadable numbers throw here and are
  // reworded by the constructor's catch blocks. A count of 0 gives an empty list.
  const int count = generate.at("count").get<int>();
  const auto& from = generate.at("from");
  // Ids end in two digits after the prefix.
  if (count < 0 || count > 99 || !from.is_array() || from.empty())
    throw std::runtime_error("chat scenario: a generate entry needs 0..99 messages and senders");
  const int64_t start = std::stoll(generate.at("startTime").get<std::string>());
  const std::string prefix = generate.at("idPrefix").get<std::string>();
  const std::string text = generate.at("text").get<std::string>();
  nlohmann::json list = nlohmann::json::array();
  for (int n = 1; n <= count; ++n) {
    std::string line = text;
    // Replaces the first {n} with the message's number, unpadded; a text without it is repeated
    // unchanged.
    if (const size_t at = line.find("{n}"); at != std::string::npos) line.replace(at, 3, std::to_string(n));
    // The entries use the "text" shorthand, so they must still pass through Make, which expands
    // it.
    list.push_back({{"messageId", fmt::format("{}{:02}", prefix, n)},
                    {"messageTime", std::to_string(start + int64_t{60000} * (n - 1))},
                    {"from", from[static_cast<size_t>(n - 1) % from.size()]},
                    {"channelId", channelId},
                    {"text", line}});
  }
  return list;
}

// Keeps the order of the replies, which is how the burst stays behind the answer it follows. An
// empty list gives no frames, so the request goes unanswered.
std::vector<std::string> Frames(const Replies& replies) {
  std::vector<std::string> frames;
  for (const MessagePtr& reply : replies)
    frames.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(*reply), reply->SerializeAsString()));
  return frames;
}

// Registers a typed handler: a default TReq supplies the message id, and each frame body is parsed
// into a new TReq before `answer` sees it. The closure owns `answer`, since it outlives this call.
template <class TReq>
void On(LoopbackGameServer& server, std::function<Replies(const TReq&)> answer) {
  server.OnRequestFn(LoopbackGameServer::IdOf(TReq()),
                     [answer = std::move(answer)](const LoopbackGameServer::Frame& frame) {
                       TReq request;
                       // A body that does not parse gets no reply at all, not an error reply.
                       if (!request.ParseFromString(frame.body)) return std::vector<std::string>{};
                       return Frames(answer(request));
                     });
}

// The "err" a request's entry asks for; 0 without one.
int32_t ErrOf(const nlohmann::json& scenario, const char* request) {
  const nlohmann::json& entry = JsonReader::Member(scenario, request);
  return entry.is_object() ? entry.value("err", 0) : 0;
}

// The cast is unchecked. It holds because each vector this is used on is filled by Make with one
// fixed type name; a vector of mixed types such as mBurst must not go through it.
template <class T>
std::shared_ptr<T> As(const MessagePtr& message) {
  return std::static_pointer_cast<T>(message);
}

}  // namespace

std::shared_ptr<ChatScenarioServer> ChatScenarioServer::FromFile(const std::string& path) {
  // Opened just to report an unreadable file by its path; JsonReader reads the text separately.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("chat scenario: cannot read " + path);
  JsonReader::Fault fault;
  nlohmann::json scenario = JsonReader::TryParse(JsonReader::ReadText(path), &fault);
  if (fault.tooDeep) throw std::runtime_error("chat scenario: " + path + ": " + fault.cause);
  if (scenario.is_discarded() || !scenario.is_object())
    throw std::runtime_error("chat scenario: " + path + " is not a JSON object");
  return std::make_shared<ChatScenarioServer>(std::move(scenario));
}

// Takes the value by copy, so expanding the shorthands does not alter the caller's JSON.
MessagePtr ChatScenarioServer::Make(const std::string& type, nlohmann::json value) {
  ExpandTexts(value);
  MessagePtr message = NewOf(type);
  const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), message.get());
  if (!status.ok())
    throw std::runtime_error(fmt::format("chat scenario: a {} does not read: {}", type, status.ToString()));
  return message;
}

// Runtime errors from Make, NewOf and Generated already carry the scenario prefix and pass
// through; the catch blocks convert JSON and number errors to the same type. The two id getters
// are called for their checks alone, so a missing player id fails here and not later in Attach.
ChatScenarioServer::ChatScenarioServer(nlohmann::json scenario) : mScenario(std::move(scenario)) {
  try {
    for (const auto& channel : JsonReader::Member(mScenario, "channels"))
      mChannels.push_back(Make("impb.ChannelInfo", channel));
    for (const auto& user : JsonReader::Member(mScenario, "users"))
      mUsers.push_back(Make("impb.IMUser", user));
    for (const auto& application : JsonReader::Member(mScenario, "applications"))
      mApplications.push_back(Make("impb.IMFriendApplyS2C", application));
    // Iterates by value because the entry is rewritten below, while mScenario keeps the form that
    // was read.
    for (nlohmann::json newest : JsonReader::Member(mScenario, "newest")) {
      if (newest.contains("generate")) {
        newest["messageList"] = Generated(newest.at("channelId").get<std::string>(), newest["generate"]);
        // "generate" is no field of the message, so it is dropped once its list is in place.
        newest.erase("generate");
      }
      mNewest.push_back(Make("impb.IMChannelMessage", newest));
    }
    for (const auto& round : JsonReader::Member(mScenario, "offline"))
      mOffline.push_back(Make("impb.IMOfflineMessageRep", round));
    for (const auto& push : JsonReader::Member(mScenario, "burst"))
      mBurst.push_back(Make(push.at("type").get<std::string>(), push.at("message")));
    (void)GameUserId();
    (void)IMUserId();
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(std::string("chat scenario: ") + e.what());
  } catch (const std::logic_error& e) {  // std::stoll's invalid_argument and out_of_range
    throw std::runtime_error(std::string("chat scenario: a number does not read: ") + e.what());
  }
}

int64_t ChatScenarioServer::GameUserId() const {
  return mScenario.at("player").at("gameUserId").get<int64_t>();
}
int64_t ChatScenarioServer::IMUserId() const {
  return mScenario.at("player").at("imUserId").get<int64_t>();
}
std::string ChatScenarioServer::AppKey() const {
  return mScenario.at("player").value("appKey", std::string());
}

// Several handlers capture a raw `this`, so this object has to stay alive for as long as the
// server can call them.
void ChatScenarioServer::Attach(LoopbackGameServer& server) {
  const int32_t loginErr = ErrOf(mScenario, "login");
  const int32_t sendErr = ErrOf(mScenario, "send");
  const int64_t imUserId = IMUserId();
  // Captures plain copies; a refused login carries the err and leaves the user id unset.
  On<impb::IMLoginReq>(server, [=](const impb::IMLoginReq&) {
    auto rep = std::make_shared<impb::IMLoginRep>();
    rep->set_err(static_cast<impb::ErrorCode>(loginErr));
    if (loginErr == 0) rep->set_imuserid(imUserId);
    return Replies{rep};
  });
  On<impb::IMChannelListReq>(server, [this](const impb::IMChannelListReq&) {
    auto rep = std::make_shared<impb::IMChannelListRep>();
    for (const auto& channel : mChannels) rep->add_channellist()->CopyFrom(*channel);
    return Replies{rep};
  });
  // The burst follows the first answer of the newest messages.
  On<impb::IMAllChannelMessageListReq>(server, [this](const impb::IMAllChannelMessageListReq& req) {
    auto rep = std::make_shared<impb::IMAllChannelMessageListRep>();
    // Answers in the order of the requested ids. An id without a newest entry adds nothing, and
    // one with several entries adds them all.
    for (const std::string& id : req.channelidlist())
      for (const auto& newest : mNewest)
        if (As<impb::IMChannelMessage>(newest)->channelid() == id) rep->add_channelmessagelist()->CopyFrom(*newest);
    Replies replies{rep};
    // exchange returns the old value, so just one request sees false and appends the burst, once
    // in this object's life even if the client reconnects.
    if (!mBurstSent.exchange(true)) replies.insert(replies.end(), mBurst.begin(), mBurst.end());
    return replies;
  });
  On<impb::IMGetUserReq>(server, [this](const impb::IMGetUserReq& req) {
    auto rep = std::make_shared<impb::IMGetUserRep>();
    for (int64_t id : req.imuseridlist())
      for (const auto& user : mUsers)
        if (As<impb::IMUser>(user)->imuserid() == id) rep->add_imuserlist()->CopyFrom(*user);
    return Replies{rep};
  });
  On<impb::IMFriendListReq>(server, [this](const impb::IMFriendListReq&) {
    auto rep = std::make_shared<impb::IMFriendListRep>();
    for (const auto& user : mUsers)
      if (As<impb::IMUser>(user)->friendstate()) rep->add_userlist()->CopyFrom(*user);
    return Replies{rep};
  });
  On<impb::IMFriendApplyListReq>(server, [this](const impb::IMFriendApplyListReq&) {
    auto rep = std::make_shared<impb::IMFriendApplyListRep>();
    for (const auto& application : mApplications) rep->add_applyuserlist()->CopyFrom(*application);
    return Replies{rep};
  });
  On<impb::IMOfflineMessageReq>(server, [this](const impb::IMOfflineMessageReq&) {
    // fetch_add returns the count before this request: with two rounds in the file, requests one
    // and two get indexes 0 and 1, and the third gets an empty reply. The counter keeps rising
    // past the end, so OfflineRounds counts requests.
    const int32_t round = mOfflineRounds.fetch_add(1);
    auto rep = std::make_shared<impb::IMOfflineMessageRep>();
    if (round < static_cast<int32_t>(mOffline.size())) rep->CopyFrom(*mOffline[static_cast<size_t>(round)]);
    return Replies{rep};
  });
  On<impb::IMSendMessageReq>(server, [=](const impb::IMSendMessageReq& req) {
    auto rep = std::make_shared<impb::IMSendMessageRep>();
    rep->set_err(static_cast<impb::ErrorCode>(sendErr));
    rep->set_messageid(req.message().messageid());
    return Replies{rep};
  });
  On<impb::IMMessageACKReq>(server, [this](const impb::IMMessageACKReq&) {
    ++mAcks;
    return Replies{};
  });
  On<impb::IMSearchFriendReq>(server, [this](const impb::IMSearchFriendReq& req) {
    auto rep = std::make_shared<impb::IMSearchFriendRep>();
    // CopyFrom replaces what was there, so the last match wins; without a match the user field
    // stays unset.
    for (const auto& user : mUsers)
      if (As<impb::IMUser>(user)->userid() == req.userid()) rep->mutable_imuser()->CopyFrom(*user);
    return Replies{rep};
  });
  for (const char* request : kPlainRequests) {
    std::string reply = request;
    // Swaps the last three letters, as in impb.ImUnionReq to impb.ImUnionRep. A name added to the
    // table must therefore end in Req and have such a partner, or NewOf throws during Attach.
    reply.replace(reply.size() - 3, 3, "Rep");
    const MessagePtr prototype = NewOf(request);
    const MessagePtr answer = NewOf(reply);  // every field default: err 0
    // The one answer object is shared by all calls of this handler and is only serialized, never
    // changed.
    server.OnRequestFn(LoopbackGameServer::IdOf(*prototype), [answer](const LoopbackGameServer::Frame&) {
      return Frames(Replies{answer});
    });
  }
}

// Counts the pushes the server accepted and goes on after one that fails. It leaves mBurstSent
// alone, so the automatic burst still comes after an earlier manual one.
int ChatScenarioServer::PushBurst(LoopbackGameServer& server) const {
  int written = 0;
  for (const auto& push : mBurst) written += server.Push(*push) ? 1 : 0;
  return written;
}

}  // namespace tolvane
