#include "chat/ui/chat_ui_templates.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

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

// Null when the file does not exist.
std::optional<Json> ChatTemplateRead(const fs::path& folder, const std::string& name) {
  const fs::path file = folder / (name + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ChatTemplateError("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  CommonLang::JsonReader::Fault fault;
  Json document = CommonLang::JsonReader::TryParse<Json>(text.str(), &fault);
  if (document.is_discarded()) throw ChatTemplateError(file.filename().string() + ": " + fault.cause);
  return document;
}

void ChatTemplateSplice(const fs::path& folder, Json& node, std::vector<std::string>& chain);

void ChatTemplateSpliceChildren(const fs::path& folder, Json& node, std::vector<std::string>& chain) {
  if (!node.is_object()) return;
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return;
  for (Json& child : *children) ChatTemplateSplice(folder, child, chain);
}

void ChatTemplateSplice(const fs::path& folder, Json& node, std::vector<std::string>& chain) {
  if (!node.is_object()) return;
  auto splice = node.find("splice");
  if (splice == node.end()) {
    ChatTemplateSpliceChildren(folder, node, chain);
    return;
  }
  if (!splice->is_string()) throw ChatTemplateError("splice: not a text");
  const std::string target = splice->get<std::string>();
  if (!ChatTemplateNameIsPlain(target)) throw ChatTemplateError("splice: refused name '" + target + "'");
  for (const std::string& open : chain)
    if (open == target) throw ChatTemplateError("splice: '" + target + "' includes itself");
  if (static_cast<int>(chain.size()) >= kMaxSpliceDepth) throw ChatTemplateError("splice: nested too deep");
  if (node.contains("children") || node.contains("components"))
    throw ChatTemplateError("splice '" + target + "': the spliced file brings the children and components");
  Json placement = node;
  placement.erase("splice");
  if (!placement.contains("name")) placement["name"] = target;
  std::optional<Json> spliced = ChatTemplateRead(folder, target);
  if (!spliced) {
    node = std::move(placement);
    return;
  }
  if (!spliced->is_object()) throw ChatTemplateError(target + ".json: not an object");
  chain.push_back(target);
  ChatTemplateSpliceChildren(folder, *spliced, chain);
  chain.pop_back();
  for (auto& [key, value] : placement.items()) (*spliced)[key] = value;
  node = std::move(*spliced);
}

}  // namespace

std::string ComposeChatTemplate(const fs::path& folder, const std::string& name) {
  if (!ChatTemplateNameIsPlain(name)) throw ChatTemplateError("refused template name '" + name + "'");
  std::optional<Json> root = ChatTemplateRead(folder, name);
  if (!root) throw ChatTemplateError("no template " + name + ".json in " + folder.string());
  std::vector<std::string> chain{name};
  ChatTemplateSplice(folder, *root, chain);
  return root->dump();
}
