/*
 * Turns the text of one channel file into a ChannelSettings or throws at the first fault. Read
 * parses the text, insists on a JSON object and then takes the keys through ChannelFileReader,
 * where Required and RequiredInt build on Optional. Parse faults and key faults both get their
 * message from ErrorText.
 */
#include "frame/channel_settings.h"

#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"

namespace {

// Reads the channel file's keys, each at most once, in the table's order.
class ChannelFileReader {
 public:
  ChannelFileReader(const nlohmann::json& document, std::string_view file)
      : mDocument(document), mFile(file) {}

  std::string Required(const char* key) {
    std::optional<std::string> value = Optional(key);
    if (!value) Fail(key, "is missing");
    return std::move(*value);
  }
  std::optional<std::string> Optional(const char* key) {
    const auto it = mDocument.find(key);
    if (it == mDocument.end()) return std::nullopt;
    // Only an absent key counts as missing. A key that is present with null or a number fails
    // here, even when it is optional.
    if (!it->is_string()) Fail(key, "is not a JSON string");
    return it->get<std::string>();
  }
  int32_t RequiredInt(const char* key) {
    const std::string text = Required(key);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const bool onlyDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    // from_chars adds the range check: "2147483648" is all digits but does not fit, so it sets
    // `error`. A lone "-" leaves no digits and fails as well.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!onlyDigits || error != std::errc() || stop != end)
      Fail(key, "is not a decimal 32-bit integer");
    return value;
  }

 private:
  [[noreturn]] void Fail(const char* key, std::string_view cause) const {
    throw ChannelSettingsException(ChannelSettings::ErrorText(
        mFile, "key \"" + std::string(key) + "\" " + std::string(cause)));
  }

  // Both members only refer to the caller's data, so the reader must not outlive the document or
  // the file name.
  const nlohmann::json& mDocument;
  std::string_view mFile;
};

}  // namespace

std::string ChannelSettings::ErrorText(std::string_view file, std::string_view cause) {
  return "channel file '" + std::string(file) + "': " + std::string(cause);
}

ChannelSettings ChannelSettings::Read(std::string_view text, std::string_view file) {
  CommonLang::JsonReader::Fault fault;
  const nlohmann::json document = CommonLang::JsonReader::TryParse(text, &fault);
  if (fault.tooDeep) throw ChannelSettingsException(ErrorText(file, fault.cause));
  if (document.is_discarded())
    throw ChannelSettingsException(ErrorText(file, "not JSON (at byte " + std::to_string(fault.byte) + ")"));
  if (!document.is_object()) throw ChannelSettingsException(ErrorText(file, "not a JSON object"));

  ChannelFileReader reader(document, file);
  ChannelSettings settings;
  // Statement order decides which fault is reported: a file without "region" and "sid" names
  // "region".
  settings.region = reader.Required("region");
  settings.envType = reader.Required("env_type");
  settings.resType = reader.Optional("res_type").value_or("");
  // An absent key compares unequal to "1", and so does "true"; both give false.
  settings.useHttps = reader.Optional("use_https") == "1";
  settings.apkUrl = reader.Optional("apk_url").value_or("");
  settings.dirIp = reader.Required("dir_ip");
  settings.dirPost = reader.RequiredInt("dir_post");
  settings.country = reader.Required("country");
  settings.sid = reader.RequiredInt("sid");
  settings.resUrl = reader.Required("res_url");
  return settings;
}
