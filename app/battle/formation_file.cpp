/*
 * Turns the JSON text of a formation into a Formation object, strictly: an unknown member, a wrong
 * type or a number out of range throws FormationFileError naming the source and the path of the
 * field. Text comes from a size-limited file read or from the caller, is parsed, and then goes
 * through a reader that builds one view per unit and sorts them. Unit templates are consulted only
 * for entries that override attributes.
 */
#include "app/battle/formation_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "base/files/json_reader.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"

namespace tolvane {

using CommonLang::New;
using CommonLang::Ref;
using nlohmann::json;

namespace {

// Adds the formation's own rules to the checked getters of JsonFields. The template manager is
// borrowed, so it must outlive the reader; it may be null as long as no unit has a "Prop".
class Reader : public JsonFields {
 public:
  Reader(std::string name, const CommonAI::Zone::TemplateManager* templates)
      : JsonFields(std::move(name)), mTemplates(templates) {}

  Ref<HalvoCommon::Formation> Formation(const json& root) const {
    if (!root.is_object()) Fail("", "expected an object");
    // Refusing unknown members catches a misspelt optional key, which would otherwise silently
    // take its default.
    OnlyMembers(root, "", {"Index", "Units"});
    auto formation = New<HalvoCommon::Formation>();
    formation->Index = S32Or(root, "", "Index", 0);
    const auto units = root.find("Units");
    // Fail does not return, so the iterator is valid in the lines below.
    if (units == root.end()) Fail("Units", "missing");
    if (!units->is_array()) Fail("Units", "expected an array");
    // The order addUnit gives (by Index, ties in file order), sorted at once:
    // adding one by one costs a scan per unit.
    std::vector<Ref<HalvoCommon::HalvoUnitView>> views;
    views.reserve(units->size());
    // The position goes into the path, so a bad level in the second unit is reported at
    // "Units[1].Level".
    for (size_t i = 0; i < units->size(); ++i) views.push_back(View((*units)[i], "Units[" + std::to_string(i) + "]"));
    // Stable, to keep ties in file order: units with Index 2, 0, 2 come out as the second, the
    // first, the third.
    std::stable_sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a->Index < b->Index; });
    // Makes the list hold exactly the file's units, whatever a new formation starts with.
    formation->UnitList->Clear();
    for (auto& view : views) formation->UnitList->Add(std::move(view));
    return formation;
  }

 private:
  // TemplateID, Index and EnterFormateIndex are required. Level falls back to 1, and a missing
  // Name or Prop leaves what a new view has.
  Ref<HalvoCommon::HalvoUnitView> View(const json& entry, const std::string& field) const {
    if (!entry.is_object()) Fail(field, "expected an object");
    OnlyMembers(entry, field, {"TemplateID", "Index", "Level", "EnterFormateIndex", "Name", "Prop"});
    auto view = New<HalvoCommon::HalvoUnitView>();
    view->TemplateID = S32(entry, field, "TemplateID");
    // The bounds refuse negative values and make the narrowing lossless.
    view->Index = static_cast<int32_t>(Integer(entry, field, "Index", 0, std::numeric_limits<int32_t>::max()));
    view->Level = S32Or(entry, field, "Level", 1);
    view->EnterFormateIndex = S32(entry, field, "EnterFormateIndex");
    if (const auto name = entry.find("Name"); name != entry.end()) {
      if (!name->is_string()) Fail(Join(field, "Name"), "expected a text");
      view->Name = name->get<std::string>();
    }
    // Has to follow the reading of TemplateID, which decides whose attributes are the starting
    // point.
    if (const auto prop = entry.find("Prop"); prop != entry.end())
      view->Prop = Overrides(*prop, Join(field, "Prop"), view->TemplateID);
    return view;
  }

  // Starts from a clone of the template's attributes and replaces those the file lists. {"Atk":
  // 50} thus changes Atk alone, and the template, shared by other units, stays as it was.
  Ref<HalvoCommon::HalvoActorProp> Overrides(const json& prop, const std::string& field, int32_t templateID) const {
    if (!prop.is_object()) Fail(field, "expected an object");
    OnlyMembers(prop, field, {"Lv", "InitHP", "Atk", "Def", "CriRate"});
    // No manager and an unknown template end in the same error.
    const Ref<CommonAI::Zone::UnitInfo> unit = mTemplates != nullptr ? mTemplates->getUnit(templateID) : nullptr;
    if (unit == nullptr) Fail(field, "no unit template " + std::to_string(templateID) + " to take attributes from");
    // Also null when the template has no properties at all.
    const auto* base = dynamic_cast<const HalvoCommon::HalvoActorProp*>(unit->Properties.get());
    if (base == nullptr) Fail(field, "unit template " + std::to_string(templateID) + " has no battle attributes");
    Ref<HalvoCommon::HalvoActorProp> copy = base->CloneHalvoActorProp();
    copy->Lv = S32Or(prop, field, "Lv", copy->Lv);
    // Read apart from the others because it is 64-bit and must be at least 1.
    if (prop.contains("InitHP"))
      copy->InitHP = Integer(prop, field, "InitHP", 1, std::numeric_limits<int64_t>::max());
    copy->Atk = S32Or(prop, field, "Atk", copy->Atk);
    copy->Def = S32Or(prop, field, "Def", copy->Def);
    copy->CriRate = S32Or(prop, field, "CriRate", copy->CriRate);
    return copy;
  }

  const CommonAI::Zone::TemplateManager* mTemplates;
};

}  // namespace

// With an empty field the message is just name and problem; otherwise it reads like "a.json:
// Units[1].Level: out of range".
[[noreturn]] void JsonFields::Fail(const std::string& field, const std::string& problem) const {
  throw FormationFileError(mName + ": " + (field.empty() ? "" : field + ": ") + problem);
}

// Stops at the first unknown member. Callers check that the value is an object beforehand.
void JsonFields::OnlyMembers(const json& object, const std::string& field,
                             std::initializer_list<std::string_view> allowed) const {
  for (const auto& item : object.items()) {
    bool known = false;
    for (const std::string_view a : allowed) known = known || item.key() == a;
    if (!known) Fail(Join(field, item.key()), "unknown member");
  }
}

int64_t JsonFields::Integer(const json& object, const std::string& field, std::string_view key, int64_t min,
                            int64_t max) const {
  const std::string path = Join(field, key);
  const auto it = object.find(key);
  if (it == object.end()) Fail(path, "missing");
  // True for signed and unsigned whole numbers but not for floating ones, so 3.0 is refused as
  // well.
  if (!it->is_number_integer()) Fail(path, "expected an integer");
  int64_t v = 0;
  // The parser stores non-negative numbers as unsigned. They are compared as such first, because
  // 9223372036854775808 would turn negative in an int64_t. The cast of `max` relies on it not
  // being negative, which holds for each caller here.
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) Fail(path, "out of range");
    v = static_cast<int64_t>(u);
  } else {
    v = it->get<int64_t>();
  }
  if (v < min || v > max) Fail(path, "out of range");
  return v;
}

// The bounds are those of int32_t, so the cast loses nothing.
int32_t JsonFields::S32(const json& object, const std::string& field, std::string_view key) const {
  return static_cast<int32_t>(
      Integer(object, field, key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t JsonFields::S32Or(const json& object, const std::string& field, std::string_view key,
                          int32_t fallback) const {
  // The fallback stands in for an absent key only; a null or a text under that key still fails.
  return object.contains(key) ? S32(object, field, key) : fallback;
}

// Join("", "Units") gives "Units", and Join("Units[0]", "Prop") gives "Units[0].Prop".
std::string JsonFields::Join(const std::string& field, std::string_view key) {
  return field.empty() ? std::string(key) : field + "." + std::string(key);
}

json JsonFields::Parse(std::string_view text) const {
  CommonLang::JsonReader::Fault fault;
  json document = CommonLang::JsonReader::TryParse(text, &fault);
  // Tested first, so that excessive nesting is reported by its own cause and not as invalid JSON.
  if (fault.tooDeep) Fail("", fault.cause);
  if (document.is_discarded()) Fail("", "not valid JSON (" + fault.cause + ")");
  return document;
}

Ref<HalvoCommon::Formation> FormationFromJson(const json& root, const std::string& name,
                                              const CommonAI::Zone::TemplateManager* templates) {
  return Reader(name, templates).Formation(root);
}

Ref<HalvoCommon::Formation> ParseFormation(std::string_view text, const std::string& name,
                                           const CommonAI::Zone::TemplateManager* templates) {
  // One reader does both steps, so syntax errors and field errors carry the same name.
  const Reader reader(name, templates);
  return reader.Formation(reader.Parse(text));
}

std::string ReadLimitedFile(const std::filesystem::path& file, size_t maxBytes) {
  // A device or a pipe would be read without end; only regular files are.
  std::error_code ec;
  // The overload with an error code does not throw on failure, so a missing file ends in the same
  // error type as the rest.
  const auto status = std::filesystem::status(file, ec);  // follows links
  if (ec || !std::filesystem::is_regular_file(status)) throw FormationFileError(file.string() + ": cannot be read");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FormationFileError(file.string() + ": cannot be read");
  // Read in chunks up to past the limit, which tells a file that grew
  // since from one that fits: these files are small, a limit-sized buffer
  // would cost more than the parse.
  std::string text;
  char chunk[16 * 1024];
  // Ends at the first chunk past the limit, so at most one chunk too much is held. With a limit of
  // 20000, two reads of 16384 give 32768 and stop; a file of exactly the limit is accepted.
  while (in && text.size() <= maxBytes) {
    in.read(chunk, sizeof chunk);
    // The last read is usually short; gcount gives the bytes really read.
    text.append(chunk, static_cast<size_t>(in.gcount()));
  }
  // Only bad() means a read error here, since reaching the end of the file sets the fail bit too.
  if (in.bad()) throw FormationFileError(file.string() + ": cannot be read");
  if (text.size() > maxBytes)
    throw FormationFileError(file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
  return text;
}

Ref<HalvoCommon::Formation> ReadFormationFile(const std::filesystem::path& file,
                                              const CommonAI::Zone::TemplateManager* templates) {
  return ParseFormation(ReadLimitedFile(file, kMaxFormationFileBytes), file.string(), templates);
}

}  // namespace tolvane
