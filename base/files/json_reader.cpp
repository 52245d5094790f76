#include "base/files/json_reader.h"

#include <fstream>
#include <iterator>

namespace CommonLang {

std::string JsonReader::ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonReadError("cannot read " + file.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw JsonReadError("cannot read " + file.string());
  return text;
}

std::string JsonReader::TooDeepCause(int maxDepth) {
  return "nested deeper than " + std::to_string(maxDepth) + " levels";
}

}  // namespace CommonLang
