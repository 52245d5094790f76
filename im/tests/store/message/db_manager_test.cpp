#include "im/store/db_manager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "im/core/im_user_entity.h"

#include "im/store/db_application.h"
#include "im/store/db_im_channel.h"
#include "im/store/db_im_message.h"
#include "im/store/db_mail.h"
#include "im/store/db_user.h"
#include "im/tests/store/message/store_fixture.h"

namespace im_store_testing {
namespace {

using DBManagerTest = StoreTest;

// SQLite keeps the statement text without its "IF NOT EXISTS".
std::string AsStored(std::string_view create) {
  std::string s(create);
  const std::string clause = "IF NOT EXISTS ";
  s.erase(s.find(clause), clause.size());
  return s;
}

TEST_F(DBManagerTest, CreateDBWritesTheFiveTablesInOrderThenTheIndex) {
  Open();
  const auto rows = Raw("SELECT type,name,sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid");
  const std::vector<std::vector<std::string>> expected = {
      {"table", "DBMessage", AsStored(DBIMMessage::CREATE_TABLE)},
      {"table", "IMChatSession", AsStored(DBIMChannel::CREATE_TB)},
      {"table", "DBUser", AsStored(DBUser::CREATE_TABLE)},
      {"table", "DBMail", AsStored(::DBMail::CREATE_TB)},
      {"table", "IMApplication", AsStored(DBApplication::CREATE_TABLE)},
      {"index", "DBMessage_SessionID_Time", AsStored(DBIMMessage::CREATE_INDEX)},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(Raw("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
  EXPECT_TRUE(std::filesystem::exists(FileTools::Path_DB().str() + "IMDataBase"));
}

TEST_F(DBManagerTest, ALegacyFileKeepsItsRowsAndGainsTheMissingTables) {
  // A file written by an older build: two of the tables, no index.
  Raw(std::string(DBIMMessage::CREATE_TABLE));
  Raw(std::string(::DBMail::CREATE_TB));
  Raw("INSERT INTO DBMessage VALUES('m1','s1',7,100,0,'hello',1,'[3]',0,'',NULL,0,0,0)");
  Raw("INSERT INTO DBMail VALUES(9,500,0,1,'mail')");

  DBManager& store = Open();
  const auto m = store.GetMessage("m1");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->content.str(), "hello");
  EXPECT_EQ(m->fromUid, 7);
  ASSERT_TRUE(m->aitList);
  EXPECT_EQ(m->aitList->Count(), 1);
  EXPECT_FALSE(m->thumbsUpUserList);  // NULL reads as absent
  EXPECT_EQ(Raw("SELECT * FROM DBMail"),
            (std::vector<std::vector<std::string>>{{"9", "500", "0", "1", "mail"}}));
  EXPECT_EQ(Raw("SELECT count(*) FROM sqlite_master WHERE type='table'"),
            (std::vector<std::vector<std::string>>{{"5"}}));
}

// Rows are read by position, so each table is checked when the store
// opens: an earlier build's table that ends early gains the columns added
// since and keeps its rows; every other form keeps the store closed, with
// a line naming the table and the column, and the file as it was.
TEST_F(DBManagerTest, OpeningChecksEveryTableAndMigratesOnlyATableThatEndsEarly) {
  struct Case {
    const char* name;
    std::string create;  // the file's own table
    const char* said;    // "" when the store opens
  } cases[] = {
      {"messages without their last three columns",
       "CREATE TABLE DBMessage(_MessageID Text primary key,_SessionID Text,_From Integer,_Time Integer,"
       "_Type Integer,_Content Text,_Status Integer,_AitList Text,_Flag Integer,_FlagMsgId Text,"
       "_ThumbsUpUsers Text)",
       ""},
      {"users of one column", "CREATE TABLE DBUser(_UserID Integer primary key)", ""},
      {"a column renamed", "CREATE TABLE DBMail(MailId Integer primary key,Time Integer,Content Text)",
       "DBMail has the column 'Content' (TEXT) where 'Status' (INTEGER) belongs"},
      {"a column retyped", "CREATE TABLE DBUser(_UserID Integer primary key,_GameUserID Text)",
       "DBUser has the column '_GameUserID' (TEXT) where '_GameUserID' (INTEGER) belongs"},
      {"the key lost", "CREATE TABLE IMApplication(_Application_ID Integer,_Type Integer)",
       "IMApplication has the column '_Application_ID' (INTEGER) where '_Application_ID' (INTEGER, the key)"},
      {"a column past the last",
       "CREATE TABLE DBUser(_UserID Integer primary key,_GameUserID Integer,_GameUserInfo Text,_Flag Integer,"
       "_Relation Integer,_Extra Text)",
       "DBUser has a column '_Extra' (TEXT) past its last, '_Relation'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DBManager::ResetForTests();
    std::filesystem::remove(DbFile());
    Raw(c.create);
    Platform::Engine::LogCapture capture;
    auto store = DBManager::GetInstance();
    store->CreateDB();
    if (*c.said == '\0') {
      ASSERT_TRUE(store->Connecting());
      // The rows written now fit every table.
      store->SaveMessage(Msg("m", "s", 1));
      auto user = CommonLang::New<IMUserEntity>();
      user->IMUserID = 5;
      store->SaveUser(user);
      EXPECT_TRUE(store->GetMessage("m"));
      EXPECT_TRUE(store->GetUserEntity(5));
    } else {
      EXPECT_FALSE(store->Connecting());
      EXPECT_TRUE(AnyLineHas(capture, c.said)) << ::testing::PrintToString(capture.Lines());
      EXPECT_EQ(Raw("SELECT count(*) FROM sqlite_master WHERE type='table'"),
                (std::vector<std::vector<std::string>>{{"1"}}));  // nothing created beside it
    }
  }
}

TEST_F(DBManagerTest, ALegacyTableKeepsItsRowsWithTheAddedColumnsEmpty) {
  Raw("CREATE TABLE DBMessage(_MessageID Text primary key,_SessionID Text,_From Integer,_Time Integer,"
      "_Type Integer,_Content Text,_Status Integer,_AitList Text,_Flag Integer,_FlagMsgId Text,"
      "_ThumbsUpUsers Text)");
  Raw("INSERT INTO DBMessage VALUES('old','s',7,100,0,'hi',1,'[3]',0,'','')");
  DBManager& store = Open();
  const auto old = store.GetMessage("old");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->content.str(), "hi");
  EXPECT_EQ(old->operatorUid, 0);
  EXPECT_EQ(old->systemWordType, 0);
  EXPECT_EQ(Raw("SELECT name FROM pragma_table_info('DBMessage') WHERE cid>=11"),
            (std::vector<std::vector<std::string>>{{"_OperatorUID"}, {"_TargetUID"}, {"_SystemWordType"}}));
}

// The store file a link, or its folder one that leads out: nothing opens,
// and nothing is written where the link points.
TEST_F(DBManagerTest, TheStoreIsNeverOpenedThroughALink) {
  const std::filesystem::path outside = mDir.Path() / "outside.db";
  std::ofstream(outside).flush();
  std::filesystem::create_symlink(outside, DbFile());
  Platform::Engine::LogCapture capture;
  auto store = DBManager::GetInstance();
  store->CreateDB();
  EXPECT_FALSE(store->Connecting());
  EXPECT_TRUE(AnyLineHas(capture, "is a link")) << ::testing::PrintToString(capture.Lines());
  EXPECT_EQ(std::filesystem::file_size(outside), 0u);

  // A link that stays inside is no less a link.
  std::filesystem::remove(DbFile());
  std::ofstream(mDir.Path() / "IM" / "inside.db").flush();
  std::filesystem::create_symlink(mDir.Path() / "IM" / "inside.db", DbFile());
  store->CreateDB();
  EXPECT_FALSE(store->Connecting());
}

// Another connection that holds the write lock for a while is waited for.
TEST_F(DBManagerTest, AStatementWaitsForALockHeldElsewhere) {
  DBManager& store = Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DbFile().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store.SaveMoreMessage(CommonLang::New<MessageList>(
                  std::initializer_list<Ref<Message>>{Msg("a", "s", 1), Msg("b", "s", 2)})) == 2);
  release.join();
  sqlite3_close(other);
  EXPECT_EQ(Ids(store.getSessionAllChatMessage("s")), (std::vector<std::string>{"b", "a"}));
}

TEST_F(DBManagerTest, CreateDBTwiceKeepsOneConnectionAndClearClosesIt) {
  DBManager& store = Open();
  store.CreateDB();
  EXPECT_EQ(DBManager::OpenConnectionsForTests(), 1);
  EXPECT_TRUE(store.Connecting());
  store.Clear();
  EXPECT_EQ(DBManager::OpenConnectionsForTests(), 0);
  EXPECT_FALSE(store.Connecting());
  EXPECT_EQ(store.MessageTable(), nullptr);
  EXPECT_EQ(store.MailTable(), nullptr);
}

TEST_F(DBManagerTest, AFailedOpenLogsKeepsTheTablesAndDoesNotReopenForMail) {
  // A folder where the file should be: SQLite cannot open it.
  std::filesystem::create_directory(DbFile());
  Platform::Engine::LogCapture capture;
  auto store = DBManager::GetInstance();
  store->CreateDB();
  EXPECT_FALSE(store->Connecting());
  EXPECT_EQ(DBManager::OpenConnectionsForTests(), 0);
  EXPECT_NE(store->MessageTable(), nullptr);
  bool errorLogged = false;
  for (const auto& e : capture.Entries()) {
    errorLogged = errorLogged || e.type == Platform::Engine::LogType::Error;
  }
  EXPECT_TRUE(errorLogged);

  // The tables are there, so a mail operation does not try again...
  EXPECT_NE(store->DBMail(), nullptr);
  EXPECT_EQ(DBManager::OpenConnectionsForTests(), 0);
  // ...and a statement fails as not open, handled by the table's own rule.
  EXPECT_FALSE(store->SaveOrUpdateMessage(Msg("m", "s", 1)));
  EXPECT_THROW(store->MessageTable()->ExecuteRecordCommand("DELETE FROM DBMessage"), DBException);
}

TEST_F(DBManagerTest, AClosedStoreFailsAtOnceWithTheNotOpenError) {
  auto store = DBManager::GetInstance();
  try {
    store->SaveOrUpdateMessage(Msg("m", "s", 1));
    FAIL() << "no error";
  } catch (const DBException& e) {
    EXPECT_EQ(e.Message(), DB_NOT_OPEN_TEXT);
  }
  EXPECT_THROW(store->getSessionChatMessages("s", 0, 30), DBException);
  EXPECT_THROW(store->DeleteAllMessages(), DBException);
  // Not touching the store: a closed store answers -1 for an empty batch.
  EXPECT_EQ(store->SaveMoreMessage(CommonLang::New<MessageList>()), -1);
}

TEST_F(DBManagerTest, MailBeforeAnyChatLoginOpensNothing) {
  FileTools::Clear();  // no chat user yet, or logged out
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(mDir.Path());
  Platform::Engine::LogCapture capture;
  auto store = DBManager::GetInstance();
  EXPECT_EQ(store->DBMail(), nullptr);
  EXPECT_FALSE(store->Connecting());
  EXPECT_EQ(store->MailTable(), nullptr);  // still closed: a later login opens normally
  EXPECT_FALSE(std::filesystem::exists(mDir.Path() / "IMDataBase"));
  EXPECT_FALSE(capture.Entries().empty());
  std::filesystem::current_path(cwd);

  FileTools::InitlizedUserFilePath(42);
  EXPECT_NE(store->DBMail(), nullptr);
  EXPECT_TRUE(store->Connecting());
}

TEST_F(DBManagerTest, ClearAndCreateDBLogTheirNames) {
  NoticeLevel level(0);
  Platform::Engine::LogCapture capture;
  auto store = DBManager::GetInstance();
  store->Clear();  // never opened
  EXPECT_TRUE(AnyLineHas(capture, "DBManager Clear"));
  EXPECT_FALSE(store->Connecting());
  capture.Clear();
  store->CreateDB();
  EXPECT_TRUE(AnyLineHas(capture, "DBManager CreateDB"));
}

TEST_F(DBManagerTest, DestroyDropsTheManagerAndTheNextIsFresh) {
  DBManager::Destroy();  // none yet: nothing happens
  DBManager& first = Open();
  first.Version(5);
  mManager.reset();
  DBManager::Destroy();
  EXPECT_EQ(DBManager::OpenConnectionsForTests(), 0);
  auto next = DBManager::GetInstance();
  EXPECT_EQ(next->Version(), DBManager::VERSION);
  EXPECT_FALSE(next->Connecting());
  EXPECT_EQ(next->MessageTable(), nullptr);
}

TEST_F(DBManagerTest, NestedTransactionsRollBackAsOne) {
  DBManager& store = Open();
  {
    DBTransaction outer(store);
    store.SaveOrUpdateMessage(Msg("a", "s", 1));
    EXPECT_EQ(store.SaveMoreMessage(CommonLang::New<MessageList>(
                  std::initializer_list<Ref<Message>>{Msg("b", "s", 2), Msg("c", "s", 3)})),
              2);
    EXPECT_EQ(store.TransactionDepth(), 1);
  }  // not committed
  EXPECT_FALSE(store.getSessionAllChatMessage("s"));
  EXPECT_EQ(store.TransactionDepth(), 0);
  {
    DBTransaction outer(store);
    store.SaveOrUpdateMessage(Msg("a", "s", 1));
    outer.Commit();
  }
  EXPECT_EQ(Ids(store.getSessionAllChatMessage("s")), std::vector<std::string>{"a"});
  {
    // Closed and reopened underneath: the old transaction ends quietly.
    DBTransaction stale(store);
    store.SaveOrUpdateMessage(Msg("lost", "s", 2));
    store.Clear();
    store.CreateDB();
    EXPECT_THROW(stale.Commit(), DBException);
  }
  EXPECT_EQ(store.TransactionDepth(), 0);
  EXPECT_FALSE(store.GetMessage("lost"));
  EXPECT_EQ(store.SaveMoreMessage(CommonLang::New<MessageList>(
                std::initializer_list<Ref<Message>>{Msg("b", "s", 3), nullptr})),
            0);
  EXPECT_EQ(Ids(store.getSessionAllChatMessage("s")), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace im_store_testing
