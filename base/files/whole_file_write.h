#pragma once

// WriteFileWhole: a file written whole or not at all. The bytes go to a
// temporary file beside the target, which is then renamed over it, so a
// reader (or a crash) never sees half a file.

#include <filesystem>
#include <string>
#include <string_view>

namespace CommonLang {

struct WholeFileWrite {
  // Missing parent folders are made (otherwise their absence fails).
  bool makeFolders = true;
  // The temporary name carries a number unique within the process, so two
  // writers of one target never share it; otherwise it is "<target>.tmp",
  // which the next write of a single writer takes over after a crash.
  bool uniqueTemporary = true;
};

// Empty on success; otherwise why it failed (the target is then untouched
// and no temporary file is left).
std::string WriteFileWhole(const std::filesystem::path& target, std::string_view bytes, WholeFileWrite how = {});

}  // namespace CommonLang
