#include "chat/mail/mail_receiver_item.h"

#include <utility>

#include "base/lang/str.h"
#include "config/lang_text.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/panels/start_panel_support.h"

void MailReceiverItem::Awake() { Bind(); }

void MailReceiverItem::Bind() {
  if (mBound) return;
  mBound = true;
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  if (!userName) userName = StartPanelSupport::FindAt<LangText>(root, "UserName");
  if (!removeBtn) removeBtn = StartPanelSupport::FindAt<Platform::Engine::Button>(root, "RemoveBtn");
  const Platform::Engine::Handle<MailReceiverItem> self = Platform::Engine::HandleOf(this);
  if (removeBtn)
    removeBtn->OnClick().AddListener([self] {
      if (MailReceiverItem* item = self.Get()) item->OnRemove();
    });
}

void MailReceiverItem::SetInfo(const std::string& nickName, ClickCallback callback) {
  Bind();
  showName = nickName;
  clickCallback = std::move(callback);
  if (userName) userName->SetText(CommonLang::Str(nickName));
}

void MailReceiverItem::OnRemove() {
  if (!showName.empty() && clickCallback) clickCallback(showName);
}
