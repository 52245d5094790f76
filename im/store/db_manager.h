#pragma once

// DBManager: the single owner of the chat store's connection (one SQLite
// file per chat user, "IMDataBase" in the user's database folder) and of
// its five table objects. Every operation forwards to one table.
//
// Threading: the main thread and the page-loading workers call it. One
// re-entrant store lock guards the connection and the table objects; it is
// held for each operation, for a batch from its begin to its commit, and
// for a query until its rows are read. Callers that may outlive a Destroy
// keep the manager alive through the Ref that GetInstance returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/lang/str.h"
#include "im/store/data_base.h"

struct sqlite3;
class Message;
class IMChannelEntity;
class IMUserEntity;
class MailEntity;
class ApplicationEntity;
class DBIMMessage;
class DBIMChannel;
class DBUser;
class DBMail;
class DBApplication;

class DBManager {
 public:
  static constexpr int32_t VERSION = 1;
  // How long a statement waits for another connection's lock on the file.
  static constexpr int32_t kBusyTimeoutMs = 3000;

  // Deletes one session with its messages and tells the chat core; given
  // by the chat facade, used by the filtered session list.
  using DeleteSessionHandler = std::function<void(const CommonLang::Str& sessionId)>;
  // Answers the logged-in chat user id.
  using LoginUserIdGetter = std::function<int64_t()>;

  DBManager();
  ~DBManager();
  DBManager(const DBManager&) = delete;
  DBManager& operator=(const DBManager&) = delete;

  // Returns the single manager, making it on first use (thread-safe).
  static CommonLang::Ref<DBManager> GetInstance();
  // Clears the manager, if any, and drops it.
  static void Destroy();
  static void ResetForTests();

  // Closes the store: statements released, connection and tables dropped.
  void Clear();
  // Opens the store in the current user database folder and creates the
  // missing tables; a failure is logged and leaves Connecting false. The
  // folder must resolve inside the persistent data folder and the file must
  // be no link; each table is checked against its columns (a legacy table
  // that ends early gets the columns added since; any other form fails the
  // open, naming the table and the column).
  void CreateDB();
  // Closes the connection; the next statement fails as not open.
  void CreateConnection();
  void deleteDB() {}

  int32_t Version() const { return version; }
  void Version(int32_t value) { version = value; }
  bool Connecting() const;
  void Connecting(bool value);

  // Returns the mail table, opening the store first when there is none;
  // null when it cannot be opened (no chat user folder yet).
  ::DBMail* DBMail();

  // The store lock. Taken by every operation; callers may take it to run
  // several operations as one step.
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mLock); }
  // REQUIRES: the store lock is held. Throws DBException when not open.
  sqlite3* Connection() const;
  // The directory the store opens in (the chat user's "DB/" folder).
  static std::string DBDirectory();
  // The connections open in the process, for tests.
  static int32_t OpenConnectionsForTests();

  // --- messages
  bool SaveOrUpdateMessage(const CommonLang::Ref<Message>& message);
  // Stores a message without asking whether its id was stored before.
  void SaveMessage(const CommonLang::Ref<Message>& message);
  // -1 for a null or empty list, without touching the store.
  int32_t SaveMoreMessage(const DBEntityList<Message>& messages);
  DBEntityList<Message> getSessionAllChatMessage(const CommonLang::Str& sessionId);
  DBEntityList<Message> getSessionChatMessages(const CommonLang::Str& sessionId, int32_t offset,
                                               int32_t count);
  DBEntityList<Message> getSessionChatMessagesBeforeTime(const CommonLang::Str& sessionId,
                                                         int64_t time, int32_t offset,
                                                         int32_t count);
  DBEntityList<Message> getSessionChatMessagesAfterTime(const CommonLang::Str& sessionId,
                                                        int64_t time, int32_t offset,
                                                        int32_t count);
  CommonLang::Ref<Message> GetMessage(const CommonLang::Str& messageId);
  void DeleteMessage(const CommonLang::Ref<Message>& message);
  void DeleteChannelAllMessages(const CommonLang::Str& sessionId);
  void DeleteAllMessages();
  CommonLang::Ref<Message> GetSessionLastChatMessage(const CommonLang::Str& sessionId);

  // --- sessions (db_manager_tables.cpp)
  bool SaveIMSession(const CommonLang::Ref<IMChannelEntity>& session);
  // Rewrites a session the caller knows to be stored, without the look-up.
  void ReplaceIMSession(const CommonLang::Ref<IMChannelEntity>& session);
  void SaveIMSession(const DBEntityList<IMChannelEntity>& sessions);
  void RemoveIMSession(const CommonLang::Str& sessionId);
  void RemoveAllSession();
  CommonLang::Ref<IMChannelEntity> GetChannelEntity(const CommonLang::Str& sessionId);
  DBEntityList<IMChannelEntity> GetAllChannelEntitys();
  void SetDeleteSessionHandler(DeleteSessionHandler handler);
  void SetLoginUserIdGetter(LoginUserIdGetter getter);
  int32_t SessionCount() const { return sessionCount; }

  // --- users (db_manager_tables.cpp)
  void SaveUser(const CommonLang::Ref<IMUserEntity>& user);
  void SaveUsers(const DBEntityList<IMUserEntity>& users);
  void removeUser(int64_t userId);
  CommonLang::Ref<IMUserEntity> GetUserEntity(int64_t userId);
  CommonLang::Ref<IMUserEntity> GetUserEntityByGameUserId(int64_t gameUserId);
  DBEntityList<IMUserEntity> getUsers(const DBIdList& userIds);
  DBEntityList<IMUserEntity> GetFriends();
  DBEntityList<IMUserEntity> getBlacks();
  DBEntityList<IMUserEntity> getAllUsers();

  // --- mails (db_manager_tables.cpp); each opens the store on demand
  void saveMail(const CommonLang::Ref<MailEntity>& mail);
  void saveMails(const DBEntityList<MailEntity>& mails);
  DBEntityList<MailEntity> getAllMails();
  DBEntityList<MailEntity> getMails(int32_t offset, int32_t count);
  CommonLang::Ref<MailEntity> getMail(int64_t mailId);
  DBEntityList<MailEntity> getUnreadMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getReadedMails(int32_t offset, int32_t count);
  DBEntityList<MailEntity> getMailsByFlag(int32_t flag, int32_t offset, int32_t count);
  void deleteMail(int64_t mailId);
  void deleteMails(const DBIdList& mailIds);

  // --- applications (db_manager_tables.cpp)
  DBEntityList<ApplicationEntity> getApplications(int32_t type);
  DBEntityList<ApplicationEntity> GetApplications(int32_t type, int32_t operate);
  void appendApplication(const CommonLang::Ref<ApplicationEntity>& application);
  void UpdateApplication(const CommonLang::Ref<ApplicationEntity>& application);
  void appendApplications(const DBEntityList<ApplicationEntity>& applications);
  void deleteApplication(int64_t applicationId);
  void deleteApplications(const DBIdList& applicationIds);
  CommonLang::Ref<ApplicationEntity> getApplication(int64_t applicationId);

  // REQUIRES: the store lock is held. The table objects; null while closed.
  DBIMMessage* MessageTable() const { return dbMessage.get(); }
  DBIMChannel* SessionTable() const { return dBIMSession.get(); }
  DBUser* UserTable() const { return dBUser.get(); }
  DBApplication* ApplicationTable() const { return dBApplication.get(); }
  ::DBMail* MailTable() const { return dbMail.get(); }

  // REQUIRES: the store lock is held. The nesting depth of DBTransaction.
  int32_t& TransactionDepth() { return mTransactionDepth; }
  // REQUIRES: the store lock is held. Changes whenever the connection is
  // dropped or replaced, so a transaction never ends on another one.
  uint64_t ConnectionGeneration() const { return mConnectionGeneration; }

 private:
  struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept;
  };

  // Throws DBException(DB_NOT_OPEN_TEXT) when `table` is null.
  template <class T>
  static T& Require(const std::shared_ptr<T>& table);
  // Opens the store when there is no mail table; false (logged) when the
  // store cannot be opened for want of a chat user folder.
  bool EnsureMailStore();
  // Make the five table objects; run their create statements in order.
  void MakeTables();
  void CreateTables();
  // REQUIRES: a transaction is open. Checks the columns of every table
  // there, migrating a legacy form; throws DBException for a form the
  // store does not know.
  void CheckTables();

  int32_t version = VERSION;
  // Shared only so that this header may leave the table types incomplete.
  std::shared_ptr<DBIMMessage> dbMessage;
  std::shared_ptr<DBIMChannel> dBIMSession;
  std::shared_ptr<::DBMail> dbMail;
  std::shared_ptr<DBUser> dBUser;
  std::shared_ptr<DBApplication> dBApplication;
  std::unique_ptr<sqlite3, ConnectionCloser> connection;
  bool mConnecting = false;
  int32_t sessionCount = 0;
  int32_t mTransactionDepth = 0;
  uint64_t mConnectionGeneration = 0;
  DeleteSessionHandler mDeleteSessionHandler;
  LoginUserIdGetter mLoginUserIdGetter;
  mutable std::recursive_mutex mLock;
};

template <class T>
T& DBManager::Require(const std::shared_ptr<T>& table) {
  if (!table) throw DBException(std::string(DB_NOT_OPEN_TEXT));
  return *table;
}
