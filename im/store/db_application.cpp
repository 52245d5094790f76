/*
 * Turns friend applications into rows of one table and back. Writes bind ApplicationRowParams to
 * an INSERT OR REPLACE, and reads build entities in CreateEntity, which takes cells by position.
 * The column order in CREATE_TABLE, the VALUES list and CreateEntity must therefore stay the same.
 * List saves and list deletes go through ExecuteBatch and so apply as a whole or not at all.
 */
#include "im/store/db_application.h"

#include "im/core/application_entity.h"

using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Bound by name, so the order here is free, but a name that the statement lacks makes Bind throw.
DBParams ApplicationRowParams(const ApplicationEntity& a) {
  return {
      {"@_Application_ID", a.applicationId},
      {"@_Type", int64_t{a.applicationType}},
      {"@_Time", a.applicationTime},
      {"@_Info", a.applicationInfo.str()},
      {"@_Operate", int64_t{a.applicationOperate}},
  };
}

// Takes the reader by value, so the store lock it holds is let go once the rows are read. The list
// is created at the first row, which is why no match gives null.
DBEntityList<ApplicationEntity> ReadApplications(DBReader reader) {
  DBEntityList<ApplicationEntity> result;
  while (reader.Read()) {
    if (result == nullptr) result = CommonLang::New<CommonLang::List<Ref<ApplicationEntity>>>();
    result->Add(DBApplication::CreateEntity(reader));
  }
  return result;
}

// The integer primary key is SQLite's rowid, so equal times are ordered by id: of ids 7 and 9 with
// the same _Time, 9 comes first.
constexpr std::string_view kApplicationSelectByType =
    "SELECT * FROM IMApplication WHERE _Type=@_Type ORDER BY _Time DESC, rowid DESC";
constexpr std::string_view kApplicationSelectByTypeOperate =
    "SELECT * FROM IMApplication WHERE _Type=@_Type AND _Operate=@_Operate ORDER BY _Time DESC, rowid DESC";
constexpr std::string_view kApplicationSelectById = "SELECT * FROM IMApplication WHERE _Application_ID=@_Application_ID";
constexpr std::string_view kApplicationDeleteById = "DELETE FROM IMApplication WHERE _Application_ID=@_Application_ID";

}  // namespace

Ref<ApplicationEntity> DBApplication::CreateEntity(const DBReader& reader) {
  auto application = CommonLang::New<ApplicationEntity>();
  application->applicationId = reader.GetInt64(0);
  application->applicationType = reader.GetInt32(1);
  application->applicationTime = reader.GetInt64(2);
  application->applicationInfo = Str(reader.GetString(3));
  application->applicationOperate = reader.GetInt32(4);
  return application;
}

void DBApplication::SaveOrUpdate(const ApplicationEntity& application) {
  ExecuteRecordCommand(SAVE_OR_UPDATE, ApplicationRowParams(application));
}

// Entries are dereferenced unchecked, so the list must hold no null.
void DBApplication::saveOrUpdate(const DBEntityList<ApplicationEntity>& applications) {
  if (applications == nullptr || applications->Count() == 0) return;
  ExecuteBatch(SAVE_OR_UPDATE, static_cast<size_t>(applications->Count()),
               [&](size_t i) { return ApplicationRowParams(*(*applications)[static_cast<int32_t>(i)]); });
}

DBEntityList<ApplicationEntity> DBApplication::getApplications(int32_t type) {
  return ReadApplications(ExecuteQueryCommand(kApplicationSelectByType, {{"@_Type", int64_t{type}}}));
}

DBEntityList<ApplicationEntity> DBApplication::getApplications(int32_t type, int32_t operate) {
  return ReadApplications(ExecuteQueryCommand(kApplicationSelectByTypeOperate,
                                     {{"@_Type", int64_t{type}}, {"@_Operate", int64_t{operate}}}));
}

// The id is the primary key, so one Read() is enough. The reader must stay on that row while
// CreateEntity takes its cells.
Ref<ApplicationEntity> DBApplication::GetApplication(int64_t applicationId) {
  DBReader reader = ExecuteQueryCommand(kApplicationSelectById, {{"@_Application_ID", applicationId}});
  if (!reader.Read()) return nullptr;
  return CreateEntity(reader);
}

void DBApplication::deleteApplication(int64_t applicationId) {
  ExecuteRecordCommand(kApplicationDeleteById, {{"@_Application_ID", applicationId}});
}

// An id listed twice does no harm: its second delete matches no row.
void DBApplication::deleteMoreApplications(const DBIdList& applicationIds) {
  if (applicationIds == nullptr || applicationIds->Count() == 0) return;
  ExecuteBatch(kApplicationDeleteById, static_cast<size_t>(applicationIds->Count()), [&](size_t i) {
    return DBParams{{"@_Application_ID", (*applicationIds)[static_cast<int32_t>(i)]}};
  });
}
