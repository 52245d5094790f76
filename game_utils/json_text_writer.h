#pragma once

// JsonTextWriter: writes compact JSON text (no blanks, no line breaks) at
// the end of a caller's string, and keeps the text well formed: a property
// name only inside an object and not right after another name, a value
// only where one is expected (after a name, inside an array, or once at
// the top), a container closed only by its own kind and never while a name
// waits for its value, and nothing after the top-level value is complete.
// A call that breaks a rule throws CommonLang::InvalidOperationException
// and writes nothing.
//
// Strings (names and values) are written with '"' and '\\' escaped, \b \f
// \n \r \t for those controls, 0x20-0x7E as they are, and every other
// UTF-16 unit as \uXXXX (upper-case hex; a character beyond U+FFFF is two
// units, a malformed UTF-8 sequence one U+FFFD).
//
// Not thread-safe. REQUIRES: the string outlives the writer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GameUtils {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& text) : mText(&text) {}

  // Forgets the structure written so far; the text itself is kept.
  void Reset();

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);

  void WriteInt(int32_t value);
  void WriteLong(int64_t value);
  void WriteBool(bool value);
  // The general form with 15 significant digits ("0.100000001490116",
  // "1E+20"), with ".0" added when it has neither '.' nor 'E' ("2.0",
  // also "NaN.0" and "Infinity.0").
  void WriteDouble(double value);
  void WriteString(std::string_view value);

  // Appends `value` as a quoted, escaped JSON string.
  static void AppendQuoted(std::string& out, std::string_view value);
  // Appends the text WriteDouble writes for `value`.
  static void AppendDouble(std::string& out, double value);

 private:
  struct Frame {
    bool isObject;
    bool awaitingValue;  // a property name has been written
    int32_t count;       // members or elements so far
  };

  // Checks that a value may come next and writes the separator before it.
  void BeginValue();
  // Counts a completed value in its container.
  void EndValue();
  void EndContainer(bool isObject);

  std::string* mText;
  std::vector<Frame> mFrames;
  bool mComplete = false;
};

}  // namespace GameUtils
