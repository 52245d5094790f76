#pragma once

// DataBase: the base of the chat store's table objects, with the statement
// operations they share. Every statement runs on the connection of the
// manager that owns the table, under the manager's store lock, and every
// outside value is bound as a named parameter ("@_MessageID", ...), never
// pasted into the statement text.
//
// Threading: any thread may call; the store lock (re-entrant) is held for
// each call, and a row reader holds it until it is dropped, so a reader
// never sees half of a batch.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"

struct sqlite3;
struct sqlite3_stmt;
class DBManager;

// A failed statement, a missing connection, or a row that cannot be decoded.
CL_DECLARE_EXCEPTION(DBException, CommonLang::Exception, "The chat store failed.");

// The text of the error raised while the store is not open.
inline constexpr std::string_view DB_NOT_OPEN_TEXT = "The chat store is not open.";

// A bound value: an integer or a text (an absent text is bound as "").
using DBValue = std::variant<int64_t, std::string>;
// Named parameters, each name with its "@" ("@_MessageID").
using DBParams = std::vector<std::pair<std::string_view, DBValue>>;

// A list of chat records as the store hands them out: null when nothing
// matched (except where an operation says it answers an empty list).
template <class T>
using DBEntityList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<T>>>;
using DBIdList = CommonLang::Ref<CommonLang::List<int64_t>>;

// A prepared statement, shared by a table's statement cache and the
// reader stepping it.
using DBStatement = std::shared_ptr<sqlite3_stmt>;

// A forward-only reader over the rows of one query. Holds the store lock
// and the prepared statement until it is dropped, and then resets it for
// its next use.
class DBReader {
 public:
  DBReader(std::unique_lock<std::recursive_mutex> lock, DBStatement statement, std::string sql);
  DBReader(DBReader&& other) noexcept;
  DBReader& operator=(DBReader&&) = delete;
  DBReader(const DBReader&) = delete;
  DBReader& operator=(const DBReader&) = delete;
  ~DBReader();

  // Steps to the next row; false after the last one.
  // Throws DBException when the step fails.
  bool Read();
  int32_t GetInt32(int column) const;
  int64_t GetInt64(int column) const;
  // A NULL cell reads as "".
  std::string GetString(int column) const;

 private:
  std::unique_lock<std::recursive_mutex> mLock;
  DBStatement mStatement;
  std::string mSql;
};

// A transaction on the store: the outermost one is BEGIN/COMMIT, nested
// ones are savepoints. Rolls back unless committed. Holds the store lock.
class DBTransaction {
 public:
  // Throws DBException when the store is not open or the begin fails.
  explicit DBTransaction(DBManager& manager);
  DBTransaction(const DBTransaction&) = delete;
  DBTransaction& operator=(const DBTransaction&) = delete;
  ~DBTransaction();

  // Throws DBException when the commit fails (the work is rolled back).
  void Commit();

 private:
  void Rollback() noexcept;

  DBManager& mManager;
  std::unique_lock<std::recursive_mutex> mLock;
  uint64_t mGeneration = 0;
  int32_t mDepth = 0;
  bool mOpen = false;
};

class DataBase {
 public:
  static constexpr std::string_view SQL_NAME = "IMDataBase";

  explicit DataBase(DBManager& owner) : mOwner(owner) {}
  virtual ~DataBase() = default;
  DataBase(const DataBase&) = delete;
  DataBase& operator=(const DataBase&) = delete;

  // Each of these throws DBException on any failure.
  DBReader ExecuteQueryCommand(std::string_view sql, const DBParams& params = {});
  DBReader ExecuteSQLCommand(std::string_view sql, const DBParams& params = {});
  // Returns the rows changed.
  int32_t ExecuteRecordCommand(std::string_view sql, const DBParams& params = {});
  // Runs the statements one after the other, outside any transaction;
  // returns their number.
  int32_t ExecuteMoreRecordCommand(const std::vector<std::pair<std::string, DBParams>>& commands);
  void CreateTable(std::string_view sql);
  // Begins a transaction and keeps no handle to it.
  void beginTransaction();
  void closeConnection() {}

  // Runs `sql` once for each of `count` rows, binding `rowParams(i)`, in
  // one transaction with one prepared statement; a failure rolls all of
  // it back and is thrown. Returns the sum of the rows changed.
  int32_t ExecuteBatch(std::string_view sql, size_t count,
                       const std::function<DBParams(size_t)>& rowParams);

  DBManager& Owner() const { return mOwner; }

  // Test hook: called with the statement text before every step of every
  // statement; whatever it throws fails that step.
  static void SetStepHookForTests(std::function<void(std::string_view sql)> hook);
  static void ResetForTests();

 private:
  // REQUIRES: the store lock is held. The table's prepared statement for
  // `sql`, reset and unbound; a fresh one while a reader still steps the
  // cached one. The cache is dropped when the store's connection changes.
  DBStatement CachedStatement(sqlite3* db, std::string_view sql);

  DBManager& mOwner;
  std::unordered_map<std::string, DBStatement> mStatements;
  uint64_t mStatementsGeneration = 0;
};
