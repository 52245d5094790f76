/*
 * Runs zlib between the caller's buffers and an inner stream, in one direction fixed at
 * construction. Write, Flush and Close feed Deflate, which passes compressed chunks to the inner
 * stream; Read pulls compressed bytes through FillInput and inflates them straight into the
 * caller's buffer. The codec and its chunk buffer live in State, and a null State marks the stream
 * as closed. Close must be called to finish compressed output.
 */
#include "base/io/gzip_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace CommonLang {
namespace {
constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr size_t kChunk = 16384;
// zlib counts bytes in a uInt, which can be narrower than size_t, so Write splits larger input
// into passes of this size.
constexpr size_t kMaxPass = std::numeric_limits<uInt>::max();
}  // namespace

// Held through a pointer because zlib's internal state points back to its z_stream, which
// therefore must not change address.
struct GZipStream::State {
  z_stream z{};
  std::array<uint8_t, kChunk> buffer{};  // output when compressing, input when decompressing
  bool memberEnded = false;              // the last member read is complete
  bool anyInput = false;                 // a byte of input has been seen
  bool inputEnded = false;               // the inner stream returned 0
};

GZipStream::GZipStream(Stream& inner, CompressionMode mode)
    : mInner(inner), mMode(mode), mState(std::make_unique<State>()) {
  const int rc = mode == CompressionMode::Compress
                     ? deflateInit2(&mState->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits,
                                    8, Z_DEFAULT_STRATEGY)
                     : inflateInit2(&mState->z, kGzipWindowBits);
  if (rc != Z_OK) throw InvalidOperationException("Cannot start the gzip codec.");
}

GZipStream::~GZipStream() {
  // After Close the codec has already been released, and ending it again would be an error.
  if (mState == nullptr) return;
  if (mMode == CompressionMode::Compress) {
    deflateEnd(&mState->z);
  } else {
    inflateEnd(&mState->z);
  }
}

void GZipStream::CheckOpen() const {
  if (mState == nullptr) throw InvalidOperationException("Cannot access a closed Stream.");
}

int64_t GZipStream::Length() const {
  throw NotSupportedException("This operation is not supported.");
}
int64_t GZipStream::Position() const {
  throw NotSupportedException("This operation is not supported.");
}
void GZipStream::SetPosition(int64_t) {
  throw NotSupportedException("This operation is not supported.");
}
void GZipStream::SetLength(int64_t) {
  throw NotSupportedException("This operation is not supported.");
}

// Runs the codec until it has taken the input and has no output waiting. Each round offers an
// empty chunk and writes out what was produced.
void GZipStream::Deflate(int flush) {
  z_stream& z = mState->z;
  for (;;) {
    z.next_out = mState->buffer.data();
    z.avail_out = static_cast<uInt>(kChunk);
    const int rc = deflate(&z, flush);
    if (rc == Z_STREAM_ERROR) throw InvalidOperationException("The gzip compressor failed.");
    const size_t produced = kChunk - z.avail_out;
    if (produced > 0) mInner.Write(std::span<const uint8_t>(mState->buffer.data(), produced));
    // When finishing, only Z_STREAM_END proves that the trailer is out. Otherwise a completely
    // filled chunk may mean that more output is waiting, so the loop goes round again.
    if (flush == Z_FINISH ? rc == Z_STREAM_END : (z.avail_out != 0 && z.avail_in == 0)) return;
  }
}

void GZipStream::Write(std::span<const uint8_t> buffer) {
  CheckOpen();
  if (mMode != CompressionMode::Compress)
    throw NotSupportedException("Stream does not support writing.");
  while (!buffer.empty()) {
    const size_t pass = std::min(buffer.size(), kMaxPass);
    // zlib's field is not const, but deflate only reads the input.
    mState->z.next_in = const_cast<Bytef*>(buffer.data());
    mState->z.avail_in = static_cast<uInt>(pass);
    Deflate(Z_NO_FLUSH);
    buffer = buffer.subspan(pass);
  }
}

void GZipStream::Flush() {
  CheckOpen();
  if (mMode != CompressionMode::Compress) return;
  // No new input comes with a flush; next_in may still point into a buffer from an earlier Write,
  // which must not be read again.
  mState->z.avail_in = 0;
  Deflate(Z_SYNC_FLUSH);
  mInner.Flush();
}

void GZipStream::Close() {
  if (mState == nullptr) return;
  // The codec is released however finishing ends.
  struct Release {
    GZipStream* self;
    ~Release() {
      if (self->mMode == CompressionMode::Compress) {
        deflateEnd(&self->mState->z);
      } else {
        inflateEnd(&self->mState->z);
      }
      self->mState.reset();
    }
  } release{this};
  if (mMode == CompressionMode::Compress) {
    mState->z.avail_in = 0;
    Deflate(Z_FINISH);
  }
}

// Refills only when zlib has used up the previous chunk, since a refill overwrites the buffer.
// Once the inner stream has reported its end, it is not asked again.
bool GZipStream::FillInput() {
  State& s = *mState;
  if (s.z.avail_in > 0) return true;
  if (s.inputEnded) return false;
  const int32_t n = mInner.Read(s.buffer);
  if (n <= 0) {
    s.inputEnded = true;
    return false;
  }
  s.anyInput = true;
  s.z.next_in = s.buffer.data();
  s.z.avail_in = static_cast<uInt>(n);
  return true;
}

int32_t GZipStream::Read(std::span<uint8_t> buffer) {
  CheckOpen();
  if (mMode != CompressionMode::Decompress)
    throw NotSupportedException("Stream does not support reading.");
  State& s = *mState;
  const size_t want = std::min<size_t>(buffer.size(), std::numeric_limits<int32_t>::max());
  if (want == 0) return 0;
  s.z.next_out = buffer.data();
  s.z.avail_out = static_cast<uInt>(want);
  // Repeats until at least one byte is produced, because 0 would tell the caller that the data has
  // ended. A header or an empty member can consume input without giving output.
  while (s.z.avail_out == want) {
    // Only before the first byte or between members may the input end cleanly. Anywhere else, the
    // FillInput below treats the end as an error.
    if (s.memberEnded || !s.anyInput) {
      if (!FillInput()) {
        if (s.memberEnded || !s.anyInput) return 0;  // end after a whole member, or no input at all
      }
      if (s.memberEnded) {  // another member follows
        if (inflateReset(&s.z) != Z_OK) throw InvalidDataException();
        s.memberEnded = false;
      }
    }
    if (!FillInput()) throw InvalidDataException("Unexpected end of gzip data.");
    const int rc = inflate(&s.z, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) {
      s.memberEnded = true;
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      throw InvalidDataException();
    }
  }
  return static_cast<int32_t>(want - s.z.avail_out);
}

}  // namespace CommonLang
