#pragma once

// A chat store opened for chat user 42 in a fresh temp folder, with a raw
// second connection for looking at stored columns, and the hostile texts
// every text column must keep.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "base/lang/str.h"
#include "base/tests/support/temp_dir.h"
#include "im/core/file_tools.h"
#include "im/store/db_manager.h"
#include "platform/engine/screen.h"

class TableStoreTest : public ::testing::Test {
 protected:
  static constexpr int64_t kSelf = 42;

  void SetUp() override {
    DBManager::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(mDir.Path().string());
    FileTools::InitlizedUserFilePath(kSelf);
    mDb = DBManager::GetInstance();
    mDb->CreateDB();
    ASSERT_TRUE(mDb->Connecting());
  }

  void TearDown() override {
    mDb.reset();
    DBManager::ResetForTests();
    FileTools::ResetForTests();
  }

  std::string StorePath() const { return FileTools::Path_DB().str() + "IMDataBase"; }

  // Runs `sql` on a separate connection; answers the first column of
  // every row as text ("<null>" for SQL NULL).
  std::vector<std::string> Raw(const std::string& sql) const {
    std::vector<std::string> out;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(StorePath().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out.push_back(text == nullptr ? "<null>" : std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 0))));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return out;
  }

  // Texts that must come back byte for byte from every text column.
  static std::vector<CommonLang::Str> HostileTexts() {
    return {
        CommonLang::Str("it's"),
        CommonLang::Str("say \"hi\""),
        CommonLang::Str("'); DROP TABLE DBMessage;--"),
        CommonLang::Str(std::string("nul\0inside", 10)),
        CommonLang::Str("\xF0\x9F\x98\x80 grin"),
        CommonLang::Str::FromUtf16(u"lone \xD800 half"),
        CommonLang::Str("back\\slash\nline"),
    };
  }

  CommonLang::testing::TempDir mDir;
  CommonLang::Ref<DBManager> mDb;
};
