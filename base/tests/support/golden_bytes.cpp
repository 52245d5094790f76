#include "base/tests/support/golden_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace CommonLang::testing {
namespace {

std::vector<uint8_t> ParseHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

const std::map<std::string, std::vector<uint8_t>, std::less<>>& Cases() {
  static const auto* cases = [] {
    auto* map = new std::map<std::string, std::vector<uint8_t>, std::less<>>();
    std::ifstream in(TestDataPath("base/streams/record_streams.hex"));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string name, hex;
      fields >> name >> hex;
      (*map)[name] = ParseHex(hex);
    }
    return map;
  }();
  return *cases;
}

}  // namespace

std::string TestDataPath(std::string_view relative) {
  const char* root = std::getenv("TOLVANE_TESTDATA");
#ifdef TOLVANE_TESTDATA
  if (root == nullptr || *root == '\0') root = TOLVANE_TESTDATA;
#endif
  return std::string(root != nullptr ? root : "testdata") + "/" + std::string(relative);
}

std::vector<uint8_t> ReadTestDataFile(std::string_view relative) {
  std::ifstream in(TestDataPath(relative), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing test data " << TestDataPath(relative);
    return {};
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Golden(std::string_view name) {
  const auto& cases = Cases();
  auto it = cases.find(name);
  if (it == cases.end()) {
    ADD_FAILURE() << "no golden case " << name << " in "
                  << TestDataPath("base/streams/record_streams.hex");
    return {};
  }
  return it->second;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const uint8_t b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

}  // namespace CommonLang::testing
