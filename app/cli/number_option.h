#pragma once

// Number options read strictly: the whole text must be a number of the
// option's type inside its range, or the command line is refused with
// "--NAME must be a whole number from LO to HI, TEXT". Nothing is clamped
// or wrapped, and the range shows in the help as the option's type
// ("--frames 1..100000").

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace tolvane {

// Adds `name` to `command`, storing into `value` (which keeps its default
// when the option is absent).
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int32_t& value, int32_t lo, int32_t hi,
                             const std::string& help);
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int64_t& value, int64_t lo, int64_t hi,
                             const std::string& help);
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::optional<int32_t>& value,
                             int32_t lo, int32_t hi, const std::string& help);
// A decimal number; "nan" and "inf" are refused with the rest.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, double& value, double lo, double hi,
                             const std::string& help);
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, float& value, float lo, float hi,
                             const std::string& help);

// The value of `text` when it is a whole number in [lo, hi].
std::optional<int64_t> ReadWholeNumber(const std::string& text, int64_t lo, int64_t hi);
// The value of `text` when it is a finite decimal number in [lo, hi].
std::optional<double> ReadDecimalNumber(const std::string& text, double lo, double hi);

// The refusal of `text` for option `name`: "--frames must be a whole
// number from 1 to 100000, -1".
std::string WholeNumberRefusal(const std::string& name, int64_t lo, int64_t hi, const std::string& text);

}  // namespace tolvane
