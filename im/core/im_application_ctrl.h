#pragma once

// IMApplicationCtrl: the friend applications the player has received. They
// are stored when the server pushes one or the whole list is fetched, and
// answered (accepted or refused) on the server; the chat client deletes
// the answered ones.
//
// Threading: main thread only. No state of its own.
//
// Failures: a reply with a non-zero `err` goes to IMSDKCenter::InvokeErrorCode
// and nothing else runs. The reply and push handlers do nothing while the
// store is closed; the local operations pass store failures to the caller.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "im/store/data_base.h"

class ApplicationEntity;

namespace impb {
class IMFriendApplyS2C;
}

class IMApplicationCtrl {
 public:
  using Action = std::function<void()>;
  using ApplicationsHandler = std::function<void(const DBEntityList<ApplicationEntity>&)>;

  IMApplicationCtrl() = delete;

  // --- local operations, each one table call; lists newest first
  static DBEntityList<ApplicationEntity> GetApplications(int32_t type);
  static DBEntityList<ApplicationEntity> GetApplications(int32_t type, int32_t operate);
  static CommonLang::Ref<ApplicationEntity> GetApplication(int64_t applicationId);
  static void AddApplication(const CommonLang::Ref<ApplicationEntity>& application);
  static void UpdateApplication(const CommonLang::Ref<ApplicationEntity>& application);
  static void DeleteAppliction(const CommonLang::Ref<ApplicationEntity>& application);
  static void AddApplications(const DBEntityList<ApplicationEntity>& applications);
  static void DeleteApplications(const DBIdList& applicationIds);

  // --- requests; each reply handler runs once

  // Fetches every application: each listed one is taken from the store or
  // made and stored, and every applicant is looked up with queueing; then
  // `handler` gets the listed applications (never null). No event.
  static void RequestAllApplication(ApplicationsHandler handler);
  // Answers the stored ones among `applications` (OPERATE_APPLY accepts,
  // anything else refuses), also when none is stored; `completion` runs on
  // success. Nothing stored changes.
  static void RequestOperateAddFriendApplication(const DBEntityList<ApplicationEntity>& applications,
                                                 int32_t operateType, Action completion);

  // --- push: a new application is stored once and raises EventNewApplication.
  static void NotifyFriendApply(const impb::IMFriendApplyS2C& push);

  // Makes the application a push or a list element describes (not stored).
  static CommonLang::Ref<ApplicationEntity> MakeApplication(const impb::IMFriendApplyS2C& apply);
};
