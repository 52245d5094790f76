// The chat store against plain SQLite on the same file settings and schema:
// message inserts one at a time and in batches of 100, and the newest-first
// page of 30 a session shows, read row by row into messages. Each store
// benchmark has its yardstick beside it (Raw_*); the store should keep
// inserts at 80 % of the yardstick's rate or better and pages within twice
// its time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "bench/chat_bench_store.h"
#include "im/core/file_tools.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

namespace {

namespace fs = std::filesystem;
using CommonLang::New;
using CommonLang::Ref;

constexpr int kBatch = 100;
constexpr int kPage = 30;
// Rows over both sessions of the page benchmarks, not rows per session: a third of them, 1000, go
// to the session that is paged.
constexpr int kSessionRows = 3000;

// The column order is a contract: kInsert names no columns, so RawScope::Insert binds in this
// order, and Raw_NewestPage reads its cells by position.
const char* const kCreate =
    "CREATE TABLE IF NOT EXISTS DBMessage(_MessageID Text primary key,_SessionID Text,_From Integer,_Time "
    "Integer,_Type Integer,_Content Text,_Status Integer,_AitList Text,_Flag Integer,_FlagMsgId Text,"
    "_ThumbsUpUsers Text,_OperatorUID Integer,_TargetUID Integer,_SystemWordType Integer)";
// Serves the page query: the session is matched by equality and the entries lie in time order, so
// SQLite can walk them backwards and stop at the limit without sorting.
const char* const kIndex = "CREATE INDEX IF NOT EXISTS DBMessage_Session_Time ON DBMessage(_SessionID,_Time)";
const char* const kInsert = "INSERT OR REPLACE INTO DBMessage VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The number n gives both the key and the time, so within one run no insert replaces an earlier
// row, and a higher n is a newer message.
Ref<Message> BenchMessage(int64_t n, const char* session) {
  auto m = New<Message>();
  m->messageId = "bench-" + std::to_string(n);
  m->channelId = session;
  m->fromUid = 7;
  m->messageTime = 1000 + n;
  m->content = "{\"content\":\"a message of the usual length, some forty chars\"}";
  m->status = Message::STATUS_SUCCESS;
  return m;
}

// The store of chat user 42, open.
class StoreScope {
 public:
  explicit StoreScope(const char* name) {
    Platform::Engine::Application::SetPersistentDataPath(ChatBench::Folder("chat-bench", name).string());
    FileTools::InitlizedUserFilePath(42);
    store = DBManager::GetInstance();
    store->CreateDB();
  }
  ~StoreScope() {
    // The store member still holds its reference here, since members are released only after this
    // body has run.
    DBManager::Destroy();
    FileTools::Clear();
  }
  Ref<DBManager> store;
};

// Plain SQLite on the store's settings.
class RawScope {
 public:
  explicit RawScope(const char* name) {
    sqlite3_open((ChatBench::Folder("chat-bench", name) / "IMDataBase").string().c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Unlike the journal mode, which stays with the database file, this setting belongs to the
    // connection. In WAL mode NORMAL leaves the syncing to checkpoints, so a single commit does
    // not wait for one.
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    sqlite3_exec(db, kIndex, nullptr, nullptr, nullptr);
    // Has to follow the table's creation, because preparing resolves the table name against the
    // schema.
    sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
  }
  ~RawScope() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  // Outside a transaction each call commits by itself, as in Raw_InsertSingle; between BEGIN and
  // COMMIT the calls share one commit.
  void Insert(const Message& m) {
    sqlite3_bind_text(insert, 1, m.messageId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, m.channelId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 3, m.fromUid);
    sqlite3_bind_int64(insert, 4, m.messageTime);
    sqlite3_bind_int(insert, 5, m.messageType);
    sqlite3_bind_text(insert, 6, m.content.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 7, m.status);
    sqlite3_bind_text(insert, 8, "", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 9, m.flag);
    sqlite3_bind_text(insert, 10, m.flagMsgId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 11, "", -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 12, m.operatorUid);
    sqlite3_bind_int64(insert, 13, m.targetUid);
    sqlite3_bind_int(insert, 14, m.systemWordType);
    sqlite3_step(insert);
    // Without the reset the next call's binds would fail with SQLITE_MISUSE, as the statement
    // would still count as running.
    sqlite3_reset(insert);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
};

void Store_InsertSingle(benchmark::State& state) {
  StoreScope scope("store-single");
  int64_t n = 0;
  // The message is built inside the timed loop, here and in the yardstick, so both rates carry
  // that cost.
  for (auto _ : state) scope.store->SaveOrUpdateMessage(BenchMessage(n++, "country_3"));
  state.SetItemsProcessed(n);
}
// Without UseRealTime the item rate is worked out from CPU time, so time spent waiting for the
// disk does not count.
BENCHMARK(Store_InsertSingle);

void Raw_InsertSingle(benchmark::State& state) {
  RawScope scope("raw-single");
  int64_t n = 0;
  for (auto _ : state) scope.Insert(*BenchMessage(n++, "country_3"));
  state.SetItemsProcessed(n);
}
BENCHMARK(Raw_InsertSingle);

void Store_InsertBatch(benchmark::State& state) {
  StoreScope scope("store-batch");
  int64_t n = 0;
  for (auto _ : state) {
    auto batch = New<CommonLang::List<Ref<Message>>>();
    for (int i = 0; i < kBatch; ++i) batch->Add(BenchMessage(n++, "country_3"));
    scope.store->SaveMoreMessage(batch);
  }
  // n counts messages, not batches, so the rate compares directly with the single inserts.
  state.SetItemsProcessed(n);
}
BENCHMARK(Store_InsertBatch);

void Raw_InsertBatch(benchmark::State& state) {
  RawScope scope("raw-batch");
  int64_t n = 0;
  for (auto _ : state) {
    sqlite3_exec(scope.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kBatch; ++i) scope.Insert(*BenchMessage(n++, "country_3"));
    sqlite3_exec(scope.db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(Raw_InsertBatch);

void Store_NewestPage(benchmark::State& state) {
  StoreScope scope("store-page");
  auto batch = New<CommonLang::List<Ref<Message>>>();
  // Every third row goes to the paged session, so its rows lie scattered among the other session's
  // in the table.
  for (int i = 0; i < kSessionRows; ++i) batch->Add(BenchMessage(i, i % 3 == 0 ? "country_3" : "union_3_55"));
  scope.store->SaveMoreMessage(batch);
  int32_t offset = 0;
  for (auto _ : state) {
    auto page = scope.store->getSessionChatMessages("country_3", offset, kPage);
    benchmark::DoNotOptimize(page);
    // The modulus is 3000 / 3 - 30 = 970, so an offset stays below 970 and a full page always
    // remains: after 960 comes 990 % 970 = 20.
    offset = (offset + kPage) % (kSessionRows / 3 - kPage);
  }
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(Store_NewestPage);

void Raw_NewestPage(benchmark::State& state) {
  RawScope scope("raw-page");
  // One transaction for the whole fill, which runs before the timed loop.
  sqlite3_exec(scope.db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < kSessionRows; ++i) scope.Insert(*BenchMessage(i, i % 3 == 0 ? "country_3" : "union_3_55"));
  sqlite3_exec(scope.db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* page = nullptr;
  // The rowid settles the order of messages with equal times, so that pages neither repeat nor
  // skip rows.
  sqlite3_prepare_v2(scope.db,
                     "SELECT * FROM DBMessage WHERE _SessionID=? ORDER BY _Time DESC, rowid DESC LIMIT ? OFFSET ?",
                     -1, &page, nullptr);
  int32_t offset = 0;
  for (auto _ : state) {
    auto rows = New<CommonLang::List<Ref<Message>>>();
    sqlite3_bind_text(page, 1, "country_3", -1, SQLITE_STATIC);
    sqlite3_bind_int(page, 2, kPage);
    sqlite3_bind_int(page, 3, offset);
    while (sqlite3_step(page) == SQLITE_ROW) {
      auto m = New<Message>();
      // Column indexes start at 0 while bind indexes start at 1. The text pointer is valid only
      // until the next step or reset.
      m->messageId = reinterpret_cast<const char*>(sqlite3_column_text(page, 0));
      m->channelId = reinterpret_cast<const char*>(sqlite3_column_text(page, 1));
      m->fromUid = sqlite3_column_int64(page, 2);
      m->messageTime = sqlite3_column_int64(page, 3);
      m->messageType = sqlite3_column_int(page, 4);
      m->content = reinterpret_cast<const char*>(sqlite3_column_text(page, 5));
      m->status = sqlite3_column_int(page, 6);
      rows->Add(m);
    }
    // Ends this read and frees the statement for the next offset.
    sqlite3_reset(page);
    benchmark::DoNotOptimize(rows);
    offset = (offset + kPage) % (kSessionRows / 3 - kPage);
  }
  // Must come before the scope closes the connection at the end of the function.
  sqlite3_finalize(page);
  state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(Raw_NewestPage);

}  // namespace

BENCHMARK_MAIN();
