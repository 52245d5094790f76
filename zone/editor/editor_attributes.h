#pragma once

// Editor annotations: what a plain number or text of the zone data refers
// to (a template id, a resource file, a scene object, a variable), which
// texts are localised, and which unit notices drive a trigger event. The
// engine reads two of them itself: LocalizationTextAttribute (the
// localisation table) and UnitTriggerEventTypeAttribute (unit triggers).

#include <cstdint>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/binding/type_meta.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::Attribute;
using CommonLang::Str;
using CommonLang::TypeMeta;

// An s32 holding the id of a template of that class.
class TemplateIDAttribute : public Attribute {
  CL_REFLECT(TemplateIDAttribute)
  explicit TemplateIDAttribute(const TypeMeta* templateType) : mTemplateType(templateType) {}
  const TypeMeta* TemplateType() const { return mTemplateType; }

 private:
  const TypeMeta* mTemplateType;
};

// A list of template ids of that class.
class TemplatesIDAttribute : public Attribute {
  CL_REFLECT(TemplatesIDAttribute)
  explicit TemplatesIDAttribute(const TypeMeta* templateType) : mTemplateType(templateType) {}
  const TypeMeta* TemplateType() const { return mTemplateType; }

 private:
  const TypeMeta* mTemplateType;
};

// The level that goes with a unit template id.
class TemplateLevelAttribute : public Attribute {
  CL_REFLECT(TemplateLevelAttribute)
};

// A text naming a resource file.
class ResourceIDAttribute : public Attribute {
  CL_REFLECT(ResourceIDAttribute)
};

// A text naming a scene object of that class.
class SceneObjectIDAttribute : public Attribute {
  CL_REFLECT(SceneObjectIDAttribute)
  explicit SceneObjectIDAttribute(const TypeMeta* objectType) : mObjectType(objectType) {}
  const TypeMeta* ObjectType() const { return mObjectType; }

 private:
  const TypeMeta* mObjectType;
};

// A text naming a scene event.
class SceneEventIDAttribute : public Attribute {
  CL_REFLECT(SceneEventIDAttribute)
};

// A text naming a scene (environment) variable whose value is a VarType.
class SceneVarIDAttribute : public Attribute {
  CL_REFLECT(SceneVarIDAttribute)
  explicit SceneVarIDAttribute(const TypeMeta* varType) : VarType(varType) {}
  const TypeMeta* VarType;
};

// The same for an event's local variables.
class LocalVarIDAttribute : public Attribute {
  CL_REFLECT(LocalVarIDAttribute)
  explicit LocalVarIDAttribute(const TypeMeta* varType) : VarType(varType) {}
  const TypeMeta* VarType;
};

// A text naming a script.
class SceneScriptIDAttribute : public Attribute {
  CL_REFLECT(SceneScriptIDAttribute)
};

// A text naming a unit event.
class UnitEventIDAttribute : public Attribute {
  CL_REFLECT(UnitEventIDAttribute)
};

// A text naming a member of a class (the configuration when ObjectType is
// none) whose value is a FieldType.
class ObjectMemberNameAttribute : public Attribute {
  CL_REFLECT(ObjectMemberNameAttribute)
  explicit ObjectMemberNameAttribute(const TypeMeta* fieldType) : ObjectType(nullptr), FieldType(fieldType) {}
  ObjectMemberNameAttribute(const TypeMeta* objType, const TypeMeta* fieldType)
      : ObjectType(objType), FieldType(fieldType) {}
  const TypeMeta* ObjectType;
  const TypeMeta* FieldType;
};

// A text that is translated by the localisation table.
class LocalizationTextAttribute : public Attribute {
  CL_REFLECT(LocalizationTextAttribute)
};

// A text naming a quest.
class QuestIDAttribute : public Attribute {
  CL_REFLECT(QuestIDAttribute)
};

// An s32 holding a colour as 0xAARRGGBB.
class ColorValueAttribute : public Attribute {
  CL_REFLECT(ColorValueAttribute)
  // Each component clamped to 0..255.
  static int32_t FromARGB(int32_t a, int32_t r, int32_t g, int32_t b);
  // Each component times 255, clamped to 0..255, truncated.
  static int32_t FromARGB(float a, float r, float g, float b);

  static const int32_t COLOR_GREEN;
  static const int32_t COLOR_LIGHT_GREEN;
  static const int32_t COLOR_DARK_GRAY;
  static const int32_t COLOR_RED;
  static const int32_t COLOR_LIGHT_BLUE;
};

// On a unit trigger event class: the names of the unit notices that drive
// it (the unit's handler lists, e.g. "DamageHandler").
class UnitTriggerEventTypeAttribute : public Attribute {
  CL_REFLECT(UnitTriggerEventTypeAttribute)
  explicit UnitTriggerEventTypeAttribute(std::vector<Str> delegateTypes) : mDelegateTypes(std::move(delegateTypes)) {}
  const std::vector<Str>& DelegateTypes() const { return mDelegateTypes; }

 private:
  std::vector<Str> mDelegateTypes;
};

// The editor's text for a notice that event triggers can listen to.
class EventTriggerDescAttribute : public Attribute {
  CL_REFLECT(EventTriggerDescAttribute)
  explicit EventTriggerDescAttribute(Str desc) : Description(std::move(desc)) {}
  Str Description;
};

}  // namespace CommonAI::Zone::ZoneEditor
