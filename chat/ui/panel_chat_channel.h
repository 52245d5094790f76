#pragma once

// Panel_ChatChannel: the list of the player's private (friend) channels
// inside the chat window, pinned first, each block newest first. A tapped
// row opens its channel; rows pin, unpin and clear their channel's local
// history; batch mode ticks rows and clears the ticked ones together.
//
// The chat window starts it (ReStart), shows it and forwards the chat
// events that concern it; the panel registers no events of its own.
//
// Children: "Middle" (scroll view and recycling list),
// "CachePool/Item_ChatChannel" (the row template) and the buttons
// "Bottom/BatchBtn", "SettingBtn", "AllSelectBtn", "DeleteBtn", "CancelBtn".
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "im/store/data_base.h"
#include "platform/engine/component.h"
#include "ui/widgets/ravel_scroller_delegate.h"

class IMChannelEntity;
class Item_ChatChannel;
class Message;
class UI_Chat;

namespace Platform::Engine {
class Button;
class ComponentRegistry;
class ScrollRect;
}  // namespace Platform::Engine
namespace Platform::Scroller {
class Scroller;
class ScrollerCellView;
}  // namespace Platform::Scroller

class Panel_ChatChannel : public UIBase {
 public:
  using Str = CommonLang::Str;
  using Action = std::function<void()>;
  using ChannelRef = CommonLang::Ref<IMChannelEntity>;
  using Delegate = RavelScrollerDelegate<Item_ChatChannel, ChannelRef>;

  // Every row is this long.
  static constexpr int32_t kCellSize = 195;

  Panel_ChatChannel();
  ~Panel_ChatChannel() override;

  // --- called by the chat window
  // Stores both; single mode; empty selection and list; ReloadData(false).
  void ReStart(UI_Chat* uiChat, Action selectChannelAction);
  // Normal-mode buttons, selection emptied, flags off, ReloadData(false).
  void RefreshView();
  void OnRefreshChannelList();
  // Refreshes the row of the first message's channel when it is listed.
  void OnReceiveMessage(const DBEntityList<Message>& msgInfos);
  // Refreshes the row of the open channel when it is listed.
  void OnRefreshMessageList(int32_t scrollType);

  // --- row actions
  void ItemClickAction(const Str& channelId);
  void ItemToggleAction(bool isOn, const Str& channelId);
  void ItemTopAction(bool isTop, const Str& channelId);
  void ItemDeleteAction(const Str& channelID);

  // Rebuilds `channelList` from the chat model's list (friend channels not
  // cleared; pinned first, each block by falling sortTime). With
  // `getPrivateChannelID` the first channel is opened and recorded.
  void ReloadData(bool getPrivateChannelID);
  // Binds one row; a missing channel hides it.
  void UpdateChannelItem(Item_ChatChannel* item, const ChannelRef* channelEntity,
                         Platform::Scroller::ScrollerCellView* cellView);

  // --- fields
  Platform::Engine::Handle<Platform::Engine::ScrollRect> _scrollRect;
  Platform::Engine::Handle<Platform::Scroller::Scroller> _scroller;
  Platform::Engine::Handle<Platform::Scroller::ScrollerCellView> _scrollCellPrefab;
  std::shared_ptr<Delegate> _scrollerDelegate;
  Platform::Engine::Handle<Platform::Engine::Button> _batchBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _settingBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _allSelectBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _deleteBtn;
  Platform::Engine::Handle<Platform::Engine::Button> _cancelBtn;
  std::vector<Str> selectChannelList;
  int32_t btnType = 1;
  std::shared_ptr<std::vector<ChannelRef>> channelList;
  Action selectChannelAction;
  bool isAllSelectStatus = false;
  bool isBatchStatus = false;
  UI_Chat* _uiChatPanel = nullptr;
  std::vector<ChannelRef> topList;
  std::vector<ChannelRef> notTopList;

 protected:
  void OnCreate() override;
  void Start() override;
  void ClearScriptHooks() override;

 private:
  void FindParts();
  bool mPartsFound = false;
  void OnBatchBtn();
  void OnAllSelectBtn();
  void OnDeleteBtn();
  void OnCancelBtn();
  void ShowNormalButtons();
  // Hands `channelList` to the list and reloads it at its scroll fraction.
  void ReloadList();
  void RefreshRowOf(const Str& channelId);
  bool IsSelected(const Str& channelId) const;

};

// Registers Panel_ChatChannel and Panel_ChatFriend.
void RegisterChatPanelsComponents(Platform::Engine::ComponentRegistry& registry);
