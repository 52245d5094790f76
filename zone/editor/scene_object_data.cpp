/*
 * Registers the fields shared by placed objects and streams them ahead of whatever a subclass
 * adds. A change to the order or type of a value here shifts the data of every subclass that calls
 * these methods, so both sides must change together.
 */
#include "zone/editor/scene_object_data.h"

#include "base/binding/desc_attributes.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone::ZoneEditor {

CL_ABSTRACT_TYPE(SceneObjectData, "CommonAI.Zone.ZoneEditor.SceneObjectData",
                 CommonLang::IExternalizable) {
  t.Attr<CommonLang::TableClassAttribute>("Name");
  CL_FIELDS(t, Name, Alias, X, Y, SavePath, Color, Attributes, Enable, Script, Tag);
  t.Member("Color").Attr<ColorValueAttribute>();
  t.Member("Script").Attr<SceneScriptIDAttribute>();
  // Radius is virtual, so the property yields the subclass's value even though it is registered on
  // the base.
  t.Property("Radius", &SceneObjectData::Radius);
}

SceneObjectData::SceneObjectData() : Color(ColorValueAttribute::COLOR_GREEN) {}

Str SceneObjectData::ToString() const {
  // Callers get empty text rather than a null string for an unnamed object.
  return Name.IsNull() ? Str("") : Name;
}

void SceneObjectData::WriteExternal(IOutputStream& output) {
  output.PutUTF(Name);
  output.PutUTF(Alias);
  output.PutF32(X);
  output.PutF32(Y);
  output.PutUTF(SavePath);
  output.PutS32(Color);
  output.PutUTFArray(Attributes);
  output.PutBool(Enable);
  output.PutUTF(Script);
  output.PutUTF(Tag);
}

void SceneObjectData::ReadExternal(IInputStream& input) {
  Name = input.GetUTF();
  Alias = input.GetUTF();
  X = input.GetF32();
  Y = input.GetF32();
  SavePath = input.GetUTF();
  Color = input.GetS32();
  Attributes = input.GetUTFArray();
  Enable = input.GetBool();
  Script = input.GetUTF();
  Tag = input.GetUTF();
}

}  // namespace CommonAI::Zone::ZoneEditor
