#include "im/store/db_schema.h"

#include <sqlite3.h>

#include <cctype>
#include <memory>
#include <string>

#include "im/store/data_base.h"

namespace {

// Lets a unique_ptr close the scratch store on each way out, exceptions included.
struct SchemaCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};

// Compares without regard to ASCII case, as SQLite does for column names, so "TEXT" equals "Text".
// The casts matter because tolower is undefined for a negative char.
bool SchemaSameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool SchemaSameColumn(const DBColumn& a, const DBColumn& b) {
  // The key is compared as yes or no, so a different order of columns within a composite key is
  // not noticed.
  return SchemaSameWord(a.name, b.name) && SchemaSameWord(a.type, b.type) && a.key == b.key;
}

std::string SchemaShown(const DBColumn& column) {
  // Gives text such as '_UserID' (Integer, the key) for the error messages.
  return "'" + column.name + "' (" + (column.type.empty() ? std::string("no type") : column.type) +
         (column.key ? ", the key)" : ")");
}

// The columns the create statement makes, read back from a store in memory.
std::vector<DBColumn> SchemaExpected(std::string_view table, std::string_view createSql) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when the open fails, and that handle must still be
    // closed.
    sqlite3_close_v2(raw);
    throw DBException("cannot open a store in memory to read the form of " + std::string(table));
  }
  const std::unique_ptr<sqlite3, SchemaCloser> memory(raw);
  const std::string sql(createSql);
  if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    throw DBException("the create statement of " + std::string(table) + " fails: " + sqlite3_errmsg(raw));
  // The columns are copied out before `memory` closes the scratch store.
  return DBTableColumns(raw, table);
}

// SQLite quotes an identifier by doubling its quotes; the names are ours.
std::string SchemaQuoted(std::string_view name) {
  // A name a"b becomes "a""b".
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<DBColumn> DBTableColumns(sqlite3* db, std::string_view table) {
  sqlite3_stmt* raw = nullptr;
  // A table-valued pragma binds the name instead of pasting it.
  const char* sql = "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid";
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    throw DBException("cannot read the columns of " + std::string(table) + ": " + sqlite3_errmsg(db));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  // The length is passed because a string_view need not end in a zero byte.
  sqlite3_bind_text(raw, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  std::vector<DBColumn> columns;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
    // The texts are copied here because SQLite's pointers last only until the next step. The pk
    // value is 0 outside the key and otherwise the column's place in it, counted from 1.
    columns.push_back({name != nullptr ? name : "", type != nullptr ? type : "", sqlite3_column_int(raw, 2) != 0});
  }
  // The loop also ends on an error. Without this check a list cut short would look like an older
  // table, and DBCheckTable would try to add columns that exist.
  if (rc != SQLITE_DONE) throw DBException("cannot read the columns of " + std::string(table) + ": " + sqlite3_errmsg(db));
  return columns;
}

// With five columns expected and three found, the first three must match, then the fourth and
// fifth are added in order. If adding the fifth fails, the fourth is undone only when the caller's
// transaction rolls back.
std::vector<std::string> DBCheckTable(sqlite3* db, std::string_view table, std::string_view createSql) {
  const std::vector<DBColumn> expected = SchemaExpected(table, createSql);
  const std::vector<DBColumn> found = DBTableColumns(db, table);
  const std::string named = "the chat store's table " + std::string(table);
  if (found.empty()) return {};  // no such table yet: its create statement makes it
  for (size_t i = 0; i < found.size(); ++i) {
    if (i >= expected.size())
      throw DBException(named + " has a column " + SchemaShown(found[i]) + " past its last, '" +
                        expected.back().name + "'; the store does not know this form");
    // A column missing from the middle is caught here too, since the next one then stands in its
    // place.
    if (!SchemaSameColumn(found[i], expected[i]))
      throw DBException(named + " has the column " + SchemaShown(found[i]) + " where " + SchemaShown(expected[i]) +
                        " belongs; the store does not know this form");
  }
  // An earlier build's form: the columns added since go at the end.
  std::vector<std::string> added;
  for (size_t i = found.size(); i < expected.size(); ++i) {
    // Identifiers cannot be bound as parameters, so the name is quoted into the text. Only the
    // name and declared type are carried over from the expected column.
    const std::string sql = "ALTER TABLE " + SchemaQuoted(table) + " ADD COLUMN " + SchemaQuoted(expected[i].name) +
                            " " + expected[i].type;
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The message is copied before it is freed; it can be null, in which case the connection's
      // own text is used.
      const std::string cause = error != nullptr ? error : sqlite3_errmsg(db);
      sqlite3_free(error);
      throw DBException(named + " lacks the column '" + expected[i].name + "', which cannot be added: " + cause);
    }
    added.push_back(expected[i].name);
  }
  return added;
}
