#pragma once

// ChatApplication: the friend applications other players sent to the
// player, by application type, newest first. Type 0 (friend application)
// is the only type in use.
//
// Threading: main thread only. Requests call back once, on success only;
// a server error goes to the facade's error hook and changes nothing.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "im/store/data_base.h"

class ApplicationEntity;
class ChatUsers;

class ChatApplication {
 public:
  using Action = std::function<void()>;

  // `users` is the friend list that accepted and refused applicants go
  // to; null means the chat client's own (GameIMChat::IMChatUsers).
  explicit ChatApplication(std::shared_ptr<ChatUsers> users = nullptr);
  ChatApplication(const ChatApplication&) = delete;
  ChatApplication& operator=(const ChatApplication&) = delete;

  // Empties `listApplications`.
  void Clear();
  // Position of the application `applyId` in `list`; -1 for a null list
  // or no match.
  static int32_t IndexOf(const DBEntityList<ApplicationEntity>& list, int64_t applyId);
  // Puts `application` first in the list of its type unless that list
  // holds its id already.
  void AppendNewApplication(const CommonLang::Ref<ApplicationEntity>& application);
  // The list of `type`, or null.
  DBEntityList<ApplicationEntity> GetApplications(int32_t type) const;
  // The stored application `applicationId`, or null.
  CommonLang::Ref<ApplicationEntity> getApplication(int64_t applicationId);
  // Empties the lists, then fetches the applications; the reply's list
  // becomes the type-0 list.
  void RequestAllApplication();
  // Makes the stored unanswered friend applications the type-0 list and
  // returns it; null (and no change) when the store has none.
  DBEntityList<ApplicationEntity> GetAllNoOperateApplication();
  void LoadAllNoOperateApplications();
  // Accepts the applications on the server; on success deletes them from
  // the store, makes each known applicant a friend, then `callBack`.
  void RequestApplyApplication(const DBEntityList<ApplicationEntity>& applications, Action callBack);
  // Refuses them; as accepting, but known applicants stop being friends.
  void RequestRefuseApplication(const DBEntityList<ApplicationEntity>& applications, Action callBack);

  CommonLang::HashMap<int32_t, DBEntityList<ApplicationEntity>> listApplications;

 private:
  void Answer(const DBEntityList<ApplicationEntity>& applications, int32_t operate, Action callBack);
  ChatUsers* Users() const;

  std::shared_ptr<ChatUsers> mUsers;
  // Replies that come after this object is gone find the token expired.
  std::shared_ptr<int> mAlive = std::make_shared<int>(0);
};
