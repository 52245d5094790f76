/*
 * Runs SQLite statements for the table classes: a call takes the owner's lock, asks for the
 * current connection, gets a prepared statement from the table's cache, binds the parameters and
 * steps it. Queries pass the lock and the statement on to a DBReader, while writes step to the end
 * before they return. The connection generation ties cached statements and open transactions to
 * the connection they were made on. SQLite error codes surface as DBException.
 */
#include "im/store/data_base.h"

#include <sqlite3.h>

#include <exception>
#include <string>
#include <utility>

#include "im/store/db_manager.h"

namespace {

// One hook serves all table objects and has no lock of its own, so set it before other threads run
// statements.
std::function<void(std::string_view)>& StepHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

// Call this before any other SQLite call on `db`: sqlite3_errmsg describes the most recent one.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  std::string text(what);
  if (db != nullptr) {
    text += ": ";
    text += sqlite3_errmsg(db);
  }
  throw DBException(std::move(text));
}

// Runs the test hook; anything it throws becomes a failed step.
void RunStepHook(std::string_view sql) {
  auto& hook = StepHook();
  if (!hook) return;
  try {
    hook(sql);
  } catch (const DBException&) {
    // Passed on unchanged, so a hook can choose the exact error the caller sees.
    throw;
  } catch (const std::exception& e) {
    throw DBException(e.what());
  }
}

// Goes along when a Statement becomes a DBStatement, so the last owner, cache or reader, finalizes
// the statement.
struct StatementCloser {
  void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Compiles the first statement in `sql` and no more: the tail pointer is null, so text after its
// ";" would be dropped without an error.
Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(raw);
    Fail(db, "prepare failed");
  }
  return Statement(raw);
}

void Bind(sqlite3* db, sqlite3_stmt* statement, const DBParams& params) {
  // SQLite refuses to bind to a statement that has been stepped and not reset. Clearing makes a
  // parameter left out of `params` NULL instead of keeping the value of the previous use.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (const auto& [name, value] : params) {
    // The lookup needs a terminated string, which a string_view does not promise.
    const std::string key(name);
    const int index = sqlite3_bind_parameter_index(statement, key.c_str());
    if (index == 0) throw DBException("no parameter " + key);
    int rc;
    if (const auto* number = std::get_if<int64_t>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else {
      const std::string& text = std::get<std::string>(value);
      // SQLITE_TRANSIENT makes SQLite copy the text. ExecuteBatch needs that: the parameters from
      // rowParams(i) are destroyed before the step runs.
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) Fail(db, "bind failed");
  }
}

// Steps a statement that returns no rows; returns the rows it changed.
int32_t RunToEnd(sqlite3* db, sqlite3_stmt* statement, std::string_view sql) {
  RunStepHook(sql);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) Fail(db, "step failed");
  // SQLite counts the latest INSERT, UPDATE or DELETE here, so the number has no meaning after
  // BEGIN or CREATE TABLE. An INSERT OR REPLACE that displaces a row counts 1, not 2.
  return static_cast<int32_t>(sqlite3_changes(db));
}

void RunPlain(sqlite3* db, std::string_view sql) {
  Statement statement = Prepare(db, sql);
  RunToEnd(db, statement.get(), sql);
}

}  // namespace

// ---------------------------------------------------------------- DBReader

DBReader::DBReader(std::unique_lock<std::recursive_mutex> lock, DBStatement statement, std::string sql)
    : mLock(std::move(lock)), mStatement(std::move(statement)), mSql(std::move(sql)) {}

DBReader::DBReader(DBReader&& other) noexcept
    : mLock(std::move(other.mLock)), mStatement(std::move(other.mStatement)), mSql(std::move(other.mSql)) {}

// Members go in reverse order, so mStatement is released, and finalized if this was its last
// owner, before mLock unlocks.
DBReader::~DBReader() {
  // Still under the lock: the statement goes back to its cache unstepped.
  if (mStatement != nullptr) sqlite3_reset(mStatement.get());
}

// Stop at the first false: stepping a finished statement again makes SQLite start the query over.
// A moved-from reader has no statement and answers false.
bool DBReader::Read() {
  if (mStatement == nullptr) return false;
  RunStepHook(mSql);
  const int rc = sqlite3_step(mStatement.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(sqlite3_db_handle(mStatement.get()), "step failed");
}

// Keeps the low 32 bits: a stored 4294967297 reads as 1.
int32_t DBReader::GetInt32(int column) const {
  return static_cast<int32_t>(sqlite3_column_int64(mStatement.get(), column));
}

int64_t DBReader::GetInt64(int column) const { return sqlite3_column_int64(mStatement.get(), column); }

std::string DBReader::GetString(int column) const {
  // The text is fetched before its size, so that sqlite3_column_bytes measures the UTF-8 form.
  // Using the size keeps embedded zero bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mStatement.get(), column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(mStatement.get(), column)));
}

// ----------------------------------------------------------- DBTransaction

DBTransaction::DBTransaction(DBManager& manager) : mManager(manager), mLock(manager.Lock()) {
  // The depth found here picks the statement: 0 gives BEGIN IMMEDIATE, which claims SQLite's write
  // lock at once, and a transaction opened inside it finds 1 and runs SAVEPOINT im_nested_1.
  sqlite3* db = mManager.Connection();
  mGeneration = mManager.ConnectionGeneration();
  int32_t& depth = mManager.TransactionDepth();
  mDepth = depth;
  RunPlain(db, mDepth == 0 ? std::string("BEGIN IMMEDIATE")
                           : "SAVEPOINT im_nested_" + std::to_string(mDepth));
  // Raised only after the begin succeeded: a throwing constructor gets no destructor call, so
  // nothing would lower it again.
  ++depth;
  mOpen = true;
}

DBTransaction::~DBTransaction() {
  if (mOpen) Rollback();
}

void DBTransaction::Commit() {
  if (!mOpen) return;
  // A changed generation means Connection() is no longer the one this transaction began on, so
  // neither a COMMIT nor the depth counter may be touched.
  if (mGeneration != mManager.ConnectionGeneration()) {
    mOpen = false;
    throw DBException("the store was closed during the transaction");
  }
  try {
    sqlite3* db = mManager.Connection();
    RunPlain(db, mDepth == 0 ? std::string("COMMIT")
                             : "RELEASE im_nested_" + std::to_string(mDepth));
  } catch (...) {
    // Also clears mOpen, so the destructor does not roll back a second time.
    Rollback();
    throw;
  }
  mOpen = false;
  --mManager.TransactionDepth();
}

void DBTransaction::Rollback() noexcept {
  mOpen = false;
  // Closing the connection already undid the work.
  if (mGeneration != mManager.ConnectionGeneration()) return;
  // Lowered before Connection() is asked, so a throw there cannot leave the depth too high.
  --mManager.TransactionDepth();
  try {
    sqlite3* db = mManager.Connection();
    if (mDepth == 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      const std::string name = "im_nested_" + std::to_string(mDepth);
      // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack; RELEASE then
      // removes it. sqlite3_exec runs both, which Prepare would not.
      sqlite3_exec(db, ("ROLLBACK TO " + name + ";RELEASE " + name).c_str(), nullptr, nullptr,
                   nullptr);
    }
  } catch (...) {
    // The connection is gone; nothing is left to roll back.
  }
}

// ---------------------------------------------------------------- DataBase

DBStatement DataBase::CachedStatement(sqlite3* db, std::string_view sql) {
  // A prepared statement works only on the connection that compiled it, so a new generation
  // empties the cache.
  if (mStatementsGeneration != mOwner.ConnectionGeneration()) {
    mStatements.clear();
    mStatementsGeneration = mOwner.ConnectionGeneration();
  }
  const std::string key(sql);
  const auto it = mStatements.find(key);
  // A reader further up this thread still steps the cached one.
  if (it != mStatements.end() && it->second.use_count() > 1) return DBStatement(Prepare(db, sql));
  if (it != mStatements.end()) return it->second;
  DBStatement statement(Prepare(db, sql));
  mStatements.emplace(key, statement);
  return statement;
}

// Nothing is stepped yet: the first Read() does that. Keep the reader short-lived, since other
// threads wait for the store lock until it is dropped.
DBReader DataBase::ExecuteQueryCommand(std::string_view sql, const DBParams& params) {
  auto lock = mOwner.Lock();
  sqlite3* db = mOwner.Connection();
  DBStatement statement = CachedStatement(db, sql);
  Bind(db, statement.get(), params);
  return DBReader(std::move(lock), std::move(statement), std::string(sql));
}

DBReader DataBase::ExecuteSQLCommand(std::string_view sql, const DBParams& params) {
  return ExecuteQueryCommand(sql, params);
}

int32_t DataBase::ExecuteRecordCommand(std::string_view sql, const DBParams& params) {
  auto lock = mOwner.Lock();
  sqlite3* db = mOwner.Connection();
  const DBStatement statement = CachedStatement(db, sql);
  Bind(db, statement.get(), params);
  const int32_t changed = RunToEnd(db, statement.get(), sql);
  sqlite3_reset(statement.get());
  return changed;
}

int32_t DataBase::ExecuteMoreRecordCommand(
    const std::vector<std::pair<std::string, DBParams>>& commands) {
  // Held across the whole list so that no other thread's statement gets in between; the inner
  // calls lock again, which the recursive mutex allows. If one command throws, the earlier ones
  // stay applied.
  auto lock = mOwner.Lock();
  for (const auto& [sql, params] : commands) ExecuteRecordCommand(sql, params);
  return static_cast<int32_t>(commands.size());
}

void DataBase::CreateTable(std::string_view sql) { ExecuteRecordCommand(sql); }

void DataBase::beginTransaction() {
  auto lock = mOwner.Lock();
  RunPlain(mOwner.Connection(), "BEGIN");
}

int32_t DataBase::ExecuteBatch(std::string_view sql, size_t count,
                               const std::function<DBParams(size_t)>& rowParams) {
  // Declared first, so its lock covers the whole batch and its destructor rolls back if rowParams,
  // Bind or a step throws. Inside an open DBTransaction the batch is a savepoint, made lasting by
  // the outer commit.
  DBTransaction transaction(mOwner);
  sqlite3* db = mOwner.Connection();
  const DBStatement statement = CachedStatement(db, sql);
  int32_t changed = 0;
  for (size_t i = 0; i < count; ++i) {
    Bind(db, statement.get(), rowParams(i));
    changed += RunToEnd(db, statement.get(), sql);
  }
  sqlite3_reset(statement.get());
  transaction.Commit();
  return changed;
}

void DataBase::SetStepHookForTests(std::function<void(std::string_view sql)> hook) {
  StepHook() = std::move(hook);
}

void DataBase::ResetForTests() { StepHook() = nullptr; }
