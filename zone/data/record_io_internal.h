#pragma once

// Helpers shared by the binary forms and clones of the templates, their
// records and the scene data records. Not for callers outside zone/.
//
// A "record list" is an s32 count (-1 for none) followed by each entry as a
// tagged record (s32 type id, 0 for none, then its fields). Enumerations
// travel as one byte; a byte that names no member reads as that number.

#include <cstdint>
#include <string>
#include <type_traits>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::detail {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;

template <class T>
void PutRecordList(IOutputStream& output, const Ref<List<Ref<T>>>& list) {
  output.PutList(list, [&output](const Ref<T>& e) { output.PutExt(e); });
}

// Each entry read as a T; a none entry stays in the list as none.
template <class T>
Ref<List<Ref<T>>> GetRecordList(IInputStream& input) {
  return input.GetList<Ref<T>>([&input] { return input.GetExt<T>(); });
}

// Each entry read by its own type id; none entries are left out.
template <class T>
Ref<List<Ref<T>>> GetAnyRecordList(IInputStream& input) {
  return input.GetListAny<T>();
}

template <class E>
requires std::is_enum_v<E> &&(sizeof(E) == 1) void PutByteEnum(IOutputStream& output, E value) {
  output.PutU8(static_cast<uint8_t>(value));
}

template <class E>
requires std::is_enum_v<E> &&(sizeof(E) == 1) E GetByteEnum(IInputStream& input) {
  return static_cast<E>(input.GetU8());
}

// A property block written or read in place, without a type id: its own
// fields only. The factory always supplies one; a block that data set to
// none is refused rather than skipped, since its bytes cannot be left out.
template <class P>
void PutInPlace(IOutputStream& output, const Ref<P>& block, const char* name) {
  if (block == nullptr) throw CommonLang::InvalidOperationException(std::string(name) + " is none");
  block->WriteExternal(output);
}

template <class P>
void GetInPlace(IInputStream& input, const Ref<P>& block, const char* name) {
  if (block == nullptr) throw CommonLang::InvalidOperationException(std::string(name) + " is none");
  block->ReadExternal(input);
}

// None for none; otherwise a new list holding clone(entry) for each entry,
// a none entry staying none.
template <class T, class F>
Ref<List<Ref<T>>> CloneEach(const Ref<List<Ref<T>>>& list, F&& clone) {
  if (list == nullptr) return nullptr;
  auto out = CommonLang::New<List<Ref<T>>>(list->Count());
  for (const Ref<T>& e : *list) out->Add(e != nullptr ? clone(*e) : nullptr);
  return out;
}

}  // namespace CommonAI::Zone::detail
