/*
 * Reads and writes the rows of the DBUser table, turning each into an IMUserEntity and back.
 * Writes bind their values through UserRowParams, and reads build entities through
 * CreateIMUserEntity, which takes columns by position. The list queries share ReadUsers and answer
 * null when no row matches.
 */
#include "im/store/db_user.h"

#include <string>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/im_user_entity.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// The flag and relation are widened so that all the integers are bound as 64-bit values.
DBParams UserRowParams(const IMUserEntity& u) {
  return {
      {"@_UserID", u.IMUserID},
      {"@_GameUserID", u.GameUserID},
      {"@_GameUserInfo", u.GameUserInfo.str()},
      {"@_Flag", int64_t{u.flag}},
      {"@_Relation", int64_t{u.relation}},
  };
}

// Takes the reader by value, so the query is finished when the list is returned. The list is made
// at the first row, which leaves null for an empty result.
DBEntityList<IMUserEntity> ReadUsers(DBReader reader) {
  DBEntityList<IMUserEntity> result;
  while (reader.Read()) {
    if (result == nullptr) result = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
    result->Add(DBUser::CreateIMUserEntity(reader));
  }
  return result;
}

constexpr std::string_view kUserSelectById = "SELECT * FROM DBUser WHERE _UserID=@_UserID";
// Ordered so that the last row read is the highest chat user id.
constexpr std::string_view kUserSelectByGameId =
    "SELECT * FROM DBUser WHERE _GameUserID=@_GameUserID ORDER BY _UserID ASC";
// Bit 1 must be set and bit 2 clear: relation 1 is a friend, while 3 has both bits and counts only
// as black.
constexpr std::string_view kUserSelectFriends =
    "SELECT * FROM DBUser WHERE (_Relation & 1)=1 AND (_Relation & 2)=0";
constexpr std::string_view kUserSelectBlacks = "SELECT * FROM DBUser WHERE (_Relation & 2)=2";
constexpr std::string_view kUserSelectAll = "SELECT * FROM DBUser";
constexpr std::string_view kUserDeleteById = "DELETE FROM DBUser WHERE _UserID=@_UserID";

}  // namespace

// The reader must stand on a row. The positions follow the table's column order, because the
// queries select *, so a new column may only go at the end.
Ref<IMUserEntity> DBUser::CreateIMUserEntity(const DBReader& reader) {
  auto user = CommonLang::New<IMUserEntity>();
  user->IMUserID = reader.GetInt64(0);
  user->GameUserID = reader.GetInt64(1);
  user->GameUserInfo = Str(reader.GetString(2));
  user->flag = reader.GetInt32(3);
  user->relation = reader.GetInt32(4);
  return user;
}

void DBUser::SaveOrUpdate(const IMUserEntity& user) {
  try {
    ExecuteRecordCommand(SAVE_OR_UPDATE, UserRowParams(user));
  } catch (const CommonLang::Exception& e) {
    // The exception stops here, so the caller is not told that this user was not saved.
    Fun::LogErr(e.Message());
  }
}

int32_t DBUser::SaveOrUpdate(const DBEntityList<IMUserEntity>& users) {
  if (users == nullptr || users->Count() == 0) return 0;
  // Rows are built one at a time by index. Each entry is dereferenced, so the list must hold no
  // null user.
  return ExecuteBatch(SAVE_OR_UPDATE, static_cast<size_t>(users->Count()),
                      [&](size_t i) { return UserRowParams(*(*users)[static_cast<int32_t>(i)]); });
}

int32_t DBUser::Delete(int64_t userId) {
  return ExecuteRecordCommand(kUserDeleteById, {{"@_UserID", userId}});
}

Ref<IMUserEntity> DBUser::getUserEntity(int64_t userId) {
  DBReader reader = ExecuteQueryCommand(kUserSelectById, {{"@_UserID", userId}});
  if (!reader.Read()) return nullptr;
  return CreateIMUserEntity(reader);
}

Ref<IMUserEntity> DBUser::GetUserEntityByGameUserID(int64_t gameUserId) {
  DBReader reader = ExecuteQueryCommand(kUserSelectByGameId, {{"@_GameUserID", gameUserId}});
  Ref<IMUserEntity> last;
  while (reader.Read()) last = CreateIMUserEntity(reader);
  return last;
}

DBEntityList<IMUserEntity> DBUser::getUsers(const DBIdList& userIds) {
  // Without ids the text would end in an empty IN (), so the query is not run.
  if (userIds == nullptr || userIds->Count() == 0) return nullptr;
  // Only the number of placeholders varies; every id is bound.
  std::string sql = "SELECT * FROM DBUser WHERE _UserID IN (";
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(userIds->Count()));
  for (int32_t i = 0; i < userIds->Count(); ++i) {
    // Three ids give IN (@p0,@p1,@p2).
    names.push_back("@p" + std::to_string(i));
    if (i > 0) sql += ',';
    sql += names.back();
  }
  sql += ')';
  DBParams params;
  params.reserve(names.size());
  for (int32_t i = 0; i < userIds->Count(); ++i) params.emplace_back(names[static_cast<size_t>(i)], (*userIds)[i]);
  // An id that is not stored is simply absent, and a repeated id yields its row once. The query
  // has no ORDER BY, so the rows need not follow the order of userIds.
  return ReadUsers(ExecuteQueryCommand(sql, params));
}

DBEntityList<IMUserEntity> DBUser::GetAllFriends() { return ReadUsers(ExecuteQueryCommand(kUserSelectFriends)); }

DBEntityList<IMUserEntity> DBUser::getAllBlacks() { return ReadUsers(ExecuteQueryCommand(kUserSelectBlacks)); }

// No ORDER BY here either, so callers must not rely on the order.
DBEntityList<IMUserEntity> DBUser::getAllUsers() { return ReadUsers(ExecuteQueryCommand(kUserSelectAll)); }
