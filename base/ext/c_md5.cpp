#include "base/ext/c_md5.h"

// The digest's own functions: the generic interface looks the algorithm up
// through the library's providers and its configuration on first use,
// which costs a short process more than all its digests.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <array>

#include "base/ext/c_utils.h"
#include "base/io/file_stream.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

[[noreturn]] void DigestFailed() {
  throw InvalidOperationException("MD5 digest failed.");
}

Str ToText(const unsigned char* digest) {
  return CUtils::ToHexString(std::span<const uint8_t>(digest, MD5_DIGEST_LENGTH));
}

}  // namespace

Str CMD5::CalculateMD5(Stream& stream) {
  MD5_CTX ctx;
  if (MD5_Init(&ctx) != 1) DigestFailed();
  std::array<uint8_t, 8192> buffer;
  for (int32_t n; (n = stream.Read(buffer)) > 0;)
    if (MD5_Update(&ctx, buffer.data(), static_cast<size_t>(n)) != 1) DigestFailed();
  unsigned char digest[MD5_DIGEST_LENGTH];
  if (MD5_Final(digest, &ctx) != 1) DigestFailed();
  return ToText(digest);
}

Str CMD5::CalculateMD5(std::span<const uint8_t> data) {
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5(data.data(), data.size(), digest);
  return ToText(digest);
}

Str CMD5::CalculateMD5(const Str& text, const Encoding& encoding) {
  return CalculateMD5(encoding.GetBytes(text)->Span());
}

Str CMD5::CalculateMD5(const Str& fullPath) {
  if (fullPath.IsNull()) throw ArgumentNullException("path");
  FileStream file(fullPath.str(), FileMode::Open,
                  FileAccess::Read);  // closed by its destructor on every path
  return CalculateMD5(file);
}

}  // namespace CommonLang
