/*
 * Builds the editor texts of a script's four lists and reads an XML block leniently.
 */
#include "zone/triggers/event_data_node_base.h"

#include <string>
#include <utility>

#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// The entries' texts joined by `separator`, or `none` for no entries.
template <class T>
Str JoinTexts(const Ref<List<Ref<T>>>& list, const char* separator, const char* none) {
  if (list == nullptr || list->Count() == 0) return Str(none);
  std::string text;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (i > 0) text += separator;
    const Ref<T>& e = (*list)[i];
    // A null entry adds no text but keeps its separator: A, null, B gives A, two separators, then
    // B. A list holding just one null therefore reads as empty text, not as `none`.
    if (e != nullptr) text += e->ToString().str();
  }
  return Str(std::move(text));
}

}  // namespace

Str LocalVarsText(const Ref<List<Ref<LocalVar>>>& list) {
  std::string text;
  if (list != nullptr) {
    // A null variable still contributes its line break, so the line count equals the entry count.
    for (const auto& v : *list) text += (v != nullptr ? v->ToString().str() : std::string()) + "\n";
  }
  return Str(std::move(text));
}

Str TriggersText(const Ref<List<Ref<AbstractTrigger>>>& list) {
  return JoinTexts(list, " 或者 ", "(无起因)");
}

Str ConditionsText(const Ref<List<Ref<AbstractCondition>>>& list) {
  return JoinTexts(list, " 并且 ", "(无条件)");
}

Str ActionsText(const Ref<List<Ref<AbstractAction>>>& list) {
  return JoinTexts(list, " 并且 ", "(无动作)");
}

namespace detail {

Ref<CommonLang::Object> GetXmlBlockOrNone(CommonLang::IInputStream& input) {
  const Ref<CommonLang::ByteArray> bytes = input.GetBytes();
  if (bytes == nullptr || bytes->Length() == 0) return nullptr;
  try {
    const Str text = CommonLang::CUtils::UTF8.GetString(bytes->Span());
    const auto doc = CommonLang::XmlUtil::FromString(text.view());
    return CommonLang::XmlUtil::XmlToObject(doc, nullptr).ObjectRef();
  } catch (const CommonLang::XmlException&) {
    // Only XML errors turn into none here; other exceptions reach the caller. Whether the object
    // is of the wanted container class is settled later, by the cast in GetContainer.
    return nullptr;
  }
}

}  // namespace detail

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
