#pragma once

// Panel_ChatFriend: the chat window's Friend tab. Three inner tabs share
// one recycling list of friend rows: the friends (with a batch mode that
// removes several at once), the unanswered friend applications (agree or
// refuse one or all), and a search by player id. A row's send-message
// action opens the private channel with that user, made locally when the
// user is not a friend.
//
// Requests call back on success only; a server error goes to the chat
// error hook and leaves the panel's lists, selection and shown list as
// they were.
//
// Children (relative to the panel): "Top/Friend", "Top/Application",
// "Top/AddFriend" (toggles with a "Text" label each), "Mask/Middle" (the
// list), "CachePool/Item_ChatFriend", the buttons under "Bottom",
// "Bottom/InputFiled" (with "ClearBtn") and "NullText".
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "im/store/data_base.h"
#include "platform/engine/component.h"
#include "ui/widgets/ravel_scroller_delegate.h"

class ApplicationEntity;
class IMUserEntity;
class Item_ChatFriend;
class LangText;
class UI_Chat;

namespace Platform::Engine {
class Button;
class InputField;
class ScrollRect;
class Toggle;
}  // namespace Platform::Engine
namespace Platform::Scroller {
class Scroller;
class ScrollerCellView;
}  // namespace Platform::Scroller

class Panel_ChatFriend : public UIBase {
 public:
  using Str = CommonLang::Str;
  using UserRef = CommonLang::Ref<IMUserEntity>;
  using Delegate = RavelScrollerDelegate<Item_ChatFriend, UserRef>;

  static constexpr int32_t kCellSize = 176;
  // Language ids of the placeholder: no friends; nothing found or left.
  static constexpr int32_t kNoFriendTextId = 910310051;
  static constexpr int32_t kNothingTextId = 910810121;

  Panel_ChatFriend();
  ~Panel_ChatFriend() override;

  // --- called by the chat window
  void Restart(UI_Chat* uiChat);
  // Opens the friend tab with the friends' records fetched anew.
  void RefreshView();
  // True when the channel list holds an uncleared friend channel.
  static bool CheckFriendList();
  // The uncleared friend channel to open first (pinned first, each block
  // newest first), or null.
  static Str GetFriendChannelListFirstChannelID();

  // --- list
  // Fetches the users from the chat server and shows the answer sorted by
  // chat user id; null or empty shows an empty list at once.
  void ReloadDataByImUserIds(const DBIdList& imUserIds);
  void ReloadDataByImUserEntities(const DBEntityList<IMUserEntity>& entities);
  void ReloadDataByNull();

  // --- row actions
  void ToggleActionCallBack(bool isSelect, int64_t imUserId);
  void SendMsgActionCallBack(int64_t imUserId);
  void RefuseActionCallBack(int64_t imUserId);
  void AgreeActionCallBack(int64_t imUserId);

  // Binds one row; a slot without a user hides it.
  void UpdateFriendItem(Item_ChatFriend* item, const UserRef* user,
                        Platform::Scroller::ScrollerCellView* cellView);

  // --- state
  int32_t toggleType = 1;
  int32_t itemType = 1;
  bool isBatchStatus = false;
  std::vector<int64_t> selectImUserIDList;
  std::vector<UserRef> friendEntities;
  std::vector<CommonLang::Ref<ApplicationEntity>> applicationEntities;
  UI_Chat* uiChatPanel = nullptr;

  // --- parts
  Platform::Engine::Handle<Platform::Engine::Toggle> _friendToggle;
  Platform::Engine::Handle<Platform::Engine::Toggle> _applicationToggle;
  Platform::Engine::Handle<Platform::Engine::Toggle> _addFriendToggle;
  Platform::Engine::Handle<LangText> _friendText;
  Platform::Engine::Handle<LangText> _applicationText;
  Platform::Engine::Handle<LangText> _addFriendText;
  Platform::Engine::Handle<Platform::Engine::ScrollRect> _scrollRect;
  Platform::Engine::Handle<Platform::Scroller::Scroller> _scroller;
  Platform::Engine::Handle<Platform::Scroller::ScrollerCellView> _scrollCellPrefab;
  std::shared_ptr<Delegate> _scrollerDelegate;
  Platform::Engine::Handle<Platform::Engine::Button> _managerBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _allSelectBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _deleteBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _cancelBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _backBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _addFriendBtn;
  Platform::Engine::Handle<Platform::Engine::InputField> _inputFiled;
  Platform::Engine::Handle<Platform::Engine::Button> _clearBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _searchBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _allRefuseBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _allAgreeBtn;
  Platform::Engine::Handle<LangText> _nullText;

 protected:
  void OnCreate() override;
  void Start() override;
  void OnDisable() override;
  void ClearScriptHooks() override;

 private:
  void FindParts();
  bool mPartsFound = false;
  // Switches the inner toggles to `type` without running their handlers.
  void SelectToggle(int32_t type);
  void OnFriendToggle(bool isOn);
  void OnApplicationToggle(bool isOn);
  void OnAddFriendToggle(bool isOn);
  void OnSearchBtn();
  void OnManagerBtn();
  void OnAllSelectBtn();
  void OnDeleteBtn();
  void OnCancelBtn();
  void OnBackBtn();
  void OnAllAnswer(bool agree);
  void AnswerOne(int64_t imUserId, bool agree);
  // The unanswered friend applications from the store, shown by applicant.
  void ShowApplicationsFromStore();
  // friendEntities from the friend list; "NullText" as for the friends tab.
  void RefillFriendEntities();
  void ShowFriendButtons();
  void ColourLabels();
  // Shows exactly the named bottom buttons, and the input when asked.
  void ShowBottom(std::initializer_list<Platform::Engine::Handle<Platform::Engine::Button>*> shown, bool showInput);
  void ShowNullText(int32_t languageId);
  void HideNullText();
  // "NullText" of the batch buttons: shown while there are no friends.
  void BatchNullText();
  void ShowUsersSorted(const DBEntityList<IMUserEntity>& users);
  void ShowUsers(std::vector<UserRef> users);
  static DBEntityList<IMUserEntity> ListOfUsers(const std::vector<UserRef>& users);

  // Counts list reloads, so that an answer to an older fetch is dropped.
  uint64_t mListGeneration = 0;

 public:
  // The chat user ids the list shows, in order.
  std::vector<int64_t> ShownUserIds() const;
};
