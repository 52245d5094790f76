#pragma once

// The data folder the runner reads from, and paths confined to it.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tolvane {

// The bundled demo data.
std::filesystem::path DefaultDataFolder();

// Returns the real path of `folder` / `relative`; throws
// std::runtime_error naming the path and the cause when `relative` is
// empty, absolute, holds a "..", "." or empty segment, a NUL, a backslash
// or a drive prefix, when its real path (links resolved) lies outside the
// folder's, or when it names no file.
std::filesystem::path ResolveDataFile(const std::filesystem::path& folder, const std::string& relative);
// The same for a folder inside the data folder.
std::filesystem::path ResolveDataDir(const std::filesystem::path& folder, const std::string& relative);
// The bundled zone editor data.
std::filesystem::path DefaultZoneDataFolder();

// The bundled battle data: its editor root, scripts and formations.
std::filesystem::path DefaultBattleDataFolder();

// The checkout the bundled data lies in.
std::filesystem::path CheckoutFolder();
// `path` as the user should read it: relative to the checkout when it lies
// inside it (the bundled data: "testdata/zone/editor_min"), else as given.
// Run from the checkout, the shown path names the same file.
std::string ShownPath(const std::filesystem::path& path);
// `text` with every path inside the checkout shown from it: each
// occurrence of the checkout's folder and a '/' is dropped.
std::string ShownText(std::string text);

// Reads the file at `path` as given (relative to the working folder or
// absolute), `what` naming it in the errors ("map file"). Throws
// std::runtime_error "<what is wrong>, <path>" when the name is empty or
// holds a NUL, the file is missing, a folder or not a regular file (links
// followed), cannot be read, or is larger than `maxBytes`, also when it
// grew past them while being read.
std::string ReadBoundedFile(const std::string& path, uintmax_t maxBytes, const std::string& what);
// Checks as ReadBoundedFile does, without reading or a size bound, and
// returns the file's size.
uintmax_t RequireReadableFile(const std::string& path, const std::string& what);

// The most a file named on the command line (a seed, a script, a table)
// may hold.
inline constexpr uintmax_t kMaxOptionFileBytes = 16u << 20;
// A mails file carries up to one push's cap of mails (100,000, about 17 MB).
inline constexpr uintmax_t kMaxMailFileBytes = 64u << 20;

}  // namespace tolvane
