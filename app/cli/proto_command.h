#pragma once

// `tolvane proto`: the server protocols' id tables and messages by hand.
//   ids [--ns NS]                       every table member: name, id, class or not, with counts
//   encode --type NS.Class --json-body  a message from its JSON form (field names as declared):
//                                       its id, size and bytes in hex
//   decode [--ns NS] --id N --hex HEX   a body read as the class of id N, printed as JSON
// Every failure (an unknown namespace, type or id, an id without a class, a
// body or JSON that does not read) throws std::runtime_error with one line.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

// Lists the id table of `ns`, or of every namespace when `ns` is empty.
void RunProtoIdsCommand(const std::string& ns, CommandOutput& out);

// Encodes `jsonBody` (protobuf's JSON mapping) as the class named by
// `type`. A record (a class without id) encodes too, reported with id 0.
void RunProtoEncodeCommand(const std::string& type, const std::string& jsonBody, CommandOutput& out);

// Decodes `hex` (pairs of hex digits; blanks between them are skipped) as
// the class of `id` in `ns`.
void RunProtoDecodeCommand(const std::string& ns, int64_t id, const std::string& hex, CommandOutput& out);

}  // namespace tolvane
