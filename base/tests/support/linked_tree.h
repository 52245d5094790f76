#pragma once

// A data folder with links in every direction and a secret beside it, for
// the tests of what may be opened inside a folder. With extension E:
//   base/secretE, base/outside/xE
//   base/root/aE, base/root/sub/bE
//   base/root/inE -> sub/bE          (stays inside)
//   base/root/outE -> ../secretE     (leads out)
//   base/root/outdir -> ../outside   (a folder leading out)
//   base/root/fifoE                  (a FIFO: never to be read or waited on)
// Each file holds its base name without the extension ("a", "secret").

#include <filesystem>
#include <string>

namespace CommonLang::testing {

// Writes `text` to `path`, making its folders.
void WriteText(const std::filesystem::path& path, const std::string& text);

// Builds the tree above under `base`; returns base/root.
std::filesystem::path MakeLinkedTree(const std::filesystem::path& base, const std::string& extension);

}  // namespace CommonLang::testing
