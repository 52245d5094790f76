#include "app/cli/mail_file.h"

#include <fmt/format.h>
#include <google/protobuf/util/json_util.h>

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "app/cli/data_folder.h"
#include "base/files/json_reader.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace tolvane {
namespace {

using CommonLang::JsonReader;

int64_t MailFileInteger(const nlohmann::json& doc, const char* member, const std::string& where) {
  const nlohmann::json& value = JsonReader::Member(doc, member);
  if (!value.is_string()) throw std::runtime_error(fmt::format("{}: \"{}\" is not a text", where, member));
  const std::string& text = value.get_ref<const std::string&>();
  int64_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc::result_out_of_range)
    throw std::runtime_error(fmt::format("{}: \"{}\" is out of the 64-bit range: {}", where, member, text));
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw std::runtime_error(fmt::format("{}: \"{}\" is not a decimal integer: \"{}\"", where, member, text));
  return number;
}

}  // namespace

MailFile ReadMailFile(const std::filesystem::path& file, const std::string& label) {
  const std::string where = label + ": " + file.string();
  const std::string text = ReadBoundedFile(file.string(), kMaxMailFileBytes, label + " file");
  JsonReader::Fault fault;
  MailFile read;
  read.doc = JsonReader::TryParse(text, &fault);
  if (fault.tooDeep) throw std::runtime_error(where + ": " + fault.cause);
  if (read.doc.is_discarded() || !read.doc.is_object()) throw std::runtime_error(where + " is not a JSON object");
  read.player = MailFileInteger(read.doc, "player", where);
  read.serverTime = MailFileInteger(read.doc, "serverTime", where);
  return read;
}

void MailPushOf(const nlohmann::json& mails, gamepb::NewMailS2C& push) {
  if (mails.is_array()) {
    // One conversion for the whole list: each call sets the converter up anew.
    const auto status = google::protobuf::util::JsonStringToMessage("{\"mail\":" + mails.dump() + "}", &push);
    if (!status.ok()) throw std::runtime_error("mails: a mail does not read: " + status.ToString());
    return;
  }
  for (const auto& m : mails) {
    const auto status = google::protobuf::util::JsonStringToMessage(m.dump(), push.add_mail());
    if (!status.ok()) throw std::runtime_error("mails: a mail does not read: " + status.ToString());
  }
}

}  // namespace tolvane
