#pragma once

// GetSessionMemberTask: gathers the user records of a session's members,
// from the user cache and store first and then from fetched users.
//
// Threading: one caller thread (the main thread).

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

class IMUserEntity;

class GetSessionMemberTask {
 public:
  explicit GetSessionMemberTask(CommonLang::Str sessionId);

  // Makes `userIdList` (copied) the missing ids and starts an empty list
  // of found users.
  void setUserIdList(const DBIdList& userIdList);
  // Moves every missing id that the user cache or store knows to the
  // found users, last id first; unknown ids are queued for the periodic
  // user fetch. Returns true iff no id is missing.
  bool checkUsers();
  // Takes each of `users`, in order, whose id is still missing. Returns
  // true iff no id is missing.
  bool notifyUsers(const DBEntityList<IMUserEntity>& users);

  const CommonLang::Str& SessionId() const { return sessionId; }
  const DBEntityList<IMUserEntity>& UserList() const { return userList; }
  const DBIdList& RequestUserList() const { return requestUserList; }

 private:
  CommonLang::Str sessionId;
  DBEntityList<IMUserEntity> userList;
  DBIdList requestUserList;
};
