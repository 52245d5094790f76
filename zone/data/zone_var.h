#pragma once

// ZoneVar: one environment variable of a scene: its key, its value (any
// value the XML binding can write: a number, a text, a boolean, a record)
// and whether clients see it.

#include "base/binding/desc_attributes.h"
#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/binding/type_desc_attribute.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone {

using CommonLang::Dyn;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;

class ZoneVar : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(ZoneVar)
  Str Key;
  Dyn Value;
  bool SyncToClient = false;

  // Returns the editor description of the value's type, or null.
  Ref<CommonLang::DescAttribute> ValueDesc() const;
  // Returns the descriptor of the event-script value family the value
  // belongs to, or null.
  Ref<CommonLang::TypeDescAttribute> BaseDesc() const;

  // "环境变量[key] as " + the family's description, or "环境变量[key]"
  // when the value belongs to no family.
  Str ToString() const override;

  // bool SyncToClient, UTF Key, then the value as an XML block.
  void WriteExternal(IOutputStream& output) override;
  // An absent or empty block gives no value; a number, text or boolean
  // comes back as the value written.
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
