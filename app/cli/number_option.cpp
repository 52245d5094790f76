/*
 * Adds bounded number options to a CLI11 command. Each AddNumberOption overload wraps its target
 * in a small store lambda and passes it to a shared template, which registers a text callback.
 * When the option is parsed, that callback reads the whole text strictly, checks the range and
 * only then stores. Targets are held by reference, so they must outlive the parse.
 */
#include "app/cli/number_option.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tolvane {

namespace {

std::string NumberOptionDecimalText(double value) { return fmt::format("{}", value); }

// Stores through `store` the number `text` reads as, or refuses it.
template <class Store>
CLI::Option* NumberOptionWhole(CLI::App& command, const std::string& name, int64_t lo, int64_t hi,
                               const std::string& help, Store store) {
  return command
      .add_option_function<std::string>(
          name,
          [name, lo, hi, store](const std::string& text) {
            const std::optional<int64_t> read = ReadWholeNumber(text, lo, hi);
            // Throwing before the store leaves the target as it was when the text is refused.
            if (!read) throw CLI::ValidationError(WholeNumberRefusal(name, lo, hi, text));
            store(*read);
          },
          help)
      ->type_name(fmt::format("{}..{}", lo, hi));
}

template <class Store>
CLI::Option* NumberOptionDecimal(CLI::App& command, const std::string& name, double lo, double hi,
                                 const std::string& help, Store store) {
  // Built once from the bounds and shown as the option's type in the help, so 0.5 and 2.5 read
  // "0.5..2.5".
  const std::string range = fmt::format("{}..{}", NumberOptionDecimalText(lo), NumberOptionDecimalText(hi));
  return command
      .add_option_function<std::string>(
          name,
          [name, lo, hi, store](const std::string& text) {
            const std::optional<double> read = ReadDecimalNumber(text, lo, hi);
            if (!read)
              throw CLI::ValidationError(fmt::format("{} must be a number from {} to {}, {}", name,
                                                     NumberOptionDecimalText(lo), NumberOptionDecimalText(hi), text));
            store(*read);
          },
          help)
      ->type_name(range);
}

}  // namespace

std::optional<int64_t> ReadWholeNumber(const std::string& text, int64_t lo, int64_t hi) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes no plus sign
  int64_t read = 0;
  const auto [at, ec] = std::from_chars(begin, end, read);
  // The number must fill the text: "12x" stops at the x and is refused, as are "" and a lone "+".
  // A value too large for int64_t comes back as an error code, so it is refused, not wrapped.
  if (ec != std::errc() || at != end || begin == end) return std::nullopt;
  if (read < lo || read > hi) return std::nullopt;
  return read;
}

std::optional<double> ReadDecimalNumber(const std::string& text, double lo, double hi) {
  // strtod alone would also take leading spaces, "nan", "inf" and hex such as "0x10"; the
  // character set keeps them out.
  if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos) return std::nullopt;
  char* at = nullptr;
  const double read = std::strtod(text.c_str(), &at);
  // "1e" passes the character set, but strtod stops after the 1, so the end check refuses it.
  // "1e999" overflows to infinity and fails isfinite.
  if (at != text.c_str() + text.size() || !std::isfinite(read)) return std::nullopt;
  if (read < lo || read > hi) return std::nullopt;
  return read;
}

std::string WholeNumberRefusal(const std::string& name, int64_t lo, int64_t hi, const std::string& text) {
  return fmt::format("{} must be a whole number from {} to {}, {}", name, lo, hi, text);
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int32_t& value, int32_t lo, int32_t hi,
                             const std::string& help) {
  // The bounds are int32_t, so a value that passed the range check fits the cast.
  return NumberOptionWhole(command, name, lo, hi, help, [&value](int64_t v) { value = static_cast<int32_t>(v); });
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, int64_t& value, int64_t lo, int64_t hi,
                             const std::string& help) {
  return NumberOptionWhole(command, name, lo, hi, help, [&value](int64_t v) { value = v; });
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::optional<int32_t>& value,
                             int32_t lo, int32_t hi, const std::string& help) {
  // The optional is assigned only on an accepted value, so the caller can tell an option left out
  // from one given.
  return NumberOptionWhole(command, name, lo, hi, help, [&value](int64_t v) { value = static_cast<int32_t>(v); });
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, double& value, double lo, double hi,
                             const std::string& help) {
  return NumberOptionDecimal(command, name, lo, hi, help, [&value](double v) { value = v; });
}

CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, float& value, float lo, float hi,
                             const std::string& help) {
  // The range is checked in double before the cast rounds to the nearest float; as both bounds are
  // floats, rounding cannot carry the value past them.
  return NumberOptionDecimal(command, name, lo, hi, help, [&value](double v) { value = static_cast<float>(v); });
}

}  // namespace tolvane
