/*
 * Runs the friend panel's three tabs, friends, applications and player search, which share one
 * scroller, one row type and one empty-list label. A tab handler sets toggleType and the buttons,
 * gathers its users and passes them on as entities or as ids to look up; both ways end in
 * ShowUsers, and UpdateFriendItem binds the rows. friendEntities and applicationEntities are the
 * panel's working copies, trimmed when a request completes, while selectImUserIDList holds the
 * batch ticks. mListGeneration rises with each reload so that a slow lookup can't replace a newer
 * list. Callbacks go through a handle and stop when the panel is gone.
 */
#include "chat/ui/panel_chat_friend.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "account/data_main.h"
#include "base/lang/list.h"
#include "chat/client/chat_application.h"
#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/chat_panels_support.h"
#include "chat/ui/item_chat_friend.h"
#include "config/lang_text.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/application_entity.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scroll_rect.h"
#include "platform/scroller/scroller.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/impb/chat.pb.h"

namespace {

using Platform::Engine::Button;
using Platform::Engine::Handle;
using Str = CommonLang::Str;

constexpr int32_t kFriendPanelChannelType = 3;
// Label colours for the chosen tab and for the other two, applied by ColourLabels.
constexpr const char* kFriendPanelOnColor = "#CACFD2";
constexpr const char* kFriendPanelOffColor = "#949AA5";

GameIMChat* FriendPanelChat() { return GameIMChat::Instance(); }

// An application's applicationId serves as the applicant's user id: the ids gathered here are
// looked up as users, and AnswerOne matches them with the id a row reports. Entries must not be
// null, which ShowApplicationsFromStore takes care of.
DBIdList FriendPanelApplicantIds(const std::vector<CommonLang::Ref<ApplicationEntity>>& applications) {
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (const auto& a : applications) ids->Add(a->applicationId);
  return ids;
}

DBEntityList<ApplicationEntity> FriendPanelApplicationList(const std::vector<CommonLang::Ref<ApplicationEntity>>& items) {
  auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<ApplicationEntity>>>();
  for (const auto& a : items) list->Add(a);
  return list;
}

// A whole decimal 64-bit number, nothing else.
bool FriendPanelParsePlayerId(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign. "123" passes, "12a" stops at the "a" and
  // fails the end test, and a number too large for 64 bits fails through ec. A leading minus is
  // accepted. After "12a" out already holds 12, so callers may use it only when the result is
  // true.
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Returns a vector of its own, so a caller can sort it without disturbing the chat model's order.
// It is empty when the chat or its channels are missing.
std::vector<CommonLang::Ref<IMChannelEntity>> FriendPanelOpenChannels() {
  std::vector<CommonLang::Ref<IMChannelEntity>> out;
  GameIMChat* chat = FriendPanelChat();
  if (chat == nullptr || chat->IMChatChannels == nullptr || chat->IMChatChannels->channelList == nullptr) return out;
  for (const auto& channel : *chat->IMChatChannels->channelList)
    if (channel != nullptr && channel->channelType == kFriendPanelChannelType && channel->clearStatus == 0)
      out.push_back(channel);
  return out;
}

}  // namespace

Panel_ChatFriend::Panel_ChatFriend() = default;
Panel_ChatFriend::~Panel_ChatFriend() = default;

void Panel_ChatFriend::OnCreate() {
  UIBase::OnCreate();
  FindParts();
}

void Panel_ChatFriend::Start() { FindParts(); }

// Children come after the components when a template is built, so the
// parts are found at the first use once the children are there.
void Panel_ChatFriend::FindParts() {
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  // Returns without setting the flag while there are no children, so the next caller tries again.
  // After that the flag stops the listeners below from being added a second time.
  if (mPartsFound || root.ChildCount() == 0) return;
  mPartsFound = true;
  using ChatPanels::FindAt;
  using Platform::Engine::Toggle;
  _friendToggle = FindAt<Toggle>(root, "Top/Friend");
  _friendText = FindAt<LangText>(root, "Top/Friend/Text");
  _applicationToggle = FindAt<Toggle>(root, "Top/Application");
  _applicationText = FindAt<LangText>(root, "Top/Application/Text");
  _addFriendToggle = FindAt<Toggle>(root, "Top/AddFriend");
  _addFriendText = FindAt<LangText>(root, "Top/AddFriend/Text");
  _scrollRect = FindAt<Platform::Engine::ScrollRect>(root, "Mask/Middle");
  _scroller = FindAt<Platform::Scroller::Scroller>(root, "Mask/Middle");
  _scrollCellPrefab = FindAt<Platform::Scroller::ScrollerCellView>(root, "CachePool/Item_ChatFriend");
  _managerBtn = FindAt<Button>(root, "Bottom/ManagerBtn");
  _allSelectBtn = FindAt<Button>(root, "Bottom/AllSelectBtn");
  _deleteBtn = FindAt<Button>(root, "Bottom/DeleteBtn");
  _cancelBtn = FindAt<Button>(root, "Bottom/CancelBtn");
  _backBtn = FindAt<Button>(root, "Bottom/BackBtn");
  _addFriendBtn = FindAt<Button>(root, "Bottom/AddFriendBtn");
  _inputFiled = FindAt<Platform::Engine::InputField>(root, "Bottom/InputFiled");
  _clearBtn = FindAt<Button>(root, "Bottom/InputFiled/ClearBtn");
  _searchBtn = FindAt<Button>(root, "Bottom/SearchBtn");
  _allRefuseBtn = FindAt<Button>(root, "Bottom/AllRefuseBtn");
  _allAgreeBtn = FindAt<Button>(root, "Bottom/AllAgreeBtn");
  _nullText = FindAt<LangText>(root, "NullText");
  // Done before the listeners are added and without notifying, so no tab handler runs while the
  // panel is still being wired.
  SelectToggle(1);

  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  // The event arrives for both directions of a toggle. The handlers ignore false, so a switch of
  // tabs is handled once, by the tab that turns on.
  const auto onToggle = [&self](const Handle<Toggle>& toggle, void (Panel_ChatFriend::*handler)(bool)) {
    if (Toggle* t = toggle.Get())
      t->OnValueChanged().AddListener([self, handler](bool isOn) {
        if (Panel_ChatFriend* p = self.Get()) (p->*handler)(isOn);
      });
  };
  onToggle(_friendToggle, &Panel_ChatFriend::OnFriendToggle);
  onToggle(_applicationToggle, &Panel_ChatFriend::OnApplicationToggle);
  onToggle(_addFriendToggle, &Panel_ChatFriend::OnAddFriendToggle);

  const auto onClick = [&self](const Handle<Button>& button, std::function<void(Panel_ChatFriend&)> handler) {
    if (Button* b = button.Get())
      b->OnClick().AddListener([self, handler = std::move(handler)] {
        if (Panel_ChatFriend* p = self.Get()) handler(*p);
      });
  };
  onClick(_managerBtn, [](Panel_ChatFriend& p) { p.OnManagerBtn(); });
  onClick(_allSelectBtn, [](Panel_ChatFriend& p) { p.OnAllSelectBtn(); });
  onClick(_deleteBtn, [](Panel_ChatFriend& p) { p.OnDeleteBtn(); });
  onClick(_cancelBtn, [](Panel_ChatFriend& p) { p.OnCancelBtn(); });
  onClick(_backBtn, [](Panel_ChatFriend& p) { p.OnBackBtn(); });
  // Turns the toggle on with notification, so the tab opens through OnAddFriendToggle just as if
  // the player had tapped it.
  onClick(_addFriendBtn, [](Panel_ChatFriend& p) {
    if (Toggle* t = p._addFriendToggle.Get()) t->SetIsOn(true);
  });
  onClick(_searchBtn, [](Panel_ChatFriend& p) { p.OnSearchBtn(); });
  onClick(_allRefuseBtn, [](Panel_ChatFriend& p) { p.OnAllAnswer(false); });
  onClick(_allAgreeBtn, [](Panel_ChatFriend& p) { p.OnAllAnswer(true); });
  onClick(_clearBtn, [](Panel_ChatFriend& p) {
    if (Platform::Engine::InputField* input = p._inputFiled.Get()) input->SetText("");
  });
  if (Platform::Engine::InputField* input = _inputFiled.Get()) {
    input->OnValueChanged().AddListener([self](const std::string& text) {
      if (Panel_ChatFriend* p = self.Get()) ChatPanels::SetShown(p->_clearBtn, !text.empty());
    });
    // The listener hears only later changes, so the clear button's first state has to be set by
    // hand.
    ChatPanels::SetShown(_clearBtn, !input->GetText().empty());
  }

  _scrollerDelegate = std::make_shared<Delegate>();
  _scrollerDelegate->ElementPreCell = 1;
  _scrollerDelegate->CellPrefab = _scrollCellPrefab;
  _scrollerDelegate->CellSize = [](const UserRef&) { return kCellSize; };
  _scrollerDelegate->OnElementUpdate = [self](Item_ChatFriend* item, const UserRef* user,
                                              Platform::Scroller::ScrollerCellView* cell) {
    if (Panel_ChatFriend* p = self.Get()) p->UpdateFriendItem(item, user, cell);
  };
  _scrollerDelegate->SetElements(std::make_shared<std::vector<UserRef>>());
  // The scroller receives a raw pointer while the panel keeps ownership through _scrollerDelegate.
  if (Platform::Scroller::Scroller* scroller = _scroller.Get()) scroller->Delegate = _scrollerDelegate.get();
}

void Panel_ChatFriend::OnDisable() {
  // toggleType is left as it is here. RefreshView sets it back to 1 and recolours the labels to
  // match the toggles.
  itemType = 1;
  // Without notifying: the window refreshes the friend list when it shows
  // the panel again.
  if (auto* t = _friendToggle.Get()) t->SetIsOnWithoutNotify(true);
  if (auto* t = _applicationToggle.Get()) t->SetIsOnWithoutNotify(false);
  if (auto* t = _addFriendToggle.Get()) t->SetIsOnWithoutNotify(false);
}

void Panel_ChatFriend::ClearScriptHooks() {
  // Clears the pointer only if it is still this panel's delegate.
  if (Platform::Scroller::Scroller* scroller = _scroller.Get())
    if (scroller->Delegate == _scrollerDelegate.get()) scroller->Delegate = nullptr;
}

// --- called by the chat window

void Panel_ChatFriend::Restart(UI_Chat* uiChat) {
  // Only stores the window and resets itemType. The list is filled by RefreshView.
  FindParts();
  uiChatPanel = uiChat;
  itemType = 1;
}

void Panel_ChatFriend::RefreshView() {
  FindParts();
  SelectToggle(1);
  toggleType = 1;
  ColourLabels();
  isBatchStatus = false;
  // Must come before ShowFriendButtons and the id loop, as both read friendEntities.
  RefillFriendEntities();
  ShowFriendButtons();
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (const UserRef& user : friendEntities) ids->Add(user->IMUserID);
  // Goes through a lookup by id, unlike OnFriendToggle, which shows the entities already held.
  // With no friends the id list is empty and the call turns into ReloadDataByNull.
  ReloadDataByImUserIds(ids);
}

bool Panel_ChatFriend::CheckFriendList() { return !FriendPanelOpenChannels().empty(); }

// Pinned channels come first, then newer ones: a pinned channel with time 10 beats an unpinned one
// with time 50. The result is a null id when no friend channel is open.
CommonLang::Str Panel_ChatFriend::GetFriendChannelListFirstChannelID() {
  std::vector<CommonLang::Ref<IMChannelEntity>> channels = FriendPanelOpenChannels();
  std::stable_sort(channels.begin(), channels.end(), [](const auto& a, const auto& b) {
    const bool aTop = a->topInfo == 1;
    const bool bTop = b->topInfo == 1;
    if (aTop != bTop) return aTop;
    return a->sortTime > b->sortTime;
  });
  return channels.empty() ? Str() : channels.front()->channelId;
}

// --- list

void Panel_ChatFriend::ReloadDataByImUserIds(const DBIdList& imUserIds) {
  // An empty request is answered here by emptying the list, which also cancels any lookup still
  // running.
  if (imUserIds == nullptr || imUserIds->Count() == 0) {
    ReloadDataByNull();
    return;
  }
  // A later reload wins over an answer still on its way.
  const uint64_t generation = ++mListGeneration;
  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  IMSDKCenter::Instance().GetIMUsers(imUserIds, [self, generation](const DBEntityList<IMUserEntity>& users) {
    Panel_ChatFriend* p = self.Get();
    // If one reload took generation 4 and a tab change has since made it 5, the first answer
    // carries 4 and is dropped. Without this, friends could appear under another tab.
    if (p == nullptr || generation != p->mListGeneration) return;
    p->ShowUsersSorted(users);
  });
}

void Panel_ChatFriend::ReloadDataByImUserEntities(const DBEntityList<IMUserEntity>& entities) {
  // Nothing is looked up here, but the count must still rise so that an earlier lookup can't
  // overwrite this list when its answer comes.
  ++mListGeneration;
  ShowUsersSorted(entities);
}

void Panel_ChatFriend::ReloadDataByNull() {
  ++mListGeneration;
  ShowUsers({});
}

// Copies the users without nulls and orders them by rising id, so the rows come out the same
// whatever order the answer has. A null list shows as empty.
void Panel_ChatFriend::ShowUsersSorted(const DBEntityList<IMUserEntity>& users) {
  std::vector<UserRef> list;
  if (users != nullptr)
    for (const UserRef& user : *users)
      if (user != nullptr) list.push_back(user);
  std::stable_sort(list.begin(), list.end(), [](const UserRef& a, const UserRef& b) { return a->IMUserID < b->IMUserID; });
  ShowUsers(std::move(list));
}

void Panel_ChatFriend::ShowUsers(std::vector<UserRef> users) {
  FindParts();
  // Still null if the panel has no children yet. The users are then not kept, and the list has to
  // be loaded again later.
  if (_scrollerDelegate == nullptr) return;
  // Each call hands over a new vector, so the delegate's list shares nothing with friendEntities.
  _scrollerDelegate->SetElements(std::make_shared<std::vector<UserRef>>(std::move(users)));
  if (Platform::Scroller::Scroller* scroller = _scroller.Get()) ChatPanels::ReloadKeepingPosition(*scroller);
}

// Reads what the delegate really holds, in row order, which can differ from friendEntities on the
// other tabs. Entries need no null test because ShowUsersSorted drops nulls.
std::vector<int64_t> Panel_ChatFriend::ShownUserIds() const {
  std::vector<int64_t> ids;
  if (_scrollerDelegate != nullptr && _scrollerDelegate->Elements() != nullptr)
    for (const UserRef& user : *_scrollerDelegate->Elements()) ids.push_back(user->IMUserID);
  return ids;
}

void Panel_ChatFriend::UpdateFriendItem(Item_ChatFriend* item, const UserRef* user,
                                        Platform::Scroller::ScrollerCellView* /*cellView*/) {
  if (item == nullptr) return;
  // Hides a reused cell that has no user. The next bind with a user activates it again.
  if (user == nullptr || *user == nullptr) {
    item->GetSceneObject().SetActive(false);
    return;
  }
  item->GetSceneObject().SetActive(true);
  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  // All four actions are set on every bind, whichever tab is open. They receive the user id from
  // the row, so the panel needs no record of which cell shows whom.
  item->ToggleAction = [self](bool isOn, int64_t id) {
    if (Panel_ChatFriend* p = self.Get()) p->ToggleActionCallBack(isOn, id);
  };
  item->SendMsgAction = [self](int64_t id) {
    if (Panel_ChatFriend* p = self.Get()) p->SendMsgActionCallBack(id);
  };
  item->RefuseAction = [self](int64_t id) {
    if (Panel_ChatFriend* p = self.Get()) p->RefuseActionCallBack(id);
  };
  item->AgreeAction = [self](int64_t id) {
    if (Panel_ChatFriend* p = self.Get()) p->AgreeActionCallBack(id);
  };
  const int64_t id = (*user)->IMUserID;
  // Ticks are found by id in the panel's list, so they survive scrolling and reloading.
  const bool selected = std::find(selectImUserIDList.begin(), selectImUserIDList.end(), id) != selectImUserIDList.end();
  item->RefreshItem(*user, _scrollRect.Get(), toggleType, isBatchStatus, false, itemType, selected, uiChatPanel);
}

// --- inner tabs

void Panel_ChatFriend::SelectToggle(int32_t type) {
  // Silent on purpose: the tab handlers call this themselves, and a notifying change would send
  // them into each other again.
  if (auto* t = _friendToggle.Get()) t->SetIsOnWithoutNotify(type == 1);
  if (auto* t = _applicationToggle.Get()) t->SetIsOnWithoutNotify(type == 2);
  if (auto* t = _addFriendToggle.Get()) t->SetIsOnWithoutNotify(type == 3);
}

void Panel_ChatFriend::OnFriendToggle(bool isOn) {
  if (!isOn) return;
  SelectToggle(1);
  itemType = 1;
  toggleType = 1;
  // Reads toggleType, so it has to follow the assignment.
  ColourLabels();
  isBatchStatus = false;
  // Refilled from the chat model on each visit, so friends added or removed since the last one are
  // picked up before the buttons are chosen.
  RefillFriendEntities();
  ShowFriendButtons();
  ReloadDataByImUserEntities(ListOfUsers(friendEntities));
}

void Panel_ChatFriend::OnApplicationToggle(bool isOn) {
  if (!isOn) return;
  SelectToggle(2);
  itemType = 1;
  toggleType = 2;
  ColourLabels();
  isBatchStatus = false;
  // Both buttons show even when there are no applications. OnAllAnswer then simply returns.
  ShowBottom({&_allRefuseBtn, &_allAgreeBtn}, false);
  ShowApplicationsFromStore();
}

void Panel_ChatFriend::OnAddFriendToggle(bool isOn) {
  if (!isOn) return;
  SelectToggle(3);
  itemType = 1;
  toggleType = 3;
  ColourLabels();
  isBatchStatus = false;
  ShowBottom({&_searchBtn}, true);
  HideNullText();
  if (Platform::Engine::InputField* input = _inputFiled.Get()) input->SetText("");
  ChatPanels::SetShown(_clearBtn, false);
  // Empties the list and also raises the generation, so a friend or application lookup still
  // running can't fill the search tab.
  ReloadDataByNull();
}

void Panel_ChatFriend::ShowApplicationsFromStore() {
  // Starts from nothing, so applications answered elsewhere since the last visit disappear from
  // the working copy.
  applicationEntities.clear();
  GameIMChat* chat = FriendPanelChat();
  DBEntityList<ApplicationEntity> stored;
  if (chat != nullptr && chat->IMChatApplication != nullptr) stored = chat->IMChatApplication->GetAllNoOperateApplication();
  if (stored != nullptr && stored->Count() > 0) {
    HideNullText();
    for (const auto& application : *stored)
      if (application != nullptr && application->applicationType == ApplicationEntity::TYPE_ADD_FIREND)
        applicationEntities.push_back(application);
    // The applications themselves are not rows. The applicants' user entities are, and toggleType
    // 2 tells the row which tab it belongs to.
    ReloadDataByImUserIds(FriendPanelApplicantIds(applicationEntities));
  } else {
    ShowNullText(kNothingTextId);
    ReloadDataByNull();
  }
}

// --- search

void Panel_ChatFriend::OnSearchBtn() {
  Platform::Engine::InputField* input = _inputFiled.Get();
  // Empty input and anything that is not a whole number are ignored without a message, and the
  // text stays for the player to correct.
  if (input == nullptr || input->GetText().empty()) return;
  int64_t playerId = 0;
  if (!FriendPanelParsePlayerId(input->GetText(), playerId)) return;
  // Without user info the own id counts as 0, so typing 0 is then treated like the player's own id
  // and just clears the field.
  const int64_t own = DataMain::userInfo != nullptr ? DataMain::userInfo->userid() : 0;
  if (playerId == own) {
    input->SetText("");
    return;
  }
  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  // The answer arrives as a user or as null for nobody found. The field is emptied in both cases.
  IMUserCtrl::RequestSearchFriend(playerId, [self](const impb::IMUser* found) {
    Panel_ChatFriend* p = self.Get();
    if (p == nullptr) return;
    if (Platform::Engine::InputField* in = p->_inputFiled.Get()) in->SetText("");
    if (found != nullptr) {
      p->HideNullText();
      auto ids = CommonLang::New<CommonLang::List<int64_t>>();
      // Only the id is taken from the answer. The row needs an IMUserEntity, which the lookup in
      // ReloadDataByImUserIds supplies.
      ids->Add(found->imuserid());
      p->ReloadDataByImUserIds(ids);
    } else {
      p->ShowNullText(kNothingTextId);
      p->ReloadDataByNull();
    }
  });
}

// --- batch mode

void Panel_ChatFriend::OnManagerBtn() {
  itemType = 1;
  // Set before the reload, since rows read it when they are bound. The selection is emptied for
  // the same reason, so ticks from an earlier round don't return.
  isBatchStatus = true;
  selectImUserIDList.clear();
  ShowBottom({&_allSelectBtn, &_deleteBtn, &_cancelBtn, &_backBtn}, false);
  BatchNullText();
  ReloadDataByImUserEntities(ListOfUsers(friendEntities));
}

// Calling it twice with the same state changes nothing: an id is stored at most once, and removing
// an absent one is ignored.
void Panel_ChatFriend::ToggleActionCallBack(bool isSelect, int64_t imUserId) {
  const auto at = std::find(selectImUserIDList.begin(), selectImUserIDList.end(), imUserId);
  if (isSelect) {
    if (at == selectImUserIDList.end()) selectImUserIDList.push_back(imUserId);
  } else if (at != selectImUserIDList.end()) {
    selectImUserIDList.erase(at);
  }
}

void Panel_ChatFriend::OnAllSelectBtn() {
  itemType = 2;
  selectImUserIDList.clear();
  // Takes every friend in the working copy, not just those with a row on screen. The reload then
  // binds the visible rows as ticked.
  for (const UserRef& user : friendEntities) selectImUserIDList.push_back(user->IMUserID);
  BatchNullText();
  ReloadDataByImUserEntities(ListOfUsers(friendEntities));
}

void Panel_ChatFriend::OnDeleteBtn() {
  itemType = 2;
  GameIMChat* chat = FriendPanelChat();
  if (chat == nullptr || chat->IMChatUsers == nullptr) return;
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (int64_t id : selectImUserIDList) ids->Add(id);
  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  // The callback keeps its own copy of the ids, so ticks changed while the request is running
  // don't affect which rows are taken out afterwards.
  chat->IMChatUsers->RequestRemoveFriend(ids, [self, removed = selectImUserIDList] {
    Panel_ChatFriend* p = self.Get();
    if (p == nullptr) return;
    // Trims the working copy directly instead of reading the friend list again: with friends 1, 2,
    // 3 and 2 removed, 1 and 3 stay, whether or not the chat model has been updated yet.
    std::erase_if(p->friendEntities, [&](const UserRef& user) {
      return std::find(removed.begin(), removed.end(), user->IMUserID) != removed.end();
    });
    // Batch mode goes on while friends remain and ends when the last one is removed, because there
    // is nothing left to tick.
    if (!p->friendEntities.empty()) {
      p->HideNullText();
    } else {
      p->ShowNullText(kNothingTextId);
      p->isBatchStatus = false;
      p->ShowBottom({&p->_managerBtn}, false);
    }
    p->ReloadDataByImUserEntities(ListOfUsers(p->friendEntities));
  });
}

void Panel_ChatFriend::OnCancelBtn() {
  itemType = 2;
  // Unticks everything but stays in batch mode. OnBackBtn is the way out of it.
  selectImUserIDList.clear();
  BatchNullText();
  ReloadDataByImUserEntities(ListOfUsers(friendEntities));
}

void Panel_ChatFriend::OnBackBtn() {
  itemType = 2;
  // Cleared before the reload so that the rows are bound in their normal look again.
  isBatchStatus = false;
  ShowBottom({&_managerBtn}, false);
  selectImUserIDList.clear();
  BatchNullText();
  ReloadDataByImUserEntities(ListOfUsers(friendEntities));
}

// --- applications

void Panel_ChatFriend::RefuseActionCallBack(int64_t imUserId) { AnswerOne(imUserId, false); }
void Panel_ChatFriend::AgreeActionCallBack(int64_t imUserId) { AnswerOne(imUserId, true); }

void Panel_ChatFriend::AnswerOne(int64_t imUserId, bool agree) {
  const auto at = std::find_if(applicationEntities.begin(), applicationEntities.end(),
                               [&](const auto& a) { return a->applicationId == imUserId; });
  // The row's application is no longer in the working copy. An agree reads the store again to
  // bring the list up to date, while a refusal leaves everything as it is.
  if (at == applicationEntities.end()) {
    if (agree) ShowApplicationsFromStore();
    return;
  }
  GameIMChat* chat = FriendPanelChat();
  if (chat == nullptr) return;
  // Copies the reference, because the iterator would be invalid by the time the callback runs if
  // the list has changed.
  const CommonLang::Ref<ApplicationEntity> application = *at;
  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  auto done = [self, application] {
    Panel_ChatFriend* p = self.Get();
    if (p == nullptr) return;
    // Removes by value, so if the list was rebuilt without this application nothing is erased. The
    // remaining applicants are then looked up again.
    std::erase(p->applicationEntities, application);
    if (!p->applicationEntities.empty()) {
      p->HideNullText();
      p->ReloadDataByImUserIds(FriendPanelApplicantIds(p->applicationEntities));
    } else {
      p->ShowNullText(kNothingTextId);
      p->ReloadDataByNull();
    }
  };
  const DBEntityList<ApplicationEntity> one = FriendPanelApplicationList({application});
  // Only one branch runs, so done is moved from once.
  if (agree)
    chat->RequestApplyApplication(one, std::move(done));
  else
    chat->RequestRefuseApplication(one, std::move(done));
}

void Panel_ChatFriend::OnAllAnswer(bool agree) {
  // The label is up when the tab has nothing to answer, so a request with an empty list is never
  // sent.
  if (ChatPanels::IsShown(_nullText) || applicationEntities.empty()) return;
  GameIMChat* chat = FriendPanelChat();
  if (chat == nullptr) return;
  const Handle<Panel_ChatFriend> self = Platform::Engine::HandleOf(this);
  auto done = [self] {
    Panel_ChatFriend* p = self.Get();
    if (p == nullptr) return;
    p->applicationEntities.clear();
    p->ShowNullText(kNothingTextId);
    p->ReloadDataByNull();
  };
  // The request works on a separate list, which the clearing in done does not touch.
  const DBEntityList<ApplicationEntity> all = FriendPanelApplicationList(applicationEntities);
  if (agree)
    chat->RequestApplyApplication(all, std::move(done));
  else
    chat->RequestRefuseApplication(all, std::move(done));
}

// --- send message

void Panel_ChatFriend::SendMsgActionCallBack(int64_t imUserId) {
  GameIMChat* chat = FriendPanelChat();
  if (chat == nullptr || chat->IMChatUsers == nullptr || chat->IMChatChannels == nullptr) return;
  const UserRef user = chat->IMChatUsers->GetIMUser(imUserId, true);
  if (user == nullptr) return;
  const UserRef own = chat->IMUser();
  if (own == nullptr) return;
  // Putting the smaller id first gives the pair one channel id whoever starts the chat: own id 42
  // and other id 7 give "7,42", and so does the reverse.
  const int64_t smaller = std::min(own->IMUserID, imUserId);
  const int64_t larger = std::max(own->IMUserID, imUserId);
  auto members = CommonLang::New<CommonLang::List<int64_t>>();
  members->Add(smaller);
  members->Add(larger);
  const Str channelId =
      GameIMChat::FormatChannelId(GameIMChat::FRIEND_KEY(), Str(std::to_string(smaller) + "," + std::to_string(larger)));
  ChatChannels& channels = *chat->IMChatChannels;
  // A friend's channel is expected to exist already, so if it is missing the call gives up. Only
  // for a user who is not a friend is one created here.
  if (user->friendState) {
    if (channels.GetIMChannelEntity(channelId) == nullptr) return;
  } else if (channels.GetIMChannelEntity(channelId) == nullptr) {
    // The store's channel-added event comes a frame later; list the new
    // channel now so that it can be opened at once.
    channels.AppendChannel(chat->CreateLocalFriendChannel(channelId, members));
  }
  // Recorded before the selection, so the window's action finds the new id already in place.
  chat->ChangeUserPrivateChannelID(channelId);
  UI_Chat* window = uiChatPanel;
  channels.SelectChannel(channelId, [window] { ChatPanels::WindowSelectChannelAction(window); }, true);
}

// --- looks

void Panel_ChatFriend::RefillFriendEntities() {
  // Refills the working copy and sets the empty-list label along with it. A missing chat or friend
  // list is treated like having no friends.
  friendEntities.clear();
  GameIMChat* chat = FriendPanelChat();
  const DBEntityList<IMUserEntity> friends =
      chat != nullptr && chat->IMChatUsers != nullptr ? chat->IMChatUsers->friendList : nullptr;
  if (friends != nullptr && friends->Count() > 0) {
    HideNullText();
    for (const UserRef& user : *friends)
      if (user != nullptr) friendEntities.push_back(user);
  } else {
    ShowNullText(kNoFriendTextId);
  }
}

void Panel_ChatFriend::ShowFriendButtons() {
  // Chooses by friendEntities, so RefillFriendEntities has to run first. Without friends there is
  // nothing to manage, and the button leading to the search tab is offered instead.
  if (friendEntities.empty())
    ShowBottom({&_addFriendBtn}, false);
  else
    ShowBottom({&_managerBtn}, false);
}

void Panel_ChatFriend::ColourLabels() {
  // Colours all three labels on each call, so the one chosen before goes back to the off colour
  // without being remembered.
  const auto colour = [](const Handle<LangText>& label, bool on) {
    if (LangText* text = label.Get()) text->SetColor(Fun::GetColor(on ? kFriendPanelOnColor : kFriendPanelOffColor));
  };
  colour(_friendText, toggleType == 1);
  colour(_applicationText, toggleType == 2);
  colour(_addFriendText, toggleType == 3);
}

void Panel_ChatFriend::ShowBottom(std::initializer_list<Handle<Button>*> shown, bool showInput) {
  // Buttons are compared by the address of the member handle, so callers must pass pointers to
  // this panel's own fields. {&_managerBtn} shows that one and hides the other eight. The clear
  // button is not listed because it is a child of the input field and disappears with it.
  for (Handle<Button>* button : {&_managerBtn, &_allSelectBtn, &_deleteBtn, &_cancelBtn, &_backBtn, &_addFriendBtn,
                                 &_searchBtn, &_allRefuseBtn, &_allAgreeBtn})
    ChatPanels::SetShown(*button, std::find(shown.begin(), shown.end(), button) != shown.end());
  ChatPanels::SetShown(_inputFiled, showInput);
}

void Panel_ChatFriend::ShowNullText(int32_t languageId) {
  LangText* text = _nullText.Get();
  if (text == nullptr) return;
  // Activated here because the label may have been hidden by HideNullText. One label serves both
  // texts, so the wording is set on each call.
  text->GetSceneObject().SetActive(true);
  text->SetText(ConfigToolsHooks::GetLanguageValue(languageId));
}

void Panel_ChatFriend::HideNullText() { ChatPanels::SetShown(_nullText, false); }

// Judges by friendEntities alone, so it fits the friend tab's batch steps and not the applications
// or search lists.
void Panel_ChatFriend::BatchNullText() {
  if (friendEntities.empty())
    ShowNullText(kNothingTextId);
  else
    HideNullText();
}

// Wraps a snapshot for the calls that take a DBEntityList. The list is new but the user entities
// in it are shared, so removing one from friendEntities later does not change it.
DBEntityList<IMUserEntity> Panel_ChatFriend::ListOfUsers(const std::vector<UserRef>& users) {
  auto list = CommonLang::New<CommonLang::List<UserRef>>();
  for (const UserRef& user : users) list->Add(user);
  return list;
}
