#include "chat/ui/chat_ui_templates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/files/confined_folder.h"
#include "base/files/json_reader.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool ChatTemplateNameIsPlain(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return name.find("..") == std::string::npos;
}

// One composition: the folder, the templates open on the splice chain, the
// splices made so far.
struct ChatTemplateComposer {
  CommonLang::ConfinedFolder folder;
  std::string top;
  std::vector<std::string> chain;
  int splices = 0;

  // Null when the file does not exist. The file's real path must lie in
  // the folder: a link that leads out is refused.
  std::optional<Json> Read(const std::string& name) const {
    const std::string file = name + ".json";
    std::optional<std::vector<uint8_t>> bytes;
    try {
      bytes = folder.ReadFile(file, CommonLang::NameForm::PlainName);
    } catch (const CommonLang::Exception& e) {
      throw ChatTemplateError(e.Message());
    }
    if (!bytes) return std::nullopt;
    CommonLang::JsonReader::Fault fault;
    Json document = CommonLang::JsonReader::TryParse<Json>(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &fault);
    if (document.is_discarded()) throw ChatTemplateError(file + ": " + fault.cause);
    return document;
  }

  // `node` is an object `depth` objects down from the composed root (which
  // is 1), in the template `chain.back()`.
  void Splice(Json& node, int depth) {
    if (!node.is_object()) return;
    if (depth > kMaxTemplateDepth)
      throw ChatTemplateError(chain.back() + ".json: objects nested deeper than " + std::to_string(kMaxTemplateDepth) +
                              " levels (composing " + top + ")");
    auto splice = node.find("splice");
    if (splice == node.end()) {
      SpliceChildren(node, depth);
      return;
    }
    if (!splice->is_string()) throw ChatTemplateError("splice: not a text");
    const std::string target = splice->get<std::string>();
    if (!ChatTemplateNameIsPlain(target)) throw ChatTemplateError("splice: refused name '" + target + "'");
    for (const std::string& open : chain)
      if (open == target) throw ChatTemplateError("splice: '" + target + "' includes itself");
    if (static_cast<int>(chain.size()) >= kMaxSpliceDepth) throw ChatTemplateError("splice: nested too deep");
    // Each file may splice others more than once: the splices of one
    // composition have a bound of their own, or a few files would splice
    // each other exponentially many times.
    if (++splices > kMaxTemplateSplices)
      throw ChatTemplateError(top + ": more than " + std::to_string(kMaxTemplateSplices) + " splices");
    if (node.contains("children") || node.contains("components"))
      throw ChatTemplateError("splice '" + target + "': the spliced file brings the children and components");
    Json placement = node;
    placement.erase("splice");
    if (!placement.contains("name")) placement["name"] = target;
    std::optional<Json> spliced = Read(target);
    if (!spliced) {
      node = std::move(placement);
      return;
    }
    if (!spliced->is_object()) throw ChatTemplateError(target + ".json: not an object");
    // A file whose own object is a splice is composed as one, as the root is.
    chain.push_back(target);
    Splice(*spliced, depth);
    chain.pop_back();
    for (auto& [key, value] : placement.items()) (*spliced)[key] = value;
    node = std::move(*spliced);
  }

  void SpliceChildren(Json& node, int depth) {
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (Json& child : *children) Splice(child, depth + 1);
  }
};

}  // namespace

std::string ComposeChatTemplate(const fs::path& folder, const std::string& name) {
  if (!ChatTemplateNameIsPlain(name)) throw ChatTemplateError("refused template name '" + name + "'");
  ChatTemplateComposer composer{CommonLang::ConfinedFolder(folder, "the templates folder", "template"), name, {name}};
  std::optional<Json> root = composer.Read(name);
  if (!root) throw ChatTemplateError("no template " + name + ".json in " + folder.string());
  // A screen is built from an object; a number or a list is no template.
  if (!root->is_object()) throw ChatTemplateError(name + ".json: not an object");
  composer.Splice(*root, 1);
  return root->dump();
}
