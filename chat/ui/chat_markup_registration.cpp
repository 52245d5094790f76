/*
 * Registers the chat markup components and describes their script side to Lua. Each binder
 * function returns a fresh description of one class, and the lambdas in it adapt script arguments
 * to the C++ signatures. The two lists differ: ChineseToLetters is bound for its static function
 * without being a component, and ChatEmojiPanel is a component without a binder here.
 */
#include "chat/ui/chat_markup_registration.h"

#include <string>
#include <vector>

#include "base/lang/str.h"
#include "chat/ui/chat_emoji_panel.h"
#include "chat/ui/chinese_to_letters.h"
#include "chat/ui/emoji_text.h"
#include "chat/ui/im_chat_emoji_panel.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using CommonLang::Str;
using Platform::Lua::ClassBinder;

ClassBinder<ChineseToLetters> ChatMarkupLettersBinder() {
  ClassBinder<ChineseToLetters> b("ChineseToLetters");
  // GetCodstring works on string views and returns a std::string, so the lambda converts from Str
  // and back.
  b.Static("GetCodstring", [](const Str& name) { return Str(ChineseToLetters::GetCodstring(name.view())); },
           {"UnName"});
  return b;
}

// Script writes to `text` go through SetText, not straight into a field, so they take the same
// path as C++ callers of that setter.
ClassBinder<EmojiText> ChatMarkupEmojiTextBinder() {
  ClassBinder<EmojiText> b("EmojiText");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("CheckTextValue", [](const Str& value) { return Str(EmojiText::CheckTextValue(value.view())); },
              {"value"})
      .Property("text", [](const EmojiText& t) { return Str(t.text()); },
                [](EmojiText& t, const Str& value) { t.SetText(value); })
      .Method("UpdateQuadImage", [](EmojiText& t) { t.UpdateQuadImage(); });
  return b;
}

ClassBinder<ImChatEmojiPanel> ChatMarkupPickerBinder() {
  ClassBinder<ImChatEmojiPanel> b("ImChatEmojiPanel");
  b.Base(UIBaseClassBinder()).Method("ReStart", [](ImChatEmojiPanel& p) { p.ReStart(); });
  return b;
}

ClassBinder<EmojiItemPanel> ChatMarkupPageBinder() {
  ClassBinder<EmojiItemPanel> b("EmojiItemPanel");
  b.Base(UIBaseClassBinder())
      .Method("RefreshScrollView",
              [](EmojiItemPanel& p, Platform::Engine::SceneObject* item, int32_t index) {
                // RefreshScrollView takes the item by reference, so a null item has to be dropped
                // before the dereference; the call then does nothing.
                if (item != nullptr) p.RefreshScrollView(*item, index);
              },
              {"item", "index"});
  return b;
}

ClassBinder<ChatSettingPanel> ChatMarkupSettingsBinder() {
  ClassBinder<ChatSettingPanel> b("ChatSettingPanel");
  b.Base(UIBaseClassBinder()).Method("ShowPanel", [](ChatSettingPanel& p) { p.ShowPanel(); });
  return b;
}

}  // namespace

void RegisterChatMarkupComponents(Platform::Engine::ComponentRegistry& registry) {
  // EmojiText is registered first and serves as the marker for all five types. If it is present
  // the whole group is skipped, so a new type belongs below this check and EmojiText should not be
  // registered on its own elsewhere.
  if (registry.Of<EmojiText>() != nullptr) return;
  EmojiText::RegisterType(registry);
  ImChatEmojiPanel::RegisterType(registry);
  ChatEmojiPanel::RegisterType(registry);
  EmojiItemPanel::RegisterType(registry);
  ChatSettingPanel::RegisterType(registry);
}

void RegisterChatMarkupLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("ChineseToLetters", &ChatMarkupLettersBinder);
  registry.AddBinder("EmojiText", &ChatMarkupEmojiTextBinder);
  registry.AddBinder("ImChatEmojiPanel", &ChatMarkupPickerBinder);
  registry.AddBinder("EmojiItemPanel", &ChatMarkupPageBinder);
  registry.AddBinder("ChatSettingPanel", &ChatMarkupSettingsBinder);
}
