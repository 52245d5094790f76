#pragma once

// DBApplication: the friend applications, table "IMApplication", keyed by
// application id and listed newest first. Every failure goes to the
// caller.
//
// Threading: as DataBase (every call under the store lock).

#include <cstdint>
#include <string_view>

#include "base/lang/object.h"
#include "im/store/data_base.h"

class ApplicationEntity;

class DBApplication : public DataBase {
 public:
  static constexpr std::string_view TABLE_NAME = "IMApplication";

  static constexpr std::string_view FIELD_ID = "_Application_ID";
  static constexpr std::string_view FIELD_TYPE = "_Type";
  static constexpr std::string_view FIELD_TIME = "_Time";
  static constexpr std::string_view FIELD_INFO = "_Info";
  static constexpr std::string_view FIELD_OPERATE = "_Operate";

  static constexpr std::string_view TYPE_ID = "Integer";
  static constexpr std::string_view TYPE_TYPE = "Integer";
  static constexpr std::string_view TYPE_TIME = "Integer";
  static constexpr std::string_view TYPE_INFO = "Text";
  static constexpr std::string_view TYPE_OPERATE = "Integer";

  static constexpr std::string_view CREATE_TABLE =
      "CREATE TABLE IF NOT EXISTS IMApplication(_Application_ID Integer primary key,_Type Integer,"
      "_Time Integer,_Info Text,_Operate Integer)";
  static constexpr std::string_view SAVE_OR_UPDATE =
      "INSERT OR REPLACE INTO IMApplication VALUES(@_Application_ID,@_Type,@_Time,@_Info,@_Operate)";

  using DataBase::DataBase;

  // Each operation throws DBException on a failure (a batch rolls back
  // first); list reads answer null when nothing matched.
  void SaveOrUpdate(const ApplicationEntity& application);
  void saveOrUpdate(const DBEntityList<ApplicationEntity>& applications);
  DBEntityList<ApplicationEntity> getApplications(int32_t type);
  DBEntityList<ApplicationEntity> getApplications(int32_t type, int32_t operate);
  CommonLang::Ref<ApplicationEntity> GetApplication(int64_t applicationId);
  void deleteApplication(int64_t applicationId);
  // Deletes the ids in list order in one transaction; ids not stored are
  // no failure.
  void deleteMoreApplications(const DBIdList& applicationIds);

  static CommonLang::Ref<ApplicationEntity> CreateEntity(const DBReader& reader);
};
