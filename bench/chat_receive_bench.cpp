// Recording received messages: the message controller's receive road (the
// session read, the duplicate check, the time divider, the message and the
// session update, one transaction a message, then the event) on a real
// store, against plain SQLite doing the same statements with prepared
// statements in one transaction a message. No connection is needed. Rates
// are on the wall clock, as a player waits for them: each message ends in
// a commit to disk. The road should keep 80 % of the yardstick's rate or
// better; it runs two primary-key look-ups more (the facade's divider save
// and the store's session save ask whether the row was there) and decodes
// and encodes the session's summaries.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/lang/object.h"
#include "bench/chat_bench_store.h"
#include "im/core/file_tools.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_sdk_center.h"
#include "im/core/message.h"
#include "im/core/message_ctrl.h"
#include "im/core/uuid.h"
#include "im/store/db_im_channel.h"
#include "im/store/db_im_message.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

namespace {

namespace fs = std::filesystem;
using CommonLang::New;
using CommonLang::Ref;

constexpr int64_t kSelf = 42;
constexpr const char* kSession = "country_3";
constexpr const char* kContent = "{\"content\":\"a message of the usual length, some forty chars\"}";

Ref<Message> Received(int64_t n) {
  auto m = New<Message>();
  m->messageId = "recv-" + std::to_string(n);
  m->channelId = kSession;
  m->fromUid = 7;
  m->messageTime = 1000 + 2 * n;
  m->messageType = Message::TYPE_TEXT;
  m->content = kContent;
  return m;
}

// The store of chat user 42 with one country session, the facade's user
// set, and the event queue emptied as the chat thread would.
class RoadScope {
 public:
  RoadScope() {
    ChatBench::OpenStore(ChatBench::Folder("chat-receive-bench", "road"), kSelf, kSession);
    store = DBManager::GetInstance();
  }
  ~RoadScope() { ChatBench::CloseStore(); }
  Ref<DBManager> store;
};

void Road_ReceiveMessage(benchmark::State& state) {
  RoadScope scope;
  int64_t n = 0;
  for (auto _ : state) {
    MessageCtrl::ReceiveMessage(Received(n++));
    if ((n & 63) == 0) IMEventManager::GetInstance().Update();
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(Road_ReceiveMessage)->UseRealTime();

// The same statements on plain SQLite with the store's file settings.
class RawScope {
 public:
  RawScope() {
    sqlite3_open((ChatBench::Folder("chat-receive-bench", "raw") / "IMDataBase").string().c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, std::string(DBIMMessage::CREATE_TABLE).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, std::string(DBIMMessage::CREATE_INDEX).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, std::string(DBIMChannel::CREATE_TB).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO IMChatSession VALUES('country_3','','',1,0,0,0,'[42]',0,0,"
                 "'{\"messageId\":\"\",\"messageTime\":0,\"messageDesc\":\"\"}',"
                 "'{\"messageId\":\"\",\"messageTime\":0,\"messageDesc\":\"\"}',"
                 "'{\"messageId\":\"\",\"messageTime\":0,\"messageDesc\":\"\"}',0,0,0,0)",
                 nullptr, nullptr, nullptr);
    Prepare("SELECT * FROM IMChatSession WHERE _sessionId=?", &selectSession);
    Prepare("SELECT * FROM DBMessage WHERE _MessageID=?", &selectMessage);
    Prepare("INSERT OR REPLACE INTO DBMessage VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)", &insertMessage);
    Prepare("INSERT OR REPLACE INTO IMChatSession VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", &saveSession);
  }
  ~RawScope() {
    for (sqlite3_stmt* s : {selectSession, selectMessage, insertMessage, saveSession}) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  void Receive(const Message& m) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_text(selectSession, 1, kSession, -1, SQLITE_STATIC);
    std::string cells[17];
    if (sqlite3_step(selectSession) == SQLITE_ROW) {
      for (int i = 0; i < 17; ++i) {
        const unsigned char* text = sqlite3_column_text(selectSession, i);
        cells[i] = text ? reinterpret_cast<const char*>(text) : "";
      }
    }
    sqlite3_reset(selectSession);
    sqlite3_bind_text(selectMessage, 1, m.messageId.c_str(), -1, SQLITE_STATIC);
    const bool duplicate = sqlite3_step(selectMessage) == SQLITE_ROW;
    sqlite3_reset(selectMessage);
    if (!duplicate) {
      // A new UUID, as the road's divider gets: random keys touch other
      // index pages than counted ones.
      const std::string dividerId = MessageUuid::NewText().str();
      Insert(dividerId.c_str(), m.messageTime - 1, Message::TYPE_SYSTEM, "", 5);
      Insert(m.messageId.c_str(), m.messageTime, m.messageType, m.content.c_str(), 0);
      const std::string last = "{\"messageId\":\"" + m.messageId.str() + "\",\"messageTime\":" +
                               std::to_string(m.messageTime) + ",\"messageDesc\":\"text\"}";
      for (int i = 0; i < 17; ++i) {
        if (i == 4) {
          sqlite3_bind_int64(saveSession, 5, m.messageTime);
        } else if (i == 10) {
          sqlite3_bind_text(saveSession, 11, last.c_str(), -1, SQLITE_TRANSIENT);
        } else {
          sqlite3_bind_text(saveSession, i + 1, cells[i].c_str(), -1, SQLITE_TRANSIENT);
        }
      }
      sqlite3_step(saveSession);
      sqlite3_reset(saveSession);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }

 private:
  void Prepare(const char* sql, sqlite3_stmt** statement) { sqlite3_prepare_v2(db, sql, -1, statement, nullptr); }
  void Insert(const char* id, int64_t time, int32_t type, const char* content, int32_t word) {
    sqlite3_bind_text(insertMessage, 1, id, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insertMessage, 2, kSession, -1, SQLITE_STATIC);
    sqlite3_bind_int64(insertMessage, 3, 7);
    sqlite3_bind_int64(insertMessage, 4, time);
    sqlite3_bind_int(insertMessage, 5, type);
    sqlite3_bind_text(insertMessage, 6, content, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insertMessage, 7, Message::STATUS_SUCCESS);
    sqlite3_bind_text(insertMessage, 8, "", -1, SQLITE_STATIC);
    sqlite3_bind_int(insertMessage, 9, 0);
    sqlite3_bind_text(insertMessage, 10, "", -1, SQLITE_STATIC);
    sqlite3_bind_text(insertMessage, 11, "", -1, SQLITE_STATIC);
    sqlite3_bind_int64(insertMessage, 12, kSelf);
    sqlite3_bind_int64(insertMessage, 13, 0);
    sqlite3_bind_int(insertMessage, 14, word);
    sqlite3_step(insertMessage);
    sqlite3_reset(insertMessage);
  }

  sqlite3* db = nullptr;
  sqlite3_stmt* selectSession = nullptr;
  sqlite3_stmt* selectMessage = nullptr;
  sqlite3_stmt* insertMessage = nullptr;
  sqlite3_stmt* saveSession = nullptr;
};

void Raw_ReceiveMessage(benchmark::State& state) {
  RawScope scope;
  int64_t n = 0;
  for (auto _ : state) {
    scope.Receive(*Received(n++));
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(Raw_ReceiveMessage)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
