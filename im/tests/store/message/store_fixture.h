/*
 * Each test starts from cleared singletons and a data path pointing into its own temporary folder,
 * then calls Open when it wants the store connected. Raw reaches the same file through a second
 * SQLite connection, so stored rows can be checked without trusting the store's own reads. The
 * store manager, the file paths and the data path are process-wide state, which is why they are
 * put back after each test as well as before it.
 */
#pragma once

// A chat store in a fresh temporary folder for chat user 42, with a raw
// SQLite side door for setting up and checking files by hand.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "game_utils/fun.h"
#include "im/core/file_tools.h"
#include "im/core/message.h"
#include "im/store/data_base.h"
#include "im/store/db_manager.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/screen.h"

namespace im_store_testing {

using CommonLang::Ref;
using CommonLang::Str;
using MessageList = CommonLang::List<Ref<Message>>;

class StoreTest : public ::testing::Test {
 protected:
  // The data path is switched before the user's paths are set up, so that they land in the
  // temporary folder. The store itself stays closed, which leaves a test free to prepare the file
  // through Raw first.
  void SetUp() override {
    DBManager::ResetForTests();
    FileTools::ResetForTests();
    mOldRoot = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(mDir.Path().string());
    FileTools::InitlizedUserFilePath(42);
  }
  void TearDown() override {
    DBManager::ResetForTests();
    FileTools::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(mOldRoot);
  }

  // The check is an EXPECT because the ASSERT macros cannot be used in a function that returns a
  // value, so a failed connection is reported and the test goes on.
  DBManager& Open() {
    mManager = DBManager::GetInstance();
    mManager->CreateDB();
    EXPECT_TRUE(mManager->Connecting());
    return *mManager;
  }

  // No separator is added, so Path_DB() has to end with one for the file to lie inside that
  // folder.
  static std::string DbFile() { return FileTools::Path_DB().str() + "IMDataBase"; }

  // Runs `sql` on its own connection; each row as texts (NULL as "<null>").
  static std::vector<std::vector<std::string>> Raw(const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    int rc;
    // The last result is kept for the check after the loop: a statement that breaks off with an
    // error also ends the loop, and only SQLITE_DONE means that all rows were read.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // The length comes from SQLite and not from a terminating zero, so text with a zero byte
        // inside is kept whole. The copy is needed because the pointer does not outlive the next
        // step.
        row.push_back(t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, i)))
                        : "<null>");
      }
      rows.push_back(std::move(row));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  }


 public:
  static Ref<Message> Msg(const std::string& id, const std::string& session, int64_t time,
                          int32_t type = Message::TYPE_TEXT) {
    auto m = CommonLang::New<Message>();
    m->messageId = id;
    m->channelId = session;
    m->messageTime = time;
    m->messageType = type;
    m->content = "c-" + id;
    return m;
  }

  // An absent list and an empty one both give an empty vector, so a test that must tell them apart
  // has to look at the list itself.
  static std::vector<std::string> Ids(const DBEntityList<Message>& list) {
    std::vector<std::string> ids;
    if (!list) return ids;
    for (int32_t i = 0; i < list->Count(); ++i) ids.push_back((*list)[i]->messageId.str());
    return ids;
  }

 protected:
  // Declared first and so destroyed last: mManager drops its reference before the folder object
  // goes away.
  CommonLang::testing::TempDir mDir;
  std::string mOldRoot;
  Ref<DBManager> mManager;
};

// Lets levelled lines through while it lives.
class NoticeLevel {
 public:
  explicit NoticeLevel(int32_t level) : mOld(Fun::NoticeLv.load()) { Fun::NoticeLv = level; }
  ~NoticeLevel() { Fun::NoticeLv = mOld; }

 private:
  int32_t mOld;
};

inline bool AnyLineHas(const Platform::Engine::LogCapture& capture, const std::string& text) {
  for (const auto& line : capture.Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace im_store_testing
