#include "base/tests/support/linked_tree.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace CommonLang::testing {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

fs::path MakeLinkedTree(const fs::path& base, const std::string& ext) {
  const fs::path root = base / "root";
  WriteText(base / ("secret" + ext), "secret");
  WriteText(base / "outside" / ("x" + ext), "outside");
  WriteText(root / ("a" + ext), "a");
  WriteText(root / "sub" / ("b" + ext), "b");
  fs::create_symlink("sub/b" + ext, root / ("in" + ext));
  fs::create_symlink("../secret" + ext, root / ("out" + ext));
  fs::create_directory_symlink("../outside", root / "outdir");
  if (::mkfifo((root / ("fifo" + ext)).c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
  return root;
}

}  // namespace CommonLang::testing
