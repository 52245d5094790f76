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
// refused. Spliced files are composed in turn; a file whose object is
// itself a splice is spliced as the root is, its host's placement last.
//
// Splice names are plain file stems: a name with a path separator, "..",
// a drive prefix or a NUL is refused, as is a splice that leads back to a
// template already being composed, or nesting deeper than kMaxSpliceDepth.
// A file is read only at a real path inside the folder: a link that leads
// out is refused, naming the file. The composed template nests at most
// kMaxTemplateDepth objects along "children" (the depth a scene
// description builds), spliced files counted, and one composition makes
// at most kMaxTemplateSplices splices.
//
// Threading: any thread.

#include <filesystem>
#include <stdexcept>
#include <string>

inline constexpr int kMaxSpliceDepth = 16;
// The composed root is at depth 1.
inline constexpr int kMaxTemplateDepth = 32;
// The chat screens' templates make a few; each file may splice others more
// than once, so without this bound a few files could splice each other
// exponentially many times within kMaxSpliceDepth.
inline constexpr int kMaxTemplateSplices = 256;

class ChatTemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The composed JSON text of `name` (a file stem) in `folder`. Throws
// ChatTemplateError when the top file is missing or unreadable, a file is
// not valid JSON or links out of the folder, a bound is passed, or a
// splice is refused.
std::string ComposeChatTemplate(const std::filesystem::path& folder, const std::string& name);
