#include "im/store/db_manager.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "base/files/confined_folder.h"

#include "game_utils/fun.h"
#include "im/core/file_tools.h"
#include "im/core/message.h"
#include "im/store/db_application.h"
#include "im/store/db_im_channel.h"
#include "im/store/db_im_message.h"
#include "im/store/db_mail.h"
#include "im/store/db_schema.h"
#include "im/store/db_user.h"
#include "platform/engine/screen.h"

namespace {

std::mutex gInstanceMutex;
CommonLang::Ref<DBManager> gInstance;
std::atomic<int32_t> gOpenConnections{0};

// The folder the chat user folders lie in: the persistent data folder.
CommonLang::ConfinedFolder DBDataFolder() {
  return CommonLang::ConfinedFolder(Platform::Engine::Application::PersistentDataPath(),
                                    "the persistent data folder", "chat store");
}

// The store file in `directory`, its folder taken at its real path. Throws
// DBException when the folder does not lie in the persistent data folder,
// or resolves out of it.
std::filesystem::path DBStoreFile(const std::string& directory) {
  const CommonLang::ConfinedFolder data = DBDataFolder();
  const std::filesystem::path folder(directory);
  if (!CommonLang::LexicallyInside(data.Root(), folder))
    throw DBException("the chat store folder '" + directory + "' is not in the persistent data folder '" +
                      data.Root().string() + "'");
  try {
    return data.WritablePathOf(folder) / std::string(DataBase::SQL_NAME);
  } catch (const CommonLang::PathRefusedException& e) {
    throw DBException(e.what());
  }
}

// Throws DBException unless the file the connection opened lies where the
// store belongs (a link swapped in while it was opened would not).
void DBCheckOpenedFile(sqlite3* db, const std::string& directory) {
  const char* opened = sqlite3_db_filename(db, "main");
  if (opened == nullptr || *opened == '\0') return;
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(opened, ec);
  const std::filesystem::path expected = DBStoreFile(directory);
  if (ec || real != expected)
    throw DBException("the chat store '" + expected.string() + "' was opened as '" + std::string(opened) + "'");
}

}  // namespace

void DBManager::ConnectionCloser::operator()(sqlite3* db) const noexcept {
  // close_v2 waits for any statement a reader still holds, so a reader
  // that outlives the connection never touches freed memory.
  sqlite3_close_v2(db);
  gOpenConnections.fetch_sub(1, std::memory_order_relaxed);
}

DBManager::DBManager() = default;

DBManager::~DBManager() = default;

CommonLang::Ref<DBManager> DBManager::GetInstance() {
  std::lock_guard guard(gInstanceMutex);
  if (!gInstance) gInstance = std::make_shared<DBManager>();
  return gInstance;
}

void DBManager::Destroy() {
  CommonLang::Ref<DBManager> manager;
  {
    std::lock_guard guard(gInstanceMutex);
    manager = std::move(gInstance);
  }
  if (manager) manager->Clear();
}

void DBManager::ResetForTests() {
  Destroy();
  DataBase::ResetForTests();
}

int32_t DBManager::OpenConnectionsForTests() {
  return gOpenConnections.load(std::memory_order_relaxed);
}

bool DBManager::Connecting() const {
  std::lock_guard guard(mLock);
  return mConnecting;
}

void DBManager::Connecting(bool value) {
  std::lock_guard guard(mLock);
  mConnecting = value;
}

sqlite3* DBManager::Connection() const {
  if (!connection) throw DBException(std::string(DB_NOT_OPEN_TEXT));
  return connection.get();
}

std::string DBManager::DBDirectory() { return FileTools::Path_DB().str(); }

void DBManager::Clear() {
  auto lock = Lock();
  connection.reset();
  ++mConnectionGeneration;
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  dbMessage.reset();
  dBIMSession.reset();
  dbMail.reset();
  dBUser.reset();
  dBApplication.reset();
  mTransactionDepth = 0;
  Fun::OutputLog(1, "DBManager Clear");
  mConnecting = false;
}

void DBManager::CreateDB() {
  auto lock = Lock();
  Fun::OutputLog(1, "DBManager CreateDB");
  try {
    MakeTables();
    const std::string directory = DBDirectory();
    // Never a bare file name: that would open a store in the working
    // directory, or keep writing a previous user's.
    if (directory.empty()) throw DBException("no chat user folder for the store");
    connection.reset();
    ++mConnectionGeneration;
    mTransactionDepth = 0;
    const std::filesystem::path path = DBStoreFile(directory);
    sqlite3* raw = nullptr;
    // The folder is at its real path, so a link left is the file's own:
    // the store is opened only as a plain file.
    const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (raw != nullptr) gOpenConnections.fetch_add(1, std::memory_order_relaxed);
    connection.reset(raw);
    if (rc != SQLITE_OK) {
      if (rc == SQLITE_CANTOPEN_SYMLINK || sqlite3_extended_errcode(raw) == SQLITE_CANTOPEN_SYMLINK)
        throw DBException("the chat store '" + path.string() + "' is a link; the store opens only a plain file");
      throw DBException("open of '" + path.string() + "' failed: " +
                        std::string(raw ? sqlite3_errmsg(raw) : "out of memory"));
    }
    DBCheckOpenedFile(raw, directory);
    // Another connection on the file (a second client of the user) is
    // waited for, rather than failing the statement at once.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    for (const char* setting : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
      if (sqlite3_exec(raw, setting, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw DBException(std::string(setting) + ": " + sqlite3_errmsg(raw));
      }
    }
    CreateTables();
    mConnecting = true;
  } catch (const std::exception& e) {
    connection.reset();
    ++mConnectionGeneration;
    mTransactionDepth = 0;
    Fun::LogErr(e.what());
    mConnecting = false;
  }
}

void DBManager::CreateConnection() {
  auto lock = Lock();
  connection.reset();
  ++mConnectionGeneration;
  mTransactionDepth = 0;
}

::DBMail* DBManager::DBMail() {
  auto lock = Lock();
  if (!EnsureMailStore()) return nullptr;
  return dbMail.get();
}

bool DBManager::EnsureMailStore() {
  if (dbMail) return true;
  if (DBDirectory().empty()) {
    Fun::LogErr("DBManager: no chat user has logged in; the mail store stays closed");
    return false;
  }
  CreateDB();
  return dbMail != nullptr;
}

void DBManager::MakeTables() {
  dbMessage = std::make_shared<DBIMMessage>(*this);
  dBIMSession = std::make_shared<DBIMChannel>(*this);
  dBUser = std::make_shared<DBUser>(*this);
  dbMail = std::make_shared<::DBMail>(*this);
  dBApplication = std::make_shared<DBApplication>(*this);
}

void DBManager::CreateTables() {
  // The tables there are checked (and a legacy one migrated) before the
  // missing ones are made: a file of a form the store does not know is
  // left as it was.
  DBTransaction transaction(*this);
  CheckTables();
  dbMessage->CreateTable(DBIMMessage::CREATE_TABLE);
  dBIMSession->CreateTable(DBIMChannel::CREATE_TB);
  dBUser->CreateTable(DBUser::CREATE_TABLE);
  dbMail->CreateTable(::DBMail::CREATE_TB);
  dBApplication->CreateTable(DBApplication::CREATE_TABLE);
  transaction.Commit();
  dbMessage->CreateTable(DBIMMessage::CREATE_INDEX);
}

void DBManager::CheckTables() {
  const std::pair<std::string_view, std::string_view> tables[] = {
      {DBIMMessage::TABLE_NAME, DBIMMessage::CREATE_TABLE}, {DBIMChannel::TABLE_NAME, DBIMChannel::CREATE_TB},
      {DBUser::TABLE_NAME, DBUser::CREATE_TABLE},           {::DBMail::TABLE_NAME, ::DBMail::CREATE_TB},
      {DBApplication::TABLE_NAME, DBApplication::CREATE_TABLE},
  };
  for (const auto& [table, create] : tables) {
    for (const std::string& column : DBCheckTable(Connection(), table, create))
      Fun::OutputLog(1, "DBManager added the column " + column + " to the legacy table " + std::string(table));
  }
}

// ------------------------------------------------------------- messages

bool DBManager::SaveOrUpdateMessage(const CommonLang::Ref<Message>& message) {
  auto lock = Lock();
  return Require(dbMessage).SaveOrUpdate(message);
}

void DBManager::SaveMessage(const CommonLang::Ref<Message>& message) {
  auto lock = Lock();
  Require(dbMessage).Save(message);
}

int32_t DBManager::SaveMoreMessage(const DBEntityList<Message>& messages) {
  if (!messages || messages->Count() == 0) return -1;
  auto lock = Lock();
  return Require(dbMessage).SaveOrUpdate(messages);
}

DBEntityList<Message> DBManager::getSessionAllChatMessage(const CommonLang::Str& sessionId) {
  auto lock = Lock();
  return Require(dbMessage).GetChannelAllMessages(sessionId);
}

DBEntityList<Message> DBManager::getSessionChatMessages(const CommonLang::Str& sessionId,
                                                        int32_t offset, int32_t count) {
  auto lock = Lock();
  return Require(dbMessage).GetChannelMessages(sessionId, offset, count);
}

DBEntityList<Message> DBManager::getSessionChatMessagesBeforeTime(
    const CommonLang::Str& sessionId, int64_t time, int32_t offset, int32_t count) {
  auto lock = Lock();
  return Require(dbMessage).GetMessageListBeforeTime(sessionId, offset, time, count);
}

DBEntityList<Message> DBManager::getSessionChatMessagesAfterTime(
    const CommonLang::Str& sessionId, int64_t time, int32_t offset, int32_t count) {
  auto lock = Lock();
  return Require(dbMessage).GetMessageListAfterTime(sessionId, offset, time, count);
}

CommonLang::Ref<Message> DBManager::GetMessage(const CommonLang::Str& messageId) {
  auto lock = Lock();
  return Require(dbMessage).GetMessage(messageId);
}

void DBManager::DeleteChannelAllMessages(const CommonLang::Str& sessionId) {
  auto lock = Lock();
  Require(dbMessage).DeleteChannelAllMessages(sessionId);
}

void DBManager::DeleteAllMessages() {
  auto lock = Lock();
  Require(dbMessage).DeleteAllMessages();
}

void DBManager::DeleteMessage(const CommonLang::Ref<Message>& message) {
  auto lock = Lock();
  DBIMMessage& table = Require(dbMessage);
  if (message) table.DeleteMessage(message->messageId);
}

CommonLang::Ref<Message> DBManager::GetSessionLastChatMessage(const CommonLang::Str& sessionId) {
  auto lock = Lock();
  auto all = Require(dbMessage).GetChannelAllMessages(sessionId);
  if (!all || all->Count() == 0) return nullptr;
  std::vector<CommonLang::Ref<Message>> sorted;
  for (int32_t i = 0; i < all->Count(); ++i) sorted.push_back((*all)[i]);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->messageTime < b->messageTime; });
  // The earliest text message, not the newest: kept for result parity.
  for (const auto& m : sorted) {
    if (m->messageType == Message::TYPE_TEXT) return m;
  }
  return nullptr;
}
