#pragma once

// ComposeChatTemplate: reads an object template of the chat screens from a
// folder and splices the templates it names into it. An object
//   {"name": "Message", "splice": "Panel_ChatMessage"}
// is replaced by the object of "Panel_ChatMessage.json" from the same
// folder; the other keys beside "splice" (the name, and placement such as
// "anchoredPosition" or "sizeDelta") replace the file's own, so the host
// places what it splices. When that file is absent the object stays
// without "splice" ({"name": "Message"} here). The spliced object brings
// its own children and components; a splice object with either is
// refused. Spliced files are composed in turn.
//
// Splice names are plain file stems: a name with a path separator, "..",
// a drive prefix or a NUL is refused, as is a splice that leads back to a
// template already being composed, or nesting deeper than kMaxSpliceDepth.
//
// Threading: any thread.

#include <filesystem>
#include <stdexcept>
#include <string>

inline constexpr int kMaxSpliceDepth = 16;

class ChatTemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The composed JSON text of `name` (a file stem) in `folder`. Throws
// ChatTemplateError when the top file is missing or unreadable, a file is
// not valid JSON, or a splice is refused.
std::string ComposeChatTemplate(const std::filesystem::path& folder, const std::string& name);
