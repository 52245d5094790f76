#pragma once

// Helpers shared by the scene data records' binary forms. Not for callers
// outside zone/editor.
//
// A "record list" is an s32 count (-1 for none) followed by each entry as a
// tagged record (s32 type id, 0 for none, then its fields).

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/list.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::detail {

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

}  // namespace CommonAI::Zone::ZoneEditor::detail
