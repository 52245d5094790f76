/*
 * Runs the compose-mail form from opening to closing. A request from outside comes in through the
 * installed port, which finds the panel on the form; the Show overloads then bind the parts,
 * reveal the composer and give it a mode, a receiver map and a close callback. The receivers live
 * in the mail model behind WriteMail::Mails(), so an opening can build on entries already there
 * until OnClosePanel empties them.
 */
#include "chat/mail/write_mail_panel.h"

#include <utility>

#include "chat/mail/mail_enums.h"
#include "chat/mail/mail_receiver_item.h"
#include "chat/mail/mail_title_base.h"
#include "chat/mail/player_mails.h"
#include "chat/mail/write_mail.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/start_panel_support.h"
#include "ui/ports/ui_screen_ports.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

Handle<SceneObject> WriteMailObjectAt(Platform::Engine::Transform& root, const char* path) {
  Platform::Engine::Transform* found = StartPanelSupport::FindPath(root, path);
  return found != nullptr ? Platform::Engine::HandleOf(&found->GetSceneObject()) : Handle<SceneObject>();
}

// UITools::ShowWriteMailPanel reaches the form's panel through this.
class WriteMailPortImpl final : public IUIWriteMailPort {
 public:
  void Show(Handle<SceneObject> form, int32_t type,
            std::shared_ptr<std::map<int64_t, std::string>> receivers) override {
    if (!form) return;
    const Handle<WriteMailPanel> panel = form->GetComponent<WriteMailPanel>();
    if (!panel) return;
    // A null `receivers` leaves this map empty, and Show then empties the model's receivers rather
    // than keeping the old ones.
    auto map = std::make_shared<WriteMailPanel::Receivers>();
    if (receivers != nullptr)
      for (const auto& [id, name] : *receivers) (*map)[id] = CommonLang::Str(name);
    panel->Show(static_cast<WriteMailTypeEnum>(type), map);
  }
};

}  // namespace

// The body runs once, on the first OnEnable or Show; a second run would add the click and toggle
// listeners again. A handle that is already set is kept, and a part not found now is not looked up
// later.
void WriteMailPanel::FindParts() {
  if (mBound) return;
  mBound = true;
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  using StartPanelSupport::FindAt;
  if (!toggleParent) toggleParent = WriteMailObjectAt(root, "Container/Toggles");
  if (!writePanel) writePanel = WriteMailObjectAt(root, "Container/WritePanel");
  if (!sentPanel) sentPanel = WriteMailObjectAt(root, "Container/SentPanel");
  if (!closeBtn) closeBtn = FindAt<Platform::Engine::Button>(root, "Container/CloseBtn");
  if (!writeToggle) writeToggle = FindAt<Platform::Engine::Toggle>(root, "Container/Toggles/WriteToggle");
  if (!sentToggle) sentToggle = FindAt<Platform::Engine::Toggle>(root, "Container/Toggles/SentToggle");
  if (!writeMail) writeMail = FindAt<WriteMail>(root, "Container/WritePanel");
  // The listeners hold a handle instead of `this` and test it when they fire, since the panel may
  // be gone by then.
  const Handle<WriteMailPanel> self = Platform::Engine::HandleOf(this);
  if (closeBtn)
    closeBtn->OnClick().AddListener([self] {
      if (WriteMailPanel* p = self.Get()) p->OnClosePanel();
    });
  if (writeToggle)
    writeToggle->OnValueChanged().AddListener([self](bool isOn) {
      if (WriteMailPanel* p = self.Get(); p != nullptr && p->writePanel) p->writePanel->SetActive(isOn);
    });
  if (sentToggle) sentToggle->OnValueChanged().AddListener([](bool) {});
}

void WriteMailPanel::OnCreate() { UIBase::OnCreate(); }

void WriteMailPanel::OnEnable() { FindParts(); }

void WriteMailPanel::ShowWriteTab() {
  FindParts();
  if (toggleParent) toggleParent->SetActive(false);
  if (writePanel) writePanel->SetActive(true);
}

void WriteMailPanel::Show() {
  FindParts();
  // ShowWriteTab activates the panel itself, so the result does not depend on the toggle reporting
  // a change.
  if (writeToggle) writeToggle->SetIsOn(true);
  ShowWriteTab();
  const auto mails = WriteMail::Mails();
  const Receivers none;
  const Handle<WriteMailPanel> self = Platform::Engine::HandleOf(this);
  if (writeMail)
    writeMail->InitInfo(WriteMailTypeEnum::Select, mails != nullptr ? mails->ReceiverInfos : none, [self] {
      if (WriteMailPanel* p = self.Get()) p->OnClosePanel();
    });
}

void WriteMailPanel::Show(WriteMailTypeEnum writeType, const std::shared_ptr<Receivers>& receiver) {
  ShowWriteTab();
  // Copied before the clear below, so the entries survive even if `receiver` points at the model's
  // own map. A model holding {8: B} and a given {5: A} end as {5: A}.
  const Receivers given = receiver != nullptr ? *receiver : Receivers{};
  if (const auto mails = WriteMail::Mails()) {
    mails->ReceiverInfos.clear();
    for (const auto& [id, name] : given) mails->ReceiverInfos[id] = name;
  }
  const Handle<WriteMailPanel> self = Platform::Engine::HandleOf(this);
  if (writeMail)
    writeMail->InitInfo(writeType, given, [self] {
      if (WriteMailPanel* p = self.Get()) p->OnClosePanel();
    });
}

void WriteMailPanel::Show(int64_t userID, const CommonLang::Str& userName) {
  ShowWriteTab();
  const auto mails = WriteMail::Mails();
  // Nothing is cleared first: with 8 already in the model, opening for 5 gives the composer both,
  // and a repeated id takes the new name.
  if (mails != nullptr) mails->ReceiverInfos[userID] = userName;
  const Receivers none;
  const Handle<WriteMailPanel> self = Platform::Engine::HandleOf(this);
  if (writeMail)
    writeMail->InitInfo(WriteMailTypeEnum::Person, mails != nullptr ? mails->ReceiverInfos : none, [self] {
      if (WriteMailPanel* p = self.Get()) p->OnClosePanel();
    });
}

// Reached from the close button and from the composer's callback. Without the clear, this mail's
// receivers would turn up in the next Show() without arguments.
void WriteMailPanel::OnClosePanel() {
  if (const auto mails = WriteMail::Mails()) mails->ReceiverInfos.clear();
  if (UIManager* manager = UIManager::Instance()) manager->CloseForm(kFormKey, false);
}

void RegisterMailUiComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<WriteMailPanel, UIBase>("WriteMailPanel", "WriteMailPanel");
  registry.Register<WriteMail, UIBase>("WriteMail", "WriteMail");
  registry.Register<MailReceiverItem, Platform::Engine::Behaviour>("MailReceiverItem", "MailReceiverItem");
  registry.Register<MailTitleBase, UIBase>("MailTitleBase", "MailTitleBase");
  registry.Register<MailTitle, MailTitleBase>("MailTitle", "MailTitle");
}

// The port keeps no state and looks the panel up on each call, so one shared instance is enough.
void InstallWriteMailPort() { UIWriteMailPort::Install(std::make_shared<WriteMailPortImpl>()); }
