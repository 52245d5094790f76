/*
 * Filters, orders and shows the private channels of the chat model and carries out what the player
 * does to them. ReloadData is the centre: it splits the model's channels into pinned and unpinned,
 * joins them in channelList, and ReloadList passes that to the scroller delegate, which calls
 * UpdateChannelItem to bind rows. Rows and buttons call back into the panel, which changes its
 * flags or the model and usually reloads. Ticks are kept as channel ids rather than on the rows,
 * so they survive a rebuild. Callbacks hold a handle to the panel and do nothing once it is gone.
 */
#include "chat/ui/panel_chat_channel.h"

#include <algorithm>
#include <utility>

#include "base/lang/list.h"
#include "chat/client/chat_channels.h"
#include "chat/client/game_im_chat.h"
#include "chat/ui/chat_panels_support.h"
#include "chat/ui/item_chat_channel.h"
#include "chat/ui/panel_chat_friend.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scroll_rect.h"
#include "platform/scroller/scroller.h"

namespace {

using Platform::Engine::Handle;
using Str = CommonLang::Str;

// The only channelType that ReloadData lets into the list.
constexpr int32_t kChannelPanelFriendType = 3;

// The pointer is borrowed from the chat instance. Callers fetch it for each use and test it, since
// either the instance or its channel model may be absent.
ChatChannels* ChannelPanelChannels() {
  GameIMChat* chat = GameIMChat::Instance();
  return chat != nullptr ? chat->IMChatChannels.get() : nullptr;
}

// The id recorded on the player's own user entity. It is null without a chat or a user, and
// ChannelPanelSameId then matches it with nothing.
Str ChannelPanelRecordedId() {
  GameIMChat* chat = GameIMChat::Instance();
  if (chat == nullptr) return {};
  const CommonLang::Ref<IMUserEntity> self = chat->IMUser();
  return self != nullptr ? self->PrivateChannelID() : Str();
}

// Two null ids do not count as equal, so a missing recorded id can't be mistaken for a channel
// that has no id.
bool ChannelPanelSameId(const Str& a, const Str& b) { return !a.IsNull() && !b.IsNull() && a.str() == b.str(); }

// Stable, so channels with equal sortTime keep the model's order: times 5, 9, 5 become 9, first 5,
// second 5. The comparison dereferences the entries, so nulls must be filtered out before the
// call.
void ChannelPanelSortNewestFirst(std::vector<Panel_ChatChannel::ChannelRef>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->sortTime > b->sortTime; });
}

}  // namespace

// Starts with an empty vector, not a null pointer, because OnAllSelectBtn, RefreshRowOf and
// ReloadData dereference channelList without a test.
Panel_ChatChannel::Panel_ChatChannel() : channelList(std::make_shared<std::vector<ChannelRef>>()) {}
Panel_ChatChannel::~Panel_ChatChannel() = default;

void Panel_ChatChannel::OnCreate() {
  UIBase::OnCreate();
  FindParts();
}

void Panel_ChatChannel::Start() { FindParts(); }

// Children come after the components when a template is built, so the
// parts are found at the first use once the children are there.
void Panel_ChatChannel::FindParts() {
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  // With no children yet the flag stays clear and a later call tries again. Once set, it keeps
  // repeated calls from adding the button listeners twice.
  if (mPartsFound || root.ChildCount() == 0) return;
  mPartsFound = true;
  using ChatPanels::FindAt;
  _scrollRect = FindAt<Platform::Engine::ScrollRect>(root, "Middle");
  _scroller = FindAt<Platform::Scroller::Scroller>(root, "Middle");
  _scrollCellPrefab = FindAt<Platform::Scroller::ScrollerCellView>(root, "CachePool/Item_ChatChannel");
  _batchBtn = FindAt<Platform::Engine::Button>(root, "Bottom/BatchBtn");
  _settingBtn = FindAt<Platform::Engine::Button>(root, "Bottom/SettingBtn");
  _allSelectBtn = FindAt<Platform::Engine::Button>(root, "Bottom/AllSelectBtn");
  _deleteBtn = FindAt<Platform::Engine::Button>(root, "Bottom/DeleteBtn");
  _cancelBtn = FindAt<Platform::Engine::Button>(root, "Bottom/CancelBtn");

  // Listeners capture a handle instead of this, so a click or callback arriving after the panel is
  // destroyed finds null and stops.
  const Handle<Panel_ChatChannel> self = Platform::Engine::HandleOf(this);
  // A button that was not found in the template is skipped, and the rest still get their handlers.
  const auto wire = [&self](const Handle<Platform::Engine::Button>& button, void (Panel_ChatChannel::*handler)()) {
    if (Platform::Engine::Button* b = button.Get())
      b->OnClick().AddListener([self, handler] {
        if (Panel_ChatChannel* p = self.Get()) (p->*handler)();
      });
  };
  wire(_batchBtn, &Panel_ChatChannel::OnBatchBtn);
  wire(_allSelectBtn, &Panel_ChatChannel::OnAllSelectBtn);
  wire(_deleteBtn, &Panel_ChatChannel::OnDeleteBtn);
  wire(_cancelBtn, &Panel_ChatChannel::OnCancelBtn);
  // The settings button has nothing to open yet.

  _scrollerDelegate = std::make_shared<Delegate>();
  _scrollerDelegate->ElementPreCell = 1;
  _scrollerDelegate->CellPrefab = _scrollCellPrefab;
  _scrollerDelegate->CellSize = [](const ChannelRef&) { return kCellSize; };
  _scrollerDelegate->OnElementUpdate = [self](Item_ChatChannel* item, const ChannelRef* channel,
                                              Platform::Scroller::ScrollerCellView* cell) {
    if (Panel_ChatChannel* p = self.Get()) p->UpdateChannelItem(item, channel, cell);
  };
  // The delegate gets an empty list before the scroller sees it, so it has elements to count
  // before the first ReloadData.
  _scrollerDelegate->SetElements(std::make_shared<std::vector<ChannelRef>>());
  // The scroller is given a raw pointer. The panel's shared pointer owns the delegate, and
  // ClearScriptHooks detaches it.
  if (Platform::Scroller::Scroller* scroller = _scroller.Get()) scroller->Delegate = _scrollerDelegate.get();
}

void Panel_ChatChannel::ClearScriptHooks() {
  // Detaches only if the scroller still points at this panel's delegate, so one set by someone
  // else in the meantime stays in place.
  if (Platform::Scroller::Scroller* scroller = _scroller.Get())
    if (scroller->Delegate == _scrollerDelegate.get()) scroller->Delegate = nullptr;
  selectChannelAction = nullptr;
}

// --- called by the chat window

void Panel_ChatChannel::ReStart(UI_Chat* uiChat, Action action) {
  FindParts();
  _uiChatPanel = uiChat;
  selectChannelAction = std::move(action);
  btnType = 1;
  isAllSelectStatus = false;
  isBatchStatus = false;
  selectChannelList.clear();
  // A new vector rather than a clear, so the previous list object is left as it was. ReloadData
  // then fills the new one.
  channelList = std::make_shared<std::vector<ChannelRef>>();
  ReloadData(false);
}

void Panel_ChatChannel::RefreshView() {
  FindParts();
  // Buttons and flags are put back before ReloadData, because binding a row reads isBatchStatus
  // and the selection.
  ShowNormalButtons();
  selectChannelList.clear();
  isAllSelectStatus = false;
  isBatchStatus = false;
  ReloadData(false);
}

void Panel_ChatChannel::OnRefreshChannelList() { ReloadData(false); }

void Panel_ChatChannel::OnReceiveMessage(const DBEntityList<Message>& msgInfos) {
  if (msgInfos == nullptr || msgInfos->Count() == 0) return;
  const CommonLang::Ref<Message>& first = (*msgInfos)[0];
  if (first != nullptr) RefreshRowOf(first->channelId);
}

void Panel_ChatChannel::OnRefreshMessageList(int32_t /*scrollType*/) {
  if (ChatChannels* channels = ChannelPanelChannels()) RefreshRowOf(channels->CurrentChannelID());
}

// --- rows

void Panel_ChatChannel::ItemClickAction(const Str& channelId) {
  // Has no effect on the rows at once. The value is passed to each row the next time
  // UpdateChannelItem binds it.
  btnType = isBatchStatus ? 2 : 1;
  GameIMChat* chat = GameIMChat::Instance();
  if (chat == nullptr || chat->IMChatChannels == nullptr) return;
  // The id is recorded before the channel is selected, so the window's action already finds the
  // new id when it runs.
  chat->ChangeUserPrivateChannelID(channelId);
  const Handle<Panel_ChatChannel> self = Platform::Engine::HandleOf(this);
  // selectChannelAction is read when the selection completes, not now, so an action replaced by
  // ReStart in between is the one that runs.
  chat->IMChatChannels->SelectChannel(channelId, [self] {
    Panel_ChatChannel* p = self.Get();
    if (p != nullptr && p->selectChannelAction) p->selectChannelAction();
  }, false);
}

// Repeats do no harm: ticking a channel twice stores its id once, and unticking one that is not
// stored changes nothing. That matters because recycled rows can report a state the panel already
// holds.
void Panel_ChatChannel::ItemToggleAction(bool isOn, const Str& channelId) {
  const auto at = std::find_if(selectChannelList.begin(), selectChannelList.end(),
                               [&](const Str& id) { return ChannelPanelSameId(id, channelId); });
  if (isOn) {
    if (at == selectChannelList.end()) selectChannelList.push_back(channelId);
  } else if (at != selectChannelList.end()) {
    selectChannelList.erase(at);
  }
}

void Panel_ChatChannel::ItemTopAction(bool isTop, const Str& channelId) {
  ChatChannels* channels = ChannelPanelChannels();
  if (channels == nullptr) return;
  // The list is not rebuilt here. The row moves between the pinned and unpinned blocks when
  // ReloadData next runs.
  if (isTop)
    channels->setTop(channelId);
  else
    channels->cancelTop(channelId);
}

void Panel_ChatChannel::ItemDeleteAction(const Str& channelID) {
  ChatChannels* channels = ChannelPanelChannels();
  if (channels == nullptr) return;
  // Compared before the delete is requested, since the recorded id may have changed by the time
  // the callback runs.
  const bool wasRecorded = ChannelPanelSameId(channelID, ChannelPanelRecordedId());
  auto ids = CommonLang::New<CommonLang::List<Str>>();
  ids->Add(channelID);
  const Handle<Panel_ChatChannel> self = Platform::Engine::HandleOf(this);
  channels->DeleteLocalChannel(ids, [self, wasRecorded] {
    Panel_ChatChannel* p = self.Get();
    if (p == nullptr) return;
    // If the deleted channel was the recorded one, the reload opens the first remaining channel in
    // its place. Otherwise the recorded channel is still there and only the rows need refreshing.
    if (wasRecorded) {
      p->ReloadData(true);
    } else {
      p->btnType = 2;
      p->ReloadData(false);
    }
  });
}

// --- list

void Panel_ChatChannel::ReloadData(bool getPrivateChannelID) {
  // Rebuilds from the model on every call, so a change there shows up however it came about.
  // Pinned channels with times 10 and 30 and unpinned ones with 50 and 20 end up as 30, 10, 50,
  // 20: a pin outranks a newer time.
  FindParts();
  topList.clear();
  notTopList.clear();
  if (ChatChannels* channels = ChannelPanelChannels(); channels != nullptr && channels->channelList != nullptr)
    for (const ChannelRef& channel : *channels->channelList) {
      // Drops null entries here, which lets the sorting, selecting and lookup code dereference
      // channels without tests.
      if (channel == nullptr || channel->channelType != kChannelPanelFriendType || channel->clearStatus != 0) continue;
      (channel->isTop() ? topList : notTopList).push_back(channel);
    }
  channelList->clear();
  ChannelPanelSortNewestFirst(topList);
  channelList->insert(channelList->end(), topList.begin(), topList.end());
  ChannelPanelSortNewestFirst(notTopList);
  channelList->insert(channelList->end(), notTopList.begin(), notTopList.end());

  GameIMChat* chat = GameIMChat::Instance();
  if (getPrivateChannelID && !channelList->empty() && chat != nullptr) {
    // Copied because the callback may run after channelList has been rebuilt, when its front could
    // be another channel.
    const Str firstId = channelList->front()->channelId;
    const Handle<Panel_ChatChannel> self = Platform::Engine::HandleOf(this);
    // IMChatChannels needs no test here: channelList can only be non-empty if the channel model
    // was there to fill it.
    chat->IMChatChannels->SelectChannel(firstId, [self, firstId] {
      Panel_ChatChannel* p = self.Get();
      if (p == nullptr) return;
      ChatPanels::WindowSelectChannelAction(p->_uiChatPanel);
      if (GameIMChat* c = GameIMChat::Instance()) c->ChangeUserPrivateChannelID(firstId);
      p->ReloadList();
    }, true);
    // On this path the rows are reloaded by the callback, once the window and the recorded id have
    // caught up with the new channel.
    return;
  }
  // Nothing is left to open or tick, so the recorded id is emptied, the window shows its
  // no-channel state and batch mode ends. This also covers deleting the last channel, where
  // getPrivateChannelID is true but there is no first channel to select.
  if (channelList->empty()) {
    if (chat != nullptr) chat->ChangeUserPrivateChannelID(Str::Empty());
    ChatPanels::WindowShowNullChannelList(_uiChatPanel);
    ShowNormalButtons();
    selectChannelList.clear();
    isAllSelectStatus = false;
    isBatchStatus = false;
  }
  ReloadList();
}

void Panel_ChatChannel::UpdateChannelItem(Item_ChatChannel* item, const ChannelRef* channelEntity,
                                          Platform::Scroller::ScrollerCellView* /*cellView*/) {
  if (item == nullptr) return;
  // A cell without a channel is hidden. Cells are reused, so the bind below has to activate the
  // object again.
  if (channelEntity == nullptr || *channelEntity == nullptr) {
    item->GetSceneObject().SetActive(false);
    return;
  }
  item->GetSceneObject().SetActive(true);
  const Handle<Panel_ChatChannel> self = Platform::Engine::HandleOf(this);
  // The actions are set again on each bind and take the channel id as an argument, so a reused
  // cell never acts on the channel it showed before.
  item->ClickAction = [self](const Str& id) {
    if (Panel_ChatChannel* p = self.Get()) p->ItemClickAction(id);
  };
  item->ToggleAction = [self](bool isOn, const Str& id) {
    if (Panel_ChatChannel* p = self.Get()) p->ItemToggleAction(isOn, id);
  };
  item->TopAction = [self](bool isTop, const Str& id) {
    if (Panel_ChatChannel* p = self.Get()) p->ItemTopAction(isTop, id);
  };
  item->DeleteAction = [self](const Str& id) {
    if (Panel_ChatChannel* p = self.Get()) p->ItemDeleteAction(id);
  };
  // The tick is looked up by id at bind time, so a row that scrolls away and returns shows the
  // stored selection.
  item->RefreshItem(*channelEntity, _scrollRect.Get(), isBatchStatus, false, btnType,
                    IsSelected((*channelEntity)->channelId));
}

// --- buttons

void Panel_ChatChannel::OnBatchBtn() {
  btnType = 1;
  ChatPanels::SetShown(_batchBtn, false);
  ChatPanels::SetShown(_allSelectBtn, true);
  ChatPanels::SetShown(_deleteBtn, true);
  ChatPanels::SetShown(_cancelBtn, true);
  selectChannelList.clear();
  isAllSelectStatus = false;
  // Must be set before the reload, as rows take their batch look from this flag when they are
  // bound.
  isBatchStatus = true;
  ReloadData(false);
}

void Panel_ChatChannel::OnAllSelectBtn() {
  btnType = 2;
  selectChannelList.clear();
  // Selects every channel in the list, including rows that currently have no cell on screen.
  for (const ChannelRef& channel : *channelList) selectChannelList.push_back(channel->channelId);
  isAllSelectStatus = true;
  ReloadData(false);
}

void Panel_ChatChannel::OnDeleteBtn() {
  btnType = 2;
  ChatChannels* channels = ChannelPanelChannels();
  if (channels == nullptr) return;
  // Read before the request for the same reason as in ItemDeleteAction. One match among the ticked
  // ids is enough to make the reload open another channel.
  const Str recorded = ChannelPanelRecordedId();
  const bool holdsRecorded = std::any_of(selectChannelList.begin(), selectChannelList.end(),
                                         [&](const Str& id) { return ChannelPanelSameId(id, recorded); });
  auto ids = CommonLang::New<CommonLang::List<Str>>();
  // The request gets its own list, so ticks changed while it is running do not alter what is
  // deleted.
  for (const Str& id : selectChannelList) ids->Add(id);
  const Handle<Panel_ChatChannel> self = Platform::Engine::HandleOf(this);
  channels->DeleteLocalChannel(ids, [self, holdsRecorded] {
    Panel_ChatChannel* p = self.Get();
    if (p == nullptr) return;
    // Batch mode stays on after a delete. It ends only if the reload finds no channels left.
    p->selectChannelList.clear();
    p->ReloadData(holdsRecorded);
  });
}

void Panel_ChatChannel::OnCancelBtn() {
  ShowNormalButtons();
  selectChannelList.clear();
  isAllSelectStatus = false;
  isBatchStatus = false;
  btnType = 2;
  ReloadData(false);
}

// Undoes the button swap of OnBatchBtn. The settings button is not part of the swap and keeps its
// state.
void Panel_ChatChannel::ShowNormalButtons() {
  ChatPanels::SetShown(_batchBtn, true);
  ChatPanels::SetShown(_allSelectBtn, false);
  ChatPanels::SetShown(_deleteBtn, false);
  ChatPanels::SetShown(_cancelBtn, false);
}

void Panel_ChatChannel::ReloadList() {
  // The delegate is null until FindParts has found the children, so an earlier reload only
  // prepares channelList.
  if (_scrollerDelegate == nullptr) return;
  _scrollerDelegate->SetElements(channelList);
  if (Platform::Scroller::Scroller* scroller = _scroller.Get()) ChatPanels::ReloadKeepingPosition(*scroller);
}

// Rebinds a single row in place. It does not sort again, so a channel whose sortTime has changed
// keeps its position until ReloadData runs.
void Panel_ChatChannel::RefreshRowOf(const Str& channelId) {
  if (channelId.IsNull() || _scrollerDelegate == nullptr) return;
  const auto at = std::find_if(channelList->begin(), channelList->end(),
                               [&](const ChannelRef& c) { return ChannelPanelSameId(c->channelId, channelId); });
  if (at == channelList->end()) return;
  const int32_t index = static_cast<int32_t>(at - channelList->begin());
  Platform::Scroller::Scroller* scroller = _scroller.Get();
  if (scroller == nullptr) return;
  // A null cell means the row is not on screen. Nothing is lost, because the row is bound from its
  // channel when it next appears.
  if (Platform::Scroller::ScrollerCellView* cell = scroller->GetCellViewAtDataIndex(index))
    _scrollerDelegate->UpdateCellView(*cell, index);
}

bool Panel_ChatChannel::IsSelected(const Str& channelId) const {
  return std::any_of(selectChannelList.begin(), selectChannelList.end(),
                     [&](const Str& id) { return ChannelPanelSameId(id, channelId); });
}

void RegisterChatPanelsComponents(Platform::Engine::ComponentRegistry& registry) {
  // Both panels are registered together, so finding the first means the second is there too.
  if (registry.Of<Panel_ChatChannel>() != nullptr) return;
  registry.Register<Panel_ChatChannel, UIBase>("Panel_ChatChannel", "Panel_ChatChannel");
  registry.Register<Panel_ChatFriend, UIBase>("Panel_ChatFriend", "Panel_ChatFriend");
}
