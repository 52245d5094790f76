// Composes arbitrary template folders of the chat screens. The input is
// up to four files "a" to "d" split at NUL bytes; "a" is composed. A file
// whose text starts with "->" is a link to the rest of its text instead,
// so links inside the folder, out of it (to a file marked OUTSIDE beside
// the folder) and dangling ones all occur. A refusal is one
// ChatTemplateError; a composition reads as one JSON object nested within
// the bound, with no splice left along its children and nothing from
// outside the folder; a folder without splices composes to its top file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"
#include "chat/ui/chat_ui_templates.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

fs::path gTemplateFuzzRoot;
fs::path gTemplateFuzzFolder;

constexpr const char* kTemplateFuzzNames[] = {"a", "b", "c", "d"};

// The deepest object along "children", the root at 1; fails on a splice
// left behind.
int TemplateFuzzDepth(const nlohmann::json& node) {
  if (!node.is_object()) return 0;
  if (node.contains("splice")) tolvane_fuzz::Fail("composed", "a splice left in " + node.dump());
  int deepest = 0;
  const auto children = node.find("children");
  if (children != node.end() && children->is_array())
    for (const nlohmann::json& child : *children) deepest = std::max(deepest, TemplateFuzzDepth(child));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  gTemplateFuzzRoot = fs::temp_directory_path() / ("tolvane-chat-template-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(gTemplateFuzzRoot);
  fs::create_directories(gTemplateFuzzRoot);
  tolvane_fuzz::RemoveAtExit(gTemplateFuzzRoot);
  gTemplateFuzzFolder = gTemplateFuzzRoot / "templates";
  for (const char* name : kTemplateFuzzNames)
    std::ofstream(gTemplateFuzzRoot / (std::string(name) + ".json")) << R"({"name": "OUTSIDE", "children": []})";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(gTemplateFuzzFolder, ec);
  fs::create_directories(gTemplateFuzzFolder);
  bool splices = false;
  size_t at = 0;
  for (const char* name : kTemplateFuzzNames) {
    if (at > input.size()) break;
    size_t end = input.find('\0', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view text = input.substr(at, end - at);
    at = end + 1;
    const fs::path file = gTemplateFuzzFolder / (std::string(name) + ".json");
    if (text.substr(0, 2) == "->") {
      fs::create_symlink(fs::path(std::string(text.substr(2))), file, ec);
      splices = true;  // a link may lead to a file with splices
      continue;
    }
    splices |= text.find("splice") != std::string_view::npos;
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  std::string composed;
  try {
    composed = ComposeChatTemplate(gTemplateFuzzFolder, "a");
  } catch (const ChatTemplateError& e) {
    if (std::string_view(e.what()).empty()) tolvane_fuzz::Fail("refusal", "an empty refusal");
    return 0;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("compose", &e);
  }
  // Each file nests within the reader's bound, spliced at most the
  // template bound down along "children" (an object and an array a level).
  const nlohmann::json document = CommonLang::JsonReader::TryParse(
      composed, nullptr, CommonLang::JsonReader::kMaxDepth + 2 * kMaxTemplateDepth);
  if (!document.is_object()) tolvane_fuzz::Fail("composed", "not one JSON object: " + composed);
  if (input.find("OUTSIDE") == std::string_view::npos && composed.find("OUTSIDE") != std::string::npos)
    tolvane_fuzz::Fail("composed", "read from outside the folder");
  if (TemplateFuzzDepth(document) > kMaxTemplateDepth) tolvane_fuzz::Fail("composed", "nested past the bound");
  if (!splices) {
    const nlohmann::json top = CommonLang::JsonReader::TryParse(input.substr(0, input.find('\0')));
    if (top != document) tolvane_fuzz::Fail("composed", "a folder without splices changed its top file");
  }
  return 0;
}
