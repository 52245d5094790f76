/*
 * Reads a file's bytes for ParseFile and words the depth refusal that Builder stores as a fault's
 * cause.
 */
#include "base/files/json_reader.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

namespace CommonLang {

std::string JsonReader::ReadText(const std::filesystem::path& file) {
  // A folder opens as a stream on some systems and fails only when read.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw JsonReadError("cannot read " + file.string() + ": a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonReadError("cannot read " + file.string());
  std::string text;
  // The iterators pull from the stream's buffer directly, past the stream's own exception
  // handling, so a library that throws on a failed read throws here; callers still get
  // JsonReadError.
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    throw JsonReadError("cannot read " + file.string());
  }
  if (in.bad()) throw JsonReadError("cannot read " + file.string());
  return text;
}

std::string JsonReader::TooDeepCause(int maxDepth) {
  return "nested deeper than " + std::to_string(maxDepth) + " levels";
}

}  // namespace CommonLang
