#pragma once

// The description of a stored kind that is an instance of a class
// template (the generic shapes filled from rows): made once per instance.
//
//   template <class Row>
//   class FieldKind : public Row::Family {
//     CL_REFLECT(FieldKind)
//     ...
//   };
//   template <class Row>
//   const CommonLang::TypeMeta& FieldKind<Row>::StaticType() {
//     return KindType<FieldKind<Row>, typename Row::Family>(Row::kFullName,
//     [](CommonLang::TypeBuilder<FieldKind<Row>>& t) {
//       t.template Attr<CommonLang::DescAttribute>(Row::kDesc, Row::kCategory);
//       t.Field("FieldName", &FieldKind::FieldName);
//     });
//   }

#include "base/binding/type_builder.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

template <class K, class... Supers>
const CommonLang::TypeMeta& KindType(const char* fullName,
                                     void (*describe)(CommonLang::TypeBuilder<K>&)) {
  static void (*const s_describe)(CommonLang::TypeBuilder<K>&) = describe;
  static const CommonLang::TypeMeta& meta = CommonLang::detail::MakeClassType<K, Supers...>(
      fullName, CommonLang::TypeKind::Class, false, [](CommonLang::TypeMeta& m) {
        CommonLang::TypeBuilder<K> t(m);
        s_describe(t);
      });
  return meta;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
