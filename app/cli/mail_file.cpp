/*
 * Reads the mails file and turns its mails into messages, each time trying a quick road before a
 * general one. ReadMailFile first lets ReadPlainMailPush take the push's mails straight from the
 * text, and otherwise parses the whole text into a document. MailPushOf first copies JSON values
 * into the fields through reflection, and otherwise uses protobuf's JSON conversion. A quick road
 * may give up with mails already added, so the push is cut back to its earlier size before the
 * general road starts; without that, mails would be in it twice.
 */
#include "app/cli/mail_file.h"

#include <fmt/format.h>
#include <google/protobuf/util/json_util.h>

#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/cli/data_folder.h"
#include "app/cli/mail_push_reader.h"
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
  // Tested before the general check so that the message names the real cause:
  // "9223372036854775808" is a proper decimal text, but one above the largest int64_t.
  if (ec == std::errc::result_out_of_range)
    throw std::runtime_error(fmt::format("{}: \"{}\" is out of the 64-bit range: {}", where, member, text));
  // from_chars stops at the first character it cannot use, so "12x" is caught by the end pointer.
  // It skips no spaces and takes no plus sign, so " 12" and "+12" are refused as well.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw std::runtime_error(fmt::format("{}: \"{}\" is not a decimal integer: \"{}\"", where, member, text));
  return number;
}

// The plain JSON forms of the push's messages, read straight into the
// message: a JSON integer or a decimal text for 64-bit integers, a JSON
// integer for 32-bit ones, true or false, a text, an object, an array of
// those, each field once under its own name. What protobuf's JSON reading
// gives for these it gives here; false for anything else (another form,
// another field kind, an unknown name), and the caller reads the text
// with protobuf after all.
bool MailPlainInt64(const nlohmann::json& value, int64_t& number) {
  // is_number_integer() is also true for unsigned values, so those are left to the next branch,
  // where a value above the int64_t range can be seen before the cast.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    number = value.get<int64_t>();
    return true;
  }
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    number = static_cast<int64_t>(u);
    return true;
  }
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  const char* first = text.data();
  const char* last = first + text.size();
  // Steps over a minus sign so that the zero test sees the first digit. from_chars would read
  // "007" as 7, so the form is checked first: "-5" and "0" pass, while "-05", "-" and the empty
  // text go back to the caller.
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || (*digits == '0' && last - digits > 1)) return false;  // empty, or a leading zero
  const auto [end, ec] = std::from_chars(first, last, number);
  return ec == std::errc() && end == last;
}

bool MailPlainInt32(const nlohmann::json& value, int32_t& number) {
  // A number such as 5.0 or a text such as "5" is turned away here and left to protobuf to judge.
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    number = static_cast<int32_t>(u);
    return true;
  }
  const int64_t n = value.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
  number = static_cast<int32_t>(n);
  return true;
}

// Declared ahead because values and messages call each other: a message field holds an object,
// whose members are values again.
bool MailPlainMessage(const nlohmann::json& object, google::protobuf::Message& message);

// One value of `field` (an element, for a repeated one).
bool MailPlainValue(const nlohmann::json& value, const google::protobuf::FieldDescriptor& field,
                    google::protobuf::Message& message) {
  using Field = google::protobuf::FieldDescriptor;
  const google::protobuf::Reflection& r = *message.GetReflection();
  const bool repeated = field.is_repeated();
  switch (field.cpp_type()) {
    case Field::CPPTYPE_INT64: {
      int64_t n = 0;
      if (!MailPlainInt64(value, n)) return false;
      // Add appends an element to a repeated field, and Set replaces the value of a single one.
      // The cases below choose in the same way.
      repeated ? r.AddInt64(&message, &field, n) : r.SetInt64(&message, &field, n);
      return true;
    }
    case Field::CPPTYPE_INT32: {
      int32_t n = 0;
      // The C++ type int32 also covers sint32 and the fixed 32-bit kinds; only plain int32 is read
      // here.
      if (field.type() != Field::TYPE_INT32 || !MailPlainInt32(value, n)) return false;
      repeated ? r.AddInt32(&message, &field, n) : r.SetInt32(&message, &field, n);
      return true;
    }
    case Field::CPPTYPE_BOOL:
      if (!value.is_boolean()) return false;
      repeated ? r.AddBool(&message, &field, value.get<bool>()) : r.SetBool(&message, &field, value.get<bool>());
      return true;
    case Field::CPPTYPE_STRING:
      // Bytes fields share this C++ type, but their JSON form is base64, so copying the text as it
      // stands would store the wrong content.
      if (field.type() != Field::TYPE_STRING || !value.is_string()) return false;
      repeated ? r.AddString(&message, &field, value.get_ref<const std::string&>())
               : r.SetString(&message, &field, value.get_ref<const std::string&>());
      return true;
    case Field::CPPTYPE_MESSAGE:
      if (!value.is_object()) return false;
      // The submessage is created before its content is read, so a false result can leave a
      // half-filled one behind. Whoever started the reading has to drop it.
      return MailPlainMessage(value, repeated ? *r.AddMessage(&message, &field) : *r.MutableMessage(&message, &field));
    default:
      return false;
  }
}

bool MailPlainMessage(const nlohmann::json& object, google::protobuf::Message& message) {
  const google::protobuf::Descriptor& type = *message.GetDescriptor();
  if (type.file()->package() == "google.protobuf") return false;  // well-known types have JSON forms of their own
  for (const auto& [name, value] : object.items()) {
    const google::protobuf::FieldDescriptor* field = type.FindFieldByName(name);
    // A field whose JSON name differs from its own is not read here. For a field mail_id,
    // "mail_id" fails the json_name() comparison and "mailId" is not found by name, so both
    // spellings go to protobuf.
    if (field == nullptr || field->json_name() != name || field->is_map() || field->containing_oneof() != nullptr)
      return false;
    if (field->is_repeated()) {
      if (!value.is_array()) return false;
      for (const nlohmann::json& element : value)
        if (!MailPlainValue(element, *field, message)) return false;
    } else if (!MailPlainValue(value, *field, message)) {
      return false;
    }
  }
  return true;
}

MailFile MailFileOfText(std::string_view text, const std::string& where) {
  JsonReader::Fault fault;
  MailFile read;
  read.doc = JsonReader::TryParse(text, &fault);
  // Checked before the general test, so that text nested too deeply is reported with its own cause
  // and not as a missing object.
  if (fault.tooDeep) throw std::runtime_error(where + ": " + fault.cause);
  if (read.doc.is_discarded() || !read.doc.is_object()) throw std::runtime_error(where + " is not a JSON object");
  read.player = MailFileInteger(read.doc, "player", where);
  read.serverTime = MailFileInteger(read.doc, "serverTime", where);
  return read;
}

}  // namespace

MailFile ReadMailFile(const std::filesystem::path& file, const std::string& label) {
  return MailFileOfText(ReadBoundedFile(file.string(), kMaxMailFileBytes, label + " file"), label + ": " + file.string());
}

MailFile ReadMailFile(const std::filesystem::path& file, const std::string& label, gamepb::NewMailS2C& push) {
  const std::string where = label + ": " + file.string();
  const std::string text = ReadBoundedFile(file.string(), kMaxMailFileBytes, label + " file");
  // The caller's push may already hold mails; this count marks where the ones added here begin.
  const int before = push.mail_size();
  if (const std::optional<MailPushText> plain = ReadPlainMailPush(text, push)) {
    // The rest differs only in the push's value: where it does not read,
    // the whole text names the fault.
    nlohmann::json doc = JsonReader::TryParse(plain->rest);
    // A null in the place of "push" shows that its mails were taken out of the text. If the rest
    // is no object or holds no such null, the quick reading is given up.
    const auto taken = doc.is_object() ? doc.find("push") : doc.end();
    if (taken != doc.end() && taken->is_null()) {
      doc.erase(taken);
      MailFile read;
      read.doc = std::move(doc);
      read.player = MailFileInteger(read.doc, "player", where);
      read.serverTime = MailFileInteger(read.doc, "serverTime", where);
      read.pushRead = true;
      return read;
    }
    // Takes back only what this call added: with 2 mails before and 5 now, the 3 from index 2 on
    // are deleted.
    push.mutable_mail()->DeleteSubrange(before, push.mail_size() - before);
  }
  return MailFileOfText(text, where);
}

void MailPushOf(const nlohmann::json& mails, gamepb::NewMailS2C& push) {
  if (mails.is_array()) {
    const int first = push.mail_size();
    bool plain = true;
    for (const nlohmann::json& m : mails)
      if (!m.is_object() || !MailPlainMessage(m, *push.add_mail())) {
        // One mail in another form sends the whole list to the conversion below. If the third of
        // 40 fails, the three messages made so far are deleted, the half-filled one included, and
        // all 40 are read again.
        plain = false;
        break;
      }
    if (plain) return;
    push.mutable_mail()->DeleteSubrange(first, push.mail_size() - first);
    // One conversion for the whole list: each call sets the converter up
    // anew. It reads into a message of its own, which it empties first.
    gamepb::NewMailS2C read;
    const auto status = google::protobuf::util::JsonStringToMessage("{\"mail\":" + mails.dump() + "}", &read);
    if (!status.ok()) throw std::runtime_error("mails: a mail does not read: " + status.ToString());
    // Merging appends to a repeated field, so mails that were in `push` before the call stay in
    // front.
    push.mutable_mail()->MergeFrom(read.mail());
    return;
  }
  // Reached when `mails` is not an array. The JSON library's iteration then visits nothing for
  // null, the member values of an object, and any other value once.
  for (const auto& m : mails) {
    const auto status = google::protobuf::util::JsonStringToMessage(m.dump(), push.add_mail());
    if (!status.ok()) throw std::runtime_error("mails: a mail does not read: " + status.ToString());
  }
}

}  // namespace tolvane
