/*
 * Works on the CLI11 command tree for the parts subcommands share: it names the command that was
 * parsed, shapes failures into one line and copies the program's options into each subcommand's
 * help.
 */
#include "app/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/cli/data_folder.h"

namespace tolvane {

namespace {

// The empty filter selects all subcommands, parsed or not, and the recursion reaches every depth.
// An existing footer is replaced.
void CommandLineAddFooter(CLI::App& command, const std::string& footer) {
  for (CLI::App* sub : command.get_subcommands({})) {
    sub->footer(footer);
    CommandLineAddFooter(*sub, footer);
  }
}

}  // namespace

std::string CommandPath(const CLI::App& program) {
  std::string path;
  const CLI::App* at = &program;
  for (;;) {
    const CLI::App* next = nullptr;
    // Follows the first parsed subcommand at each level, so a second one beside it does not show
    // in the path.
    for (const CLI::App* sub : at->get_subcommands([](const CLI::App* s) { return s->parsed(); })) {
      next = sub;
      break;
    }
    if (next == nullptr) return path;
    if (!path.empty()) path += ' ';
    path += next->get_name();
    at = next;
  }
}

std::string FailureLine(std::string_view command, std::string reason) {
  // Trailing breaks go first, or the loop below would end the line with a dangling separator. "a",
  // CR, LF, "b", LF becomes "a : b".
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
    reason.pop_back();
  std::string text;
  for (const char c : reason) {
    if (c == '\r') continue;
    if (c == '\n') {
      text += " : ";
    } else {
      text += c;
    }
  }
  text = ShownText(std::move(text));
  if (command.empty()) return "tolvane: " + text;
  const std::string prefix = std::string(command) + ": ";
  // Drops one leading copy of the command, since it is put in front again below.
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  return "tolvane: " + prefix + text;
}

std::string ParseErrorReason(std::string message) {
  struct Shape {
    std::string_view from, to;
  };
  static constexpr Shape kShapes[] = {
      {"The following argument was not expected: ", "unexpected argument, "},
      {"The following arguments were not expected: ", "unexpected arguments, "},
  };
  for (const Shape& shape : kShapes)
    if (message.starts_with(shape.from)) return std::string(shape.to) + message.substr(shape.from.size());
  // "Could not convert: --frames = abc"
  static constexpr std::string_view kConvert = "Could not convert: ";
  if (message.starts_with(kConvert)) {
    // "--frames = abc" is cut at the first " = ", whose 3 characters are skipped, and becomes
    // "--frames does not read as its kind of value, abc". Without that separator the message stays
    // as it is.
    const size_t equals = message.find(" = ", kConvert.size());
    if (equals != std::string::npos)
      return message.substr(kConvert.size(), equals - kConvert.size()) + " does not read as its kind of value, " +
             message.substr(equals + 3);
  }
  return message;
}

void ListGlobalOptions(CLI::App& program) {
  std::string footer = "Global options (before or after the subcommand):";
  for (const CLI::Option* option : program.get_options()) {
    if (option->get_name() == "--help" || option->get_name() == "-h,--help") continue;
    std::string name = option->get_name(false, true);
    // A type size of 0 marks a flag, which takes no value to show.
    if (option->get_type_size() != 0) name += " " + option->get_type_name();
    footer += fmt::format("\n  {:<22}{}", name, option->get_description());
  }
  CommandLineAddFooter(program, footer);
}

}  // namespace tolvane
