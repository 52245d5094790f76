/*
 * Runs the compose-mail form: it finds its controls, wires them once, keeps the receiver list and
 * sends the mail. Setup happens on the first enable or the first InitInfo, whichever comes first.
 * Receivers are held twice, in selectNames for display and in the model's ReceiverInfos for
 * sending, so code that changes one has to change the other. Text passes through the censor helper
 * when an edit ends, and the send button follows from the receivers, title and content. Callbacks
 * hold a handle to the composer and look it up again when they run, since it may be gone by then.
 */
#include "chat/mail/write_mail.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "account/data_main.h"
#include "chat/mail/mail_enums.h"
#include "chat/mail/mail_receiver_item.h"
#include "chat/mail/player_mails.h"
#include "config/config_censor_word_tools.h"
#include "config/lang_text.h"
#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/scroller/scroller.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/start_panel_support.h"

namespace {

using CommonLang::Str;
using Platform::Engine::Handle;
using Platform::Engine::InputField;
using Platform::Engine::SceneObject;

// An empty handle is skipped, so a template without some part still works; the other helpers here
// do the same.
void ComposeSetActive(const Handle<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
// Switches the whole scene object that carries the component, not just the component.
template <class T>
void ComposeSetActive(const Handle<T>& component, bool active) {
  if (component) component->GetSceneObject().SetActive(active);
}
bool ComposeHasText(const InputField* input) { return input != nullptr && !input->GetText().empty(); }
void ComposeSetText(const Handle<InputField>& input, std::string text) {
  if (input) input->SetText(std::move(text));
}
void ComposeWarnCensored() { FloatText::Show(WriteMail::kCensoredTip, Str(), 0.25f, "Warning"); }

}  // namespace

WriteMail::~WriteMail() = default;

// Looked up on each call instead of cached, so a replaced model is picked up; callers have to
// handle null.
std::shared_ptr<PlayerMails> WriteMail::Mails() {
  return std::dynamic_pointer_cast<PlayerMails>(DataMain::playerMails);
}

// Adding one before the integer division rounds up. A 5-byte name gives (5 + 1) / 2 = 3 and a
// length of 111; a 4-byte name gives 2 and 74; an empty name gives 0. Bytes are counted, not
// characters, so two Chinese characters of 3 bytes each also give 111.
int32_t WriteMail::CellSizeOf(const std::string& name) {
  // The byte count of the text in the platform's encoding, which is UTF-8.
  const auto halves = static_cast<int32_t>((name.size() + 1) / 2);
  return halves * 37;
}

// Fills only the handles that are still empty, so a part assigned beforehand is kept. The paths
// are relative to the composer's own transform and have to match the template's object names.
void WriteMail::FindParts() {
  Platform::Engine::Transform& root = GetSceneObject().GetTransform();
  using StartPanelSupport::FindAt;
  using Platform::Engine::Button;
  // Plain scene objects are not components, so they are found by transform path; a missing path
  // gives an empty handle.
  auto object = [&root](const char* path) {
    Platform::Engine::Transform* found = StartPanelSupport::FindPath(root, path);
    return found != nullptr ? Platform::Engine::HandleOf(&found->GetSceneObject()) : Handle<SceneObject>();
  };
  if (!sendBtn) sendBtn = FindAt<Button>(root, "SendBtn");
  if (!sendBtnTxt) sendBtnTxt = FindAt<LangText>(root, "SendBtn/Text");
  if (!inputLimitNum) inputLimitNum = FindAt<LangText>(root, "Content/InputLimitNum");
  if (!addPersonBtn) addPersonBtn = FindAt<Button>(root, "Receiver/AddPersonBtn");
  if (!closeNameInputBtn) closeNameInputBtn = FindAt<Button>(root, "Receiver/CloseNameInputBtn");
  if (!personSelectTag) personSelectTag = object("Receiver/PersonSelectTag");
  if (!headIcon) headIcon = FindAt<Platform::Engine::Image>(root, "Receiver/HeadIcon");
  if (!headFrame) headFrame = FindAt<Platform::Engine::Image>(root, "Receiver/HeadFrame");
  if (!nameInput) nameInput = FindAt<InputField>(root, "Receiver/NameInput");
  if (!titleInput) titleInput = FindAt<InputField>(root, "Title/TitleInput");
  if (!contentInput) contentInput = FindAt<InputField>(root, "Content/ContentInput");
  if (!nameScrollObj) nameScrollObj = object("Receiver/NameScroll");
  // Same object as nameScrollObj: that handle shows and hides the list, this one scrolls and
  // reloads it.
  if (!scroller) scroller = FindAt<Platform::Scroller::Scroller>(root, "Receiver/NameScroll");
}

void WriteMail::OnCreate() { UIBase::OnCreate(); }

// The template's children exist once the tree is built, which is when the
// composer is enabled.
void WriteMail::OnEnable() { EnsureSetUp(); }

// OnEnable and InitInfo both call this. The flag is set before the work, so a nested call returns
// at once and no listener is added twice, which would make one click send two mails.
void WriteMail::EnsureSetUp() {
  if (mSetUp) return;
  mSetUp = true;
  FindParts();
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  // Wraps a member function as a listener that does nothing once the composer is gone. The generic
  // argument pack lets one wrapper serve clicks, which pass nothing, and edits, which pass the
  // text.
  auto on = [self](auto handler) {
    return [self, handler](auto&&... args) {
      if (WriteMail* w = self.Get()) (w->*handler)(args...);
    };
  };
  if (addPersonBtn) addPersonBtn->OnClick().AddListener([] {});
  if (sendBtn) sendBtn->OnClick().AddListener(on(&WriteMail::OnSend));
  if (nameInput) nameInput->OnEndEdit().AddListener(on(&WriteMail::OnNameEndEdit));
  if (titleInput) titleInput->OnEndEdit().AddListener(on(&WriteMail::OnTitleEndEdit));
  if (contentInput) contentInput->OnEndEdit().AddListener(on(&WriteMail::OnContentEndEdit));
  if (closeNameInputBtn) closeNameInputBtn->OnClick().AddListener(on(&WriteMail::OnClearReceiver));
  // Keeps inputTitle in step with each change, because OnTitleEndEdit masks that copy and ignores
  // its own argument. The content field works the same way.
  if (titleInput)
    titleInput->OnValueChanged().AddListener([self](const std::string& text) {
      if (WriteMail* w = self.Get()) w->inputTitle = text;
    });
  if (contentInput)
    contentInput->OnValueChanged().AddListener([self](const std::string& text) {
      if (WriteMail* w = self.Get()) w->inputContent = text;
    });
  // The function is static and outlives this composer, so it holds a handle and not a bare this
  // pointer.
  OnSelectReceivers = [self] {
    if (WriteMail* w = self.Get()) w->OnSelected();
  };
  // The loaded cell serves as the pattern for the list's cells, so it is hidden itself. If loading
  // fails, the scroller is left without its delegate.
  mCellObject = LoadGameObject(kCellPath, Platform::Engine::HandleOf(&GetSceneObject().GetTransform()));
  if (mCellObject) {
    mCellObject->SetActive(false);
    InitScroller(mCellObject->GetComponent<Platform::Scroller::ScrollerCellView>());
  }
}

void WriteMail::InitScroller(const Handle<Platform::Scroller::ScrollerCellView>& cellViewPrefab) {
  showNameDelegate.CellPrefab = cellViewPrefab;
  showNameDelegate.ElementPreCell = 1;
  showNameDelegate.CellSize = [](const MailReceiverEntry& entry) { return CellSizeOf(entry.name); };
  showNameDelegate.SetElements(nullptr);
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  showNameDelegate.OnElementUpdate = [self](MailReceiverItem* item, const MailReceiverEntry* entry,
                                            Platform::Scroller::ScrollerCellView*) {
    if (WriteMail* w = self.Get()) w->UpdateItem(item, entry);
  };
  // The scroller gets the address of a member, so the delegate lives exactly as long as this
  // composer.
  if (scroller) scroller->Delegate = &showNameDelegate;
}

// A cell without an entry is hidden. The remove callback goes by the name the item reports, which
// OnRemoveName then looks up in selectNames.
void WriteMail::UpdateItem(MailReceiverItem* item, const MailReceiverEntry* entry) {
  if (item == nullptr) return;
  item->GetSceneObject().SetActive(entry != nullptr);
  if (entry == nullptr) return;
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  item->SetInfo(entry->name, [self](const std::string& name) {
    if (WriteMail* w = self.Get()) w->OnRemoveName(name);
  });
}

// The elements are set before the reload so that the reload works on the current names. Without
// keepPos the list goes back to position 0.
void WriteMail::RefreshScroller(bool keepPos) {
  showNameDelegate.SetElements(selectNames);
  if (!scroller) return;
  scroller->ReloadData(keepPos ? scroller->GetNormalizedScrollPosition() : 0);
}

// The name list and the name input take turns: with one or more receivers the list shows and the
// input and add button hide; with none it is the reverse and the input is emptied.
void WriteMail::SetNameState() {
  const bool has = !selectNames->empty();
  if (has) RefreshScroller(false);
  ComposeSetActive(nameScrollObj, has);
  ComposeSetActive(nameInput, !has);
  ComposeSetActive(addPersonBtn, !has);
  if (nameInput) nameInput->SetInteractable(!has);
  if (!has) ComposeSetText(nameInput, "");
}

// The model is the source here: whatever selectNames held is dropped and rebuilt from
// ReceiverInfos. Without a model the list ends up empty.
void WriteMail::OnSelected() {
  selectNames->clear();
  if (const auto mails = Mails())
    for (const auto& [id, name] : mails->ReceiverInfos) selectNames->push_back({id, name.str()});
  SetNameState();
}

void WriteMail::OnRemoveName(const std::string& name) {
  const auto found = std::find_if(selectNames->begin(), selectNames->end(),
                                  [&](const MailReceiverEntry& e) { return e.name == name; });
  if (found == selectNames->end()) return;
  // The list and the model hold the same receivers: one removed from the
  // list no longer gets the mail.
  if (const auto mails = Mails()) mails->ReceiverInfos.erase(found->playerId);
  selectNames->erase(found);
  SetNameState();
  ChangeSendBtnState();
}

// Setup comes first because the handles are empty until then. Only the Select type lets the player
// type a nickname and starts with an empty list; the other types show receivers already chosen.
void WriteMail::InitInfo(WriteMailTypeEnum type, const Receivers& receivers, std::function<void()> callback) {
  EnsureSetUp();
  curType = type;
  actionClose = std::move(callback);
  ComposeSetActive(nameInput, true);
  const bool select = type == WriteMailTypeEnum::Select;
  ComposeSetActive(nameScrollObj, !receivers.empty());
  if (select && !receivers.empty()) ComposeSetActive(closeNameInputBtn, true);
  if (ComposeHasText(nameInput.Get())) {
    ComposeSetActive(addPersonBtn, false);
    ComposeSetActive(closeNameInputBtn, true);
  } else if (select) {
    ComposeSetActive(addPersonBtn, true);
    ComposeSetActive(closeNameInputBtn, false);
  }
  if (nameInput) nameInput->SetInteractable(select);
  // Takes the list from the model's ReceiverInfos, not from the receivers argument, and goes
  // through SetNameState, which sets the input's visibility and interactable state again.
  if (!select) OnSelected();
  if (sendBtnTxt) sendBtnTxt->SetDexColor(kOpenLabelColor);
  if (inputLimitNum) inputLimitNum->SetText(Str(""));
  if (!select) {
    for (const auto& [id, name] : receivers) ComposeSetText(nameInput, name.str());
  } else {
    ComposeSetText(nameInput, "");
    selectNames->clear();
  }
  ChangeSendBtnState();
}

// Needs all of a model, at least one receiver, a title and a content; a title and content with no
// receiver still give false.
bool WriteMail::SendEnabled(const InputField* title, const InputField* content) {
  const auto mails = Mails();
  return mails != nullptr && !mails->ReceiverInfos.empty() && ComposeHasText(title) && ComposeHasText(content);
}

void WriteMail::ChangeSendBtnState() {
  if (!sendBtn) return;
  const bool enabled = SendEnabled(titleInput.Get(), contentInput.Get());
  sendBtn->SetInteractable(enabled);
  Fun::SetTransformGray(sendBtn->GetSceneObject(), !enabled, false, false, true);
  // Besides being greyed, the disabled button's image stops taking pointer hits.
  if (auto image = sendBtn->GetSceneObject().GetComponent<Platform::Engine::Image>()) image->SetRaycastTarget(enabled);
}

// Two steps that answer through callbacks: the censor helper first, then the nickname check. Each
// callback finds the composer anew before touching it.
void WriteMail::OnNameEndEdit(const std::string& text) {
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  ConfigCensorWordTools::FormatCensorWord(Str(text), [self, text](const Str& masked) {
    WriteMail* w = self.Get();
    if (w == nullptr) return;
    // A name that still fails after masking is refused here, before the receivers are cleared, so
    // the earlier ones stay.
    if (ConfigCensorWordTools::CheckCensorWord(masked)) {
      ComposeWarnCensored();
      return;
    }
    const auto mails = Mails();
    if (mails == nullptr) return;
    // Both copies are emptied before the request, so an earlier receiver cannot remain if the new
    // nickname is not found.
    w->selectNames->clear();
    mails->ReceiverInfos.clear();
    mails->ReqCheckNick(Str(text), [self, text](int64_t playerId) {
      WriteMail* v = self.Get();
      if (v == nullptr) return;
      ComposeSetActive(v->personSelectTag, playerId != 0);
      ComposeSetActive(v->addPersonBtn, false);
      // Id 0 means no such player: nothing is added, and the clear button is shown so the player
      // can start over.
      if (playerId == 0) {
        ComposeSetActive(v->closeNameInputBtn, true);
        return;
      }
      // The confirmed receiver goes into both copies under the same id, which later removal relies
      // on.
      v->selectNames->push_back({playerId, text});
      if (const auto m = Mails()) m->ReceiverInfos[playerId] = Str(text);
    });
    w->ChangeSendBtnState();
  });
}

// The masked text replaces what the player typed, and the button is refreshed after that because
// it reads the field itself.
void WriteMail::OnTitleEndEdit(const std::string&) {
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  ConfigCensorWordTools::FormatCensorWord(Str(inputTitle), [self](const Str& masked) {
    WriteMail* w = self.Get();
    if (w == nullptr) return;
    ComposeSetText(w->titleInput, masked.str());
    w->ChangeSendBtnState();
  });
}

void WriteMail::OnContentEndEdit(const std::string&) {
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  ConfigCensorWordTools::FormatCensorWord(Str(inputContent), [self](const Str& masked) {
    WriteMail* w = self.Get();
    if (w == nullptr) return;
    ComposeSetText(w->contentInput, masked.str());
    w->ChangeSendBtnState();
    if (w->inputLimitNum) w->inputLimitNum->SetText(Str(""));
  });
}

// Erases by the ids in selectNames, so that list can be cleared only after the loop.
void WriteMail::OnClearReceiver() {
  ComposeSetText(nameInput, "");
  // The cleared receivers leave the model too, so no mail goes to them.
  if (const auto mails = Mails())
    for (const MailReceiverEntry& entry : *selectNames) mails->ReceiverInfos.erase(entry.playerId);
  selectNames->clear();
  ComposeSetActive(addPersonBtn, true);
  ComposeSetActive(closeNameInputBtn, false);
  ChangeSendBtnState();
}

// Checks run in the order receiver, title, content, censored words; the first that fails reports
// and returns, leaving the form as typed. The texts are read from the fields, so they include any
// masking already applied.
void WriteMail::OnSend() {
  const auto mails = Mails();
  if (mails == nullptr) return;
  if (selectNames->empty() && mails->ReceiverInfos.empty()) {
    Fun::OutputLog(1, "请输入联系人");
    return;
  }
  const std::string title = titleInput ? titleInput->GetText() : std::string();
  const std::string content = contentInput ? contentInput->GetText() : std::string();
  if (title.empty()) {
    Fun::OutputLog(1, "请输入标题");
    return;
  }
  if (content.empty()) {
    Fun::OutputLog(1, "请输入内容");
    return;
  }
  if (ConfigCensorWordTools::CheckCensorWord(Str(title)) || ConfigCensorWordTools::CheckCensorWord(Str(content))) {
    ComposeWarnCensored();
    return;
  }
  // Union gives 2 and the other types give 1.
  const int32_t sendType = curType == WriteMailTypeEnum::Union ? 2 : 1;
  const Handle<WriteMail> self = Platform::Engine::HandleOf(this);
  mails->ReqSendMail(
      Str(title), Str(content),
      [self] {
        // The form is emptied and closed only in this callback, so until it runs the typed text
        // stays in place.
        WriteMail* w = self.Get();
        if (w == nullptr) return;
        ComposeSetText(w->nameInput, "");
        ComposeSetText(w->titleInput, "");
        ComposeSetText(w->contentInput, "");
        ComposeSetActive(w->addPersonBtn, true);
        ComposeSetActive(w->closeNameInputBtn, false);
        if (w->actionClose) w->actionClose();
        if (UIManager* manager = UIManager::Instance()) manager->CloseForm("WriteMailPanel");
      },
      false, sendType);
}

// InitInfo decides which receiver buttons to show by whether the name input has text, so a
// leftover name would affect the next opening.
void WriteMail::OnDisable() { ComposeSetText(nameInput, ""); }
