#pragma once

// DBSchema: the store's check of a table's columns when it opens. Rows are
// read by column position, so a table must hold its columns in the order,
// with the declared types and the key, that its create statement gives.
//
// An earlier build's table that ends before columns added since is the one
// legacy form the store knows: the missing columns are added at the end
// (their cells read as 0 or "" in the rows already there), so its rows stay
// and new writes fit. Any other form (a column renamed, moved, retyped,
// missing from the middle or added past the last) is refused naming the
// table and the column, before a row is read or written.
//
// Threading: as DataBase (under the store lock).

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

struct DBColumn {
  std::string name;
  std::string type;  // as declared, "Text" or "Integer"
  bool key = false;  // part of the primary key
};

// The columns of `table` on `db`, in table order; empty when there is no
// such table. Throws DBException when they cannot be read.
std::vector<DBColumn> DBTableColumns(sqlite3* db, std::string_view table);

// Checks `table` on `db` against the columns `createSql` makes, adding the
// columns a legacy table lacks at its end. Returns the names of the columns
// added (none when the table does not exist). Throws DBException naming the table and the column for any other
// form, or when a column cannot be added.
std::vector<std::string> DBCheckTable(sqlite3* db, std::string_view table, std::string_view createSql);
