#pragma once

// DBUser: the table "DBUser" of every chat user met, keyed by chat user
// id, with the game profile text and the relation bits (1 friend, 2 black
// list; a user with both is on the black list only).
//
// Threading: as DataBase (every call under the store lock).

#include <cstdint>
#include <string_view>

#include "base/lang/object.h"
#include "im/store/data_base.h"

class IMUserEntity;

class DBUser : public DataBase {
 public:
  static constexpr std::string_view TABLE_NAME = "DBUser";

  static constexpr std::string_view FIELD_ID = "_UserID";
  static constexpr std::string_view FIELD_GAME_USER_ID = "_GameUserID";
  static constexpr std::string_view FIELD_GAME_USER_INFO = "_GameUserInfo";
  static constexpr std::string_view FIELD_FLAG = "_Flag";
  static constexpr std::string_view FIELD_RELATION = "_Relation";

  static constexpr std::string_view TYPE_ID = "Integer";
  static constexpr std::string_view TYPE_GAME_USER_ID = "Integer";
  static constexpr std::string_view TYPE_GAME_USER_INFO = "Text";
  static constexpr std::string_view TYPE_FLAG = "Integer";
  static constexpr std::string_view TYPE_RELATION = "Integer";

  static constexpr std::string_view CREATE_TABLE =
      "CREATE TABLE IF NOT EXISTS DBUser (_UserID Integer primary key,_GameUserID Integer,"
      "_GameUserInfo Text,_Flag Integer,_Relation Integer)";
  static constexpr std::string_view SAVE_OR_UPDATE =
      "INSERT OR REPLACE INTO DBUser VALUES(@_UserID,@_GameUserID,@_GameUserInfo,@_Flag,@_Relation)";

  using DataBase::DataBase;

  // Stores the user, replacing the row of its id; a failure is logged.
  void SaveOrUpdate(const IMUserEntity& user);
  // Stores every user in one transaction; returns the rows written.
  // Throws DBException (after the rollback) on a failure.
  int32_t SaveOrUpdate(const DBEntityList<IMUserEntity>& users);

  // The remaining operations throw DBException on a failure; list reads
  // answer null when no row matched.
  // Returns the rows deleted.
  int32_t Delete(int64_t userId);
  CommonLang::Ref<IMUserEntity> getUserEntity(int64_t userId);
  // Of several users with the game id, the one of the highest chat id.
  CommonLang::Ref<IMUserEntity> GetUserEntityByGameUserID(int64_t gameUserId);
  // Null for a null or empty id list, without a query.
  DBEntityList<IMUserEntity> getUsers(const DBIdList& userIds);
  DBEntityList<IMUserEntity> GetAllFriends();
  DBEntityList<IMUserEntity> getAllBlacks();
  DBEntityList<IMUserEntity> getAllUsers();

  static CommonLang::Ref<IMUserEntity> CreateIMUserEntity(const DBReader& reader);
};
