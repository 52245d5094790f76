/*
 * Opens one user's chat store under a data folder, optionally fills it from a JSON seed, and
 * prints its contents as text lines and as JSON. RunChatStoreCommand checks the options and reads
 * the seed, then holds a ChatStoreScope while Import writes and the two print functions read back
 * through the same DBManager. The scope matters because the persistent data path, the user's file
 * paths, the entity hooks and the DBManager instance are process-wide. Seed objects become
 * entities through the Seed helpers, which read loosely typed fields with Text and Number.
 */
#include "app/cli/chat_store_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/data_folder.h"
#include "app/cli/number_option.h"
#include "base/files/json_reader.h"
#include "base/lang/list.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_game_user_info.h"
#include "im/core/im_user_entity.h"
#include "im/core/file_tools.h"
#include "im/core/mail_entity.h"
#include "im/core/message.h"
#include "im/core/text_body.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using CommonLang::JsonReader;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

// The store of one chat user, open for the command's run.
class ChatStoreScope {
 public:
  // The old data path is saved in the initializer, before the body replaces it. The paths and both
  // user getters are set before CreateDB, so the store opens with the user already known.
  ChatStoreScope(const fs::path& data, int64_t user) : mSavedRoot(Platform::Engine::Application::PersistentDataPath()) {
    Platform::Engine::Application::SetPersistentDataPath(data.string());
    FileTools::InitlizedUserFilePath(user);
    IMEntityHooks::Current().IMUser = [user] { return user; };
    store = DBManager::GetInstance();
    store->SetLoginUserIdGetter([user] { return user; });
    store->CreateDB();
    if (!store->Connecting()) throw std::runtime_error("the chat store did not open under " + data.string());
  }
  // Undoes the constructor with the store first, while the paths and hooks it was opened with are
  // still in place; the data path comes back last.
  ~ChatStoreScope() {
    DBManager::Destroy();
    FileTools::Clear();
    IMEntityHooks::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(mSavedRoot);
  }
  // A copy would run the teardown a second time on the same process-wide state.
  ChatStoreScope(const ChatStoreScope&) = delete;
  ChatStoreScope& operator=(const ChatStoreScope&) = delete;

  Ref<DBManager> store;

 private:
  // The data path in force before this scope, put back by the destructor.
  std::string mSavedRoot;
};

// Reads at most kMaxOptionFileBytes. Nesting that is too deep is tested first, so that its own
// cause is reported and not the general message. An empty object passes and imports nothing.
nlohmann::json ReadSeed(const fs::path& file) {
  JsonReader::Fault fault;
  nlohmann::json seed =
      JsonReader::TryParse(ReadBoundedFile(file.string(), kMaxOptionFileBytes, "--import seed"), &fault);
  if (fault.tooDeep) throw std::runtime_error(file.string() + ": " + fault.cause);
  if (seed.is_discarded() || !seed.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
  return seed;
}

// A missing key and a value of another type both give the empty string, not a null one and not an
// error: {"text": 5} reads as empty.
Str Text(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? Str(it->get<std::string>()) : Str::Empty();
}

// Accepts JSON integers alone; 1.5, "12" and a missing key all read as 0.
int64_t Number(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// The game user id is kept twice, on the entity and inside the encoded profile, and both come from
// the same field here.
Ref<IMUserEntity> SeedUser(const nlohmann::json& j) {
  auto user = New<IMUserEntity>();
  user->IMUserID = Number(j, "userId");
  user->relation = static_cast<int32_t>(Number(j, "relation"));
  const nlohmann::json& profile = JsonReader::Member(j, "profile");
  IMGameUserInfo info;
  info.GameUserID = Number(profile, "GameUserID");
  info.UserName = Text(profile, "UserName");
  info.ServerID = Number(profile, "ServerID");
  info.UserPower = Number(profile, "UserPower");
  // HonourList is created only when the seed has an array, so a user without one keeps the default
  // of IMGameUserInfo. Unlike Number, get throws on an element that is not a number.
  if (const auto it = profile.find("HonourList"); it != profile.end() && it->is_array()) {
    info.HonourList = New<CommonLang::List<int32_t>>();
    for (const auto& id : *it) info.HonourList->Add(id.get<int32_t>());
  }
  user->GameUserID = info.GameUserID;
  // Encoding comes last, since fields set on `info` after this would not be in the stored profile.
  user->GameUserInfo = info.EncodeGameUserInfo();
  return user;
}

// The seed's sessionId becomes the channelId, the key by which Import matches messages to
// channels.
Ref<Message> SeedMessage(const nlohmann::json& j) {
  auto message = New<Message>();
  message->messageId = Text(j, "messageId");
  message->channelId = Text(j, "sessionId");
  message->fromUid = Number(j, "from");
  message->messageTime = Number(j, "time");
  message->messageType = Message::TYPE_TEXT;
  message->status = Message::STATUS_SUCCESS;
  // The content is stored as an encoded TextBody and not as the bare text; PrintChannels decodes
  // it with the same class.
  TextBody body;
  body.content = Text(j, "text");
  message->content = body.encode();
  // The list is made even without mentions, so a seeded message has an empty list and not a null
  // one.
  message->aitList = New<Message::IdList>();
  for (const auto& id : JsonReader::Member(j, "mentions")) message->aitList->Add(id.get<int64_t>());
  return message;
}

// Stores the seed: users, then each channel with its messages in time
// order (the player's own as sent, the others as received, so the
// summaries follow them), then the mails.
void Import(DBManager& store, int64_t player, const nlohmann::json& seed, CommandOutput& out) {
  auto users = New<CommonLang::List<Ref<IMUserEntity>>>();
  for (const auto& j : JsonReader::Member(seed, "users")) users->Add(SeedUser(j));
  store.SaveUsers(users);

  std::vector<Ref<Message>> messages;
  for (const auto& j : JsonReader::Member(seed, "messages")) messages.push_back(SeedMessage(j));
  // Sorting the whole list once is enough, because picking one channel's messages out of it keeps
  // their order. The sort is stable: messages with times 30, 10, 10 come out as second, third,
  // first, so equal times keep the seed's order.
  std::stable_sort(messages.begin(), messages.end(),
                   [](const Ref<Message>& a, const Ref<Message>& b) { return a->messageTime < b->messageTime; });
  int32_t channels = 0;
  for (const auto& j : JsonReader::Member(seed, "channels")) {
    auto channel = New<IMChannelEntity>();
    channel->channelId = Text(j, "sessionId");
    channel->channelName = Text(j, "sessionName");
    channel->channelType = static_cast<int32_t>(Number(j, "sessionType"));
    for (const auto& id : JsonReader::Member(j, "members")) channel->addMember(id.get<int64_t>());
    auto batch = New<CommonLang::List<Ref<Message>>>();
    for (const Ref<Message>& message : messages) {
      // The full list is scanned for each channel, so the cost is channels times messages, which
      // suits a small seed.
      if (message->channelId != channel->channelId) continue;
      // The sender decides the path: the player's own messages go through updateLast and the
      // others through ReceiveMessage, both on the entity in memory.
      if (message->fromUid == player)
        channel->updateLast(*message);
      else
        channel->ReceiveMessage(*message);
      batch->Add(message);
    }
    // A channel without messages makes no batch call but is still saved below.
    if (batch->Count() > 0) store.SaveMoreMessage(batch);
    // Saved after the loop, because the calls above change the entity; saving it earlier would
    // store it without their effect.
    store.SaveIMSession(channel);
    ++channels;
  }
  auto mails = New<CommonLang::List<Ref<MailEntity>>>();
  for (const auto& j : JsonReader::Member(seed, "mails")) {
    auto mail = New<MailEntity>();
    mail->mailID = Number(j, "mailId");
    mail->receiveTime = Number(j, "time");
    mail->status = static_cast<int32_t>(Number(j, "status"));
    mail->flag = static_cast<int32_t>(Number(j, "flag"));
    mail->content = Text(j, "content");
    mails->Add(mail);
  }
  store.saveMails(mails);
  out.Line(fmt::format("imported {} users, {} channels, {} messages, {} mails", users->Count(), channels,
                       messages.size(), mails->Count()));
  out.Json()["imported"] = {{"users", users->Count()},
                            {"channels", channels},
                            {"messages", messages.size()},
                            {"mails", mails->Count()}};
}

// Falls back to the id in digits when the store has no such user or the user's name is null, so a
// message from sender 42 without an entry prints as "42".
std::string NameOf(DBManager& store, int64_t userId) {
  const Ref<IMUserEntity> user = store.GetUserEntity(userId);
  const Str name = user != nullptr ? user->UserName() : Str();
  return name.IsNull() ? std::to_string(userId) : name.str();
}

// Gives the last message and the mention the same JSON shape.
nlohmann::json Summary(const IMChannelEntity::SimpleMessage& s) {
  return {{"messageId", s.messageId.str()}, {"messageTime", s.messageTime}, {"messageDesc", s.messageDesc.str()}};
}

// A null list counts as no channels: the text says 0 and the JSON still gets an empty "channels"
// array, so a reader can rely on the key.
void PrintChannels(DBManager& store, int32_t page, CommandOutput& out) {
  nlohmann::json channels = nlohmann::json::array();
  const auto all = store.GetAllChannelEntitys();
  out.Line(fmt::format("channels: {}", all != nullptr ? all->Count() : 0));
  if (all != nullptr) {
    for (const Ref<IMChannelEntity>& channel : *all) {
      std::string members;
      // The comma goes in front of each id but the first, so members 1, 2 and 3 print as [1,2,3].
      for (const int64_t id : *channel->members) members += (members.empty() ? "" : ",") + std::to_string(id);
      out.Line(fmt::format("  {} \"{}\" type {} sort {} members [{}] unread {}{}", channel->channelId.str(),
                           channel->channelName.str(), channel->channelType, channel->sortTime, members,
                           channel->unreadCount, channel->flag == IMChannelEntity::FLAG_AIT ? " (mentioned)" : ""));
      out.Line(fmt::format("    last \"{}\" at {}", channel->lastMessage->messageDesc.str(),
                           channel->lastMessage->messageTime));
      nlohmann::json shown = nlohmann::json::array();
      // `page` is the user's --page value. A null result leaves `shown` empty, so the channel
      // still appears with an empty message array.
      if (const auto messages = store.getSessionChatMessages(channel->channelId, 0, page)) {
        for (const Ref<Message>& message : *messages) {
          TextBody body;
          body.decode(message->content);
          // The time is right-aligned to at least six places, so 42 gets four leading spaces;
          // longer times print in full.
          out.Line(fmt::format("    {:>6} {}: {}", message->messageTime, NameOf(store, message->fromUid),
                               body.content.str()));
          shown.push_back({{"messageId", message->messageId.str()},
                           {"time", message->messageTime},
                           {"from", message->fromUid},
                           {"text", body.content.str()}});
        }
      }
      channels.push_back({{"sessionId", channel->channelId.str()},
                          {"sessionName", channel->channelName.str()},
                          {"sessionType", channel->channelType},
                          {"sortTime", channel->sortTime},
                          {"unreadCount", channel->unreadCount},
                          {"mentioned", channel->flag == IMChannelEntity::FLAG_AIT},
                          {"lastMessage", Summary(*channel->lastMessage)},
                          {"aitMessage", Summary(*channel->aitMessage)},
                          {"messages", shown}});
    }
  }
  out.Json()["channels"] = channels;
}

void PrintUsersAndMails(DBManager& store, CommandOutput& out) {
  // Generic over the list type so it serves both queries; a null list becomes an empty array, and
  // the same array is used for the text line and the JSON.
  auto names = [&store](const auto& list) {
    nlohmann::json j = nlohmann::json::array();
    if (list != nullptr)
      for (const Ref<IMUserEntity>& user : *list) j.push_back(NameOf(store, user->IMUserID));
    return j;
  };
  const nlohmann::json friends = names(store.GetFriends());
  const nlohmann::json blacks = names(store.getBlacks());
  out.Line(fmt::format("friends: {}", friends.dump()));
  out.Line(fmt::format("blacklist: {}", blacks.dump()));
  out.Json()["friends"] = friends;
  out.Json()["blacks"] = blacks;
  nlohmann::json mails = nlohmann::json::array();
  if (const auto all = store.getAllMails()) {
    for (const Ref<MailEntity>& mail : *all) {
      // The text puts the status and flag into words, while the JSON below keeps the stored
      // numbers. Any status other than STATUS_UNREAD prints as read.
      out.Line(fmt::format("mail {} at {} {}{}", mail->mailID, mail->receiveTime,
                           mail->status == MailEntity::STATUS_UNREAD ? "unread" : "read",
                           mail->flag == MailEntity::FLAG_SPECIAL ? " special" : ""));
      mails.push_back({{"mailId", mail->mailID},
                       {"time", mail->receiveTime},
                       {"status", mail->status},
                       {"flag", mail->flag},
                       {"content", mail->content.str()}});
    }
  }
  out.Json()["mails"] = mails;
}

}  // namespace

// Returns 0 whenever it returns; refusals and failures leave as exceptions, invalid_argument for a
// bad option value. The option checks come before anything touches the disk.
int32_t RunChatStoreCommand(const ChatStoreOptions& options, CommandOutput& out) {
  if (options.data.empty()) throw std::invalid_argument("--data names no folder");
  if (options.user <= 0)
    throw std::invalid_argument(WholeNumberRefusal("--user", 1, INT64_MAX, std::to_string(options.user)));
  if (options.page < 0 || options.page > kMaxChatStorePage)
    throw std::invalid_argument(WholeNumberRefusal("--page", 0, kMaxChatStorePage, std::to_string(options.page)));
  // The seed reads before the store opens: a bad one leaves nothing made.
  const nlohmann::json seed = options.import.empty() ? nlohmann::json() : ReadSeed(options.import);
  // Made absolute first, so the path given to the store does not depend on the working directory.
  const fs::path data = fs::absolute(options.data);
  fs::create_directories(data);
  // Lives to the end of the function, so the import and both prints run while the store is open.
  ChatStoreScope scope(data, options.user);
  // Asked for after the scope exists, because the scope is what sets the user's file paths.
  const std::string file = (fs::path(FileTools::Path_DB().str()) / "IMDataBase").string();
  out.Line("store " + file);
  out.Json()["store"] = file;
  // Tests the option and not the seed, so an empty seed object still reports an import of zero
  // entries. Running before the prints makes the output show what was just stored.
  if (!options.import.empty()) Import(*scope.store, options.user, seed, out);
  PrintChannels(*scope.store, options.page, out);
  PrintUsersAndMails(*scope.store, out);
  return 0;
}

}  // namespace tolvane
