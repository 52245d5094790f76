#include "base/files/whole_file_write.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace CommonLang {

std::string WriteFileWhole(const std::filesystem::path& target, std::string_view bytes, WholeFileWrite how) {
  static std::atomic<uint64_t> serial{0};
  if (target.empty()) return "no path";
  std::error_code ec;
  if (how.makeFolders && target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return ec.message();
  }
  std::filesystem::path temporary = target;
  temporary += how.uniqueTemporary ? "." + std::to_string(serial.fetch_add(1)) + ".tmp" : std::string(".tmp");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temporary.string();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return "cannot write " + temporary.string();
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    const std::string reason = "cannot replace " + target.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return reason;
  }
  return {};
}

}  // namespace CommonLang
