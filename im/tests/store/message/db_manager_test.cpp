#include "im/store/db_manager.h"

#include <filesystem>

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
