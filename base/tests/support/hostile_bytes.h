#pragma once

// Helpers of the hostile-data tests: the bytes of a record kind nested
// deeper than any reader follows, and a record cut at every length.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/binding/message_factory_generator.h"
#include "base/io/i_input_stream.h"
#include "base/io/stream.h"

namespace CommonLang::testing {

// The bytes of one level of nesting of a record kind, found from the kind
// written with no child (`alone`) and with one childless child (`twice` =
// P + alone + S, S the end of `alone`): P, the bytes of a level up to its
// child. Empty when they do not fit.
std::vector<uint8_t> NestingPrefix(const std::vector<uint8_t>& alone, const std::vector<uint8_t>& twice);

// `prefix` repeated `times` times.
std::vector<uint8_t> Repeat(const std::vector<uint8_t>& prefix, int times);

// Runs `read` over `bytes` cut to each shorter length (0 included) in a
// seekable memory stream. Each must throw EndOfStreamException "EOF of
// stream"; returns a description of the first cut that does not, or
// empty. `read` is also run over the whole bytes and must not throw.
std::string FirstCutNotAtEof(const std::vector<uint8_t>& bytes, IExternalizableFactory* factory,
                             const std::function<void(IInputStream&)>& read);

// Every record kind `codec` knows, as a new one writes it, and every case
// of the golden files `goldenFiles` that is one whole tagged record, each
// cut at every length: each cut must end in "EOF of stream" (a test
// failure names the first that does not). Returns how many kinds and
// cases were cut.
struct EveryCutCount {
  int kinds = 0;
  int cases = 0;
};
EveryCutCount CutEveryRecordKindAndCase(MessageFactoryGenerator& codec,
                                        std::initializer_list<const char*> goldenFiles);

}  // namespace CommonLang::testing
