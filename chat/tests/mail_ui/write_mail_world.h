/*
 * Puts the compose-mail form on top of the mail model's world, so that tests can drive it as a
 * player would and look at both the form and the model. The fixture registers the components,
 * installs a loader that builds cells from template files, fills the censor table, and only then
 * builds the form. Typing goes through the real input fields; Names reads what the form shows and
 * Receivers what the model holds. Much of the setup lives in static members, so the destructor has
 * to undo it for the next test.
 */
#pragma once

// The compose-mail screen's test world: the mail model's loopback world
// (a real game server answering the nickname check and the send) with the
// form "UI_WriteMail" built from its template in the same engine, the
// receiver cell served from testdata/chat/ui, the player data's mail model
// and a censored-word list.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "account/data_main.h"
#include "chat/mail/mail_enums.h"
#include "chat/mail/write_mail.h"
#include "chat/mail/write_mail_panel.h"
#include "chat/tests/mail/mail_model_world.h"
#include "config/censore_word_tools.h"
#include "config/config_censor_word_tools.h"
#include "config/local_tables.h"
#include "ui/ports/ui_screen_ports.h"
#include "config/lang_text.h"
#include "frame/ports/ui_asset_loader_port.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/scroller/scroller.h"
#include "tolvane_paths.h"
#include "ui/widgets/buttons_registration.h"

namespace WriteMailTesting {

// Takes the bare template name, without folder or extension, and returns the whole file as text.
inline std::string ReadTemplate(std::string_view name) {
  std::ifstream in(std::string(TOLVANE_TESTDATA) + "/chat/ui/" + std::string(name) + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds the templates of testdata/chat/ui by their last path part.
class TemplateLoader final : public UIAssetLoaderPort {
 public:
  // Keeps a reference only, so the runtime has to outlive each loader the factory makes.
  explicit TemplateLoader(Platform::Engine::Runtime& runtime) : runtime(runtime) {}
  GameObject LoadGameObjectSync(std::string_view path) override { return Build(path, nullptr); }
  GameObject LoadGameObjectSync(std::string_view path, const Parent& parent) override {
    return Build(path, parent.Get());
  }
  // The callback runs before this returns, so a cell asked for asynchronously is there at once and
  // a test need not step the world for it.
  void LoadGameObjectASync(std::string_view path, GameObjectCallback callback) override {
    callback(Build(path, nullptr));
  }
  void LoadGameObjectASync(std::string_view path, const Parent& parent, GameObjectCallback callback) override {
    callback(Build(path, parent.Get()));
  }
  // Leaves the object where it is; the fixture destroys the form itself.
  void DestroyGameObject(const GameObject&, GameUtils::DespawnType) override {}
  // Sprites are answered with null, as the tests check texts, states and requests, not pictures.
  SpritePtr LoadSpritSync(std::string_view) override { return nullptr; }
  void LoadSpriteAsync(std::string_view, SpriteCallback) override {}
  SpritePtr LoadSpriteLocalPath(std::string_view) override { return nullptr; }
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view) override { return std::nullopt; }
  void Destroy() override {}
  std::string GetSpritePath(const std::string&) override { return {}; }
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return nullptr; }

 private:
  GameObject Build(std::string_view path, Platform::Engine::Transform* parent) {
    // Keeps what follows the last slash: "a/b/Cell" gives "Cell". Without a slash rfind returns
    // npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string name(path.substr(path.rfind('/') + 1));
    return Platform::Engine::BuildObject(runtime, Platform::Engine::ParseObjectTemplate(ReadTemplate(name)), parent);
  }
  Platform::Engine::Runtime& runtime;
};

// One component stands for each set: if it is found, the set counts as registered and is skipped.
// This lets the function run on a registry that already holds some of the sets.
inline void RegisterScreenComponents(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Find("LifecycleComp") == nullptr) GameUtils::RegisterGameUtilsComponents(registry);
  if (registry.Find("UIBase") == nullptr) RegisterLuaScriptComponents(registry);
  if (registry.Find("LangText") == nullptr) LangText::RegisterType(registry);
  if (registry.Find("Scroller") == nullptr) Platform::Scroller::RegisterScrollerComponents(registry);
  if (registry.Find("UIDragComp") == nullptr) RegisterUiButtonsComponents(registry);
}

class WriteMailTest : public MailTesting::MailModelTest {
 protected:
  WriteMailTest() {
    Platform::Engine::Runtime& runtime = world.server->GetSceneObject().GetRuntime();
    // The components have to be registered before the form is built below, because the template is
    // turned into objects through this runtime.
    RegisterScreenComponents(runtime.Registry());
    if (runtime.Registry().Find("WriteMail") == nullptr) RegisterMailUiComponents(runtime.Registry());
    // The factory is static and its lambda refers to this test's runtime, so the destructor has to
    // take it out again.
    UIAssetLoaderPort::SetFactory([&runtime] { return std::make_unique<TemplateLoader>(runtime); });
    // The form reaches the mail model through this static member; sharing the fixture's model lets
    // tests read the receivers the form has set.
    DataMain::playerMails = mails;
    auto row = std::make_shared<CensorWordsConfig>();
    row->ID = 1;
    row->CensorWords = "bad";
    // The row must be in the table before InitAllConsoreWords runs, since that call prepares the
    // words the check uses.
    LocalTables::censorWordsList->Add(row);
    CensoreWordTools::InitAllConsoreWords();
    form = Platform::Engine::BuildObject(runtime, Platform::Engine::ParseObjectTemplate(ReadTemplate("UI_WriteMail")));
    panel = form->GetComponent<WriteMailPanel>();
    compose = panel->writeMail;
  }
  ~WriteMailTest() override {
    // The form goes first, while the model, the loader and the tables it may use are still in
    // place. The statics are reset after it.
    if (form) form->GetRuntime().DestroyImmediate(form.Get());
    UIAssetLoaderPort::SetFactory(nullptr);
    CensoreWordTools::allConsoreChars.clear();
    LocalTables::Clear();
    DataMain::playerMails = nullptr;
    UIWriteMailPort::Reset();
  }
  // Looks at the object's own switch, not at its parents', so a part can count as active inside a
  // hidden one. A null object counts as inactive.
  static bool Active(const Platform::Engine::SceneObject* o) { return o != nullptr && o->ActiveSelf(); }
  template <class T>
  static bool Active(const Platform::Engine::Handle<T>& c) {
    return c && c->GetSceneObject().ActiveSelf();
  }
  // Types `text` into `input` and ends the editing.
  static void Type(Platform::Engine::InputField& input, const std::string& text) {
    // The text is set first, so that it is already in place when the editing ends and the screen
    // reacts to it.
    input.SetText(text);
    input.ActivateInputField();
    input.DeactivateInputField();
  }
  // The names come from the form's own list and the ids below from the model, so a test can notice
  // when the two fall out of step.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const MailReceiverEntry& e : *compose->selectNames) out.push_back(e.name);
    return out;
  }
  std::vector<int64_t> Receivers() const {
    std::vector<int64_t> out;
    for (const auto& [id, name] : mails->ReceiverInfos) out.push_back(id);
    return out;
  }

  // These handles do not keep the form alive by themselves: the destructor tests this one and then
  // destroys the object explicitly.
  Platform::Engine::Handle<Platform::Engine::SceneObject> form;
  Platform::Engine::Handle<WriteMailPanel> panel;
  Platform::Engine::Handle<WriteMail> compose;
};

}  // namespace WriteMailTesting
