#pragma once

// WriteMail: the composer of the compose-mail screen. The player types a
// receiver's nickname (checked with the server) or gets the receivers
// given by the opener, a title and a content; censored words are masked
// and block the check or the send. The receivers live in the mail model's
// ReceiverInfos; the list shows the same receivers, each entry keeping its
// player id, so removing or clearing one takes it out of the model too and
// a mail goes only to the receivers shown.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "ui/widgets/ravel_scroller_delegate.h"

class LangText;
class MailReceiverItem;
class PlayerMails;
enum class WriteMailTypeEnum : int32_t;
namespace Platform::Engine {
class Button;
class Image;
class InputField;
class SceneObject;
}  // namespace Platform::Engine
namespace Platform::Scroller {
class Scroller;
class ScrollerCellView;
}  // namespace Platform::Scroller

// One shown receiver.
struct MailReceiverEntry {
  int64_t playerId = 0;
  std::string name;
};

class WriteMail : public UIBase {
 public:
  using Receivers = std::map<int64_t, CommonLang::Str>;
  using NameList = std::vector<MailReceiverEntry>;

  static constexpr int32_t kCensoredTip = 940713031;
  static constexpr const char* kCellPath = "Prefabs/UI/Mail/MailReceiverItem";
  static constexpr const char* kOpenLabelColor = "#434343";

  Platform::Engine::Handle<Platform::Engine::Button> sendBtn;
  Platform::Engine::Handle<LangText> sendBtnTxt;
  Platform::Engine::Handle<LangText> inputLimitNum;
  Platform::Engine::Handle<Platform::Engine::Button> addPersonBtn;
  Platform::Engine::Handle<Platform::Engine::Button> closeNameInputBtn;
  Platform::Engine::Handle<Platform::Engine::SceneObject> personSelectTag;
  Platform::Engine::Handle<Platform::Engine::Image> headIcon;
  Platform::Engine::Handle<Platform::Engine::Image> headFrame;
  Platform::Engine::Handle<Platform::Engine::InputField> nameInput;
  Platform::Engine::Handle<Platform::Engine::InputField> titleInput;
  Platform::Engine::Handle<Platform::Engine::InputField> contentInput;
  Platform::Engine::Handle<Platform::Engine::SceneObject> nameScrollObj;
  Platform::Engine::Handle<Platform::Scroller::Scroller> scroller;
  std::function<void()> actionClose;
  std::shared_ptr<NameList> selectNames = std::make_shared<NameList>();
  // Rebuilds the list from the model's receivers (the last composer made).
  static inline std::function<void()> OnSelectReceivers;
  RavelScrollerDelegate<MailReceiverItem, MailReceiverEntry> showNameDelegate;
  std::string inputTitle;
  std::string inputContent;
  WriteMailTypeEnum curType{};

  ~WriteMail() override;

  void InitInfo(WriteMailTypeEnum type, const Receivers& receivers, std::function<void()> callback);
  void InitScroller(const Platform::Engine::Handle<Platform::Scroller::ScrollerCellView>& cellViewPrefab);
  void RefreshScroller(bool keepPos);
  void OnSelected();
  void OnRemoveName(const std::string& name);
  void SetNameState();
  void ChangeSendBtnState();
  // Finds the parts, wires the controls and loads the cell, once.
  void EnsureSetUp();

  // The control handlers.
  void OnNameEndEdit(const std::string& text);
  void OnTitleEndEdit(const std::string& text);
  void OnContentEndEdit(const std::string& text);
  void OnClearReceiver();
  void OnSend();

  // A cell's length for a name: ceil(UTF-8 bytes × 0.5) × 37.
  static int32_t CellSizeOf(const std::string& name);
  // The mail model of the player data; null before it exists.
  static std::shared_ptr<PlayerMails> Mails();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindParts();
  void UpdateItem(MailReceiverItem* item, const MailReceiverEntry* entry);
  static bool SendEnabled(const Platform::Engine::InputField* title, const Platform::Engine::InputField* content);

  Platform::Engine::Handle<Platform::Engine::SceneObject> mCellObject;
  bool mSetUp = false;
};
