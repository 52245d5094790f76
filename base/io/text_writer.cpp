/*
 * Gathers text as valid UTF-8 in memory and passes it to the stream on a flush, at 4096 bytes, or
 * on every write under auto flush.
 */
#include "base/io/text_writer.h"

#include "base/lang/utf.h"

namespace CommonLang {

void TextWriter::WriteLine(std::string_view text) {
  // Held across both writes so that the line and its end stay together; Write locks again, which
  // needs the recursive mutex.
  std::lock_guard<std::recursive_mutex> g(mLock);
  Write(text);
  Write("\n");
}

StreamWriter::~StreamWriter() {
  try {
    Flush();
  } catch (...) {
    // A writer going away must not throw; what was pending is lost with it.
  }
}

void StreamWriter::Write(std::string_view text) {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (IsValidUtf8(text)) {
    mPending.append(text);
  } else {
    mPending += SanitizeUtf8(text);
  }
  if (mAutoFlush || mPending.size() >= 4096) Flush();
}

void StreamWriter::Flush() {
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (!mPending.empty() && mStream) {
    mStream->Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(mPending.data()), mPending.size()));
    // Reached only once the stream's Write has returned, so the text stays pending if it throws.
    mPending.clear();
  }
  if (mStream) mStream->Flush();
}

void StreamWriter::SetAutoFlush(bool on) {
  mAutoFlush = on;
  if (on) Flush();
}

}  // namespace CommonLang
