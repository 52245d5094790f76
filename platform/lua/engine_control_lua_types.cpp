// The engine's UI controls and events as scripts reach them beside the
// core ones: the raw image, the slider and its change event, the
// horizontal layout group, the text generator, the text package's
// drop-down, and the event trigger with its entries and records.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/layout.h"
#include "platform/engine/render/dropdown.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/render/text_generator.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"

namespace Platform::Lua {

namespace {

// Builds on the graphic binder, so only the texture is added here. Its type is RenderTexture, not
// the Texture bound by the effect types. The setter takes the shared pointer by value and moves it
// on, so the image shares ownership with the script.
ClassBinder<Engine::RawImage> ControlRawImageBinder() {
  using Engine::RawImage;
  using Engine::RenderTexture;
  ClassBinder<RawImage> b("RawImage");
  b.Base(EngineGraphicBinder())
      .Property("texture", [](const RawImage& r) { return r.GetTexture(); },
                [](RawImage& r, std::shared_ptr<RenderTexture> texture) { r.SetTexture(std::move(texture)); });
  return b;
}

// Adds the slider's range, value and change event to what the selectable binder gives. Range and
// value go straight to the slider's own getters and setters; only normalizedValue is worked out
// here, and it is read-only.
ClassBinder<Engine::Slider> ControlSliderBinder() {
  using Engine::Slider;
  ClassBinder<Slider> b("Slider");
  b.Base(EngineSelectableBinder())
      .Property("value", &Slider::GetValue, &Slider::SetValue)
      .Property("minValue", &Slider::GetMinValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::GetMaxValue, &Slider::SetMaxValue)
      .Property("normalizedValue",
                [](const Slider& s) {
                  // The position within the range, as a fraction. With a minimum of 10, a maximum
                  // of 20 and a value of 15 the span is 10 and the result is 5 / 10 = 0.5.
                  const float span = s.GetMaxValue() - s.GetMinValue();
                  // A range of zero or negative width gives 0, which also keeps the division from
                  // running on a zero span.
                  return span > 0 ? (s.GetValue() - s.GetMinValue()) / span : 0.0f;
                })
      .Property("onValueChanged", [](Slider& s) { return EngineEventOf(s, s.OnValueChanged()); });
  return b;
}

// Each property is passed straight to the group's own getter and setter; this binder adds no check
// or conversion to the values a script sets.
ClassBinder<Engine::HorizontalLayoutGroup> ControlHorizontalLayoutBinder() {
  using Engine::HorizontalLayoutGroup;
  using H = HorizontalLayoutGroup;
  ClassBinder<H> b("HorizontalLayoutGroup");
  b.Base(EngineBehaviourBinder())
      .Property("spacing", &H::GetSpacing, &H::SetSpacing)
      .Property("childAlignment", &H::GetChildAlignment, &H::SetChildAlignment)
      .Property("childForceExpandWidth", &H::GetChildForceExpandWidth, &H::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &H::GetChildForceExpandHeight, &H::SetChildForceExpandHeight)
      .Property("childControlWidth", &H::GetChildControlWidth, &H::SetChildControlWidth)
      .Property("childControlHeight", &H::GetChildControlHeight, &H::SetChildControlHeight);
  return b;
}

// These settings are plain fields a script may fill by hand after constructing them, or obtain
// from a label through GetGenerationSettings, which is added to Text at registration. Either way
// they are then passed to the text generator's two measuring methods.
ClassBinder<Engine::TextGenerationSettings> ControlTextSettingsBinder() {
  using Engine::TextGenerationSettings;
  ClassBinder<TextGenerationSettings> b("TextGenerationSettings");
  b.Constructor<>()
      .Field("fontSize", &TextGenerationSettings::fontSize)
      .Field("lineSpacing", &TextGenerationSettings::lineSpacing)
      .Field("scaleFactor", &TextGenerationSettings::scaleFactor)
      .Field("wrapping", &TextGenerationSettings::wrapping)
      .Field("generationExtents", &TextGenerationSettings::generationExtents);
  return b;
}

// Measures text without needing a label: the script supplies the string and a settings object on
// each call. Both methods take the generator as const, and the settings are only read, so one
// settings object can serve several measurements.
ClassBinder<Engine::TextGenerator> ControlTextGeneratorBinder() {
  using Engine::TextGenerationSettings;
  using Engine::TextGenerator;
  ClassBinder<TextGenerator> b("TextGenerator");
  b.Constructor<>()
      .Method("GetPreferredWidth",
              [](const TextGenerator& g, const std::string& text, const TextGenerationSettings& settings) {
                return g.GetPreferredWidth(text, settings);
              },
              {"str", "settings"})
      .Method("GetPreferredHeight",
              [](const TextGenerator& g, const std::string& text, const TextGenerationSettings& settings) {
                return g.GetPreferredHeight(text, settings);
              },
              {"str", "settings"});
  return b;
}

// Options are made through two New overloads, told apart by whether a text is given, and are
// returned by value. The drop-down's options list holds the same type.
ClassBinder<Engine::DropdownOptionData> ControlOptionDataBinder() {
  using Engine::DropdownOptionData;
  ClassBinder<DropdownOptionData> b("OptionData");
  b.Static("New", [] { return DropdownOptionData{}; })
      .Static("New", [](std::string text) { return DropdownOptionData{std::move(text)}; }, {"text"})
      .Field("text", &DropdownOptionData::text);
  return b;
}

// Scripts can fill the list in two ways: assigning options replaces it with full option records,
// while AddOptions takes plain strings. The options getter returns its vector by value, so editing
// the result leaves the drop-down as it was until the list is assigned back. SetValueWithoutNotify
// is bound next to the value setter for scripts that must not set off onValueChanged.
ClassBinder<Engine::Dropdown> ControlDropdownBinder() {
  using Engine::Dropdown;
  using Engine::DropdownOptionData;
  ClassBinder<Dropdown> b("Dropdown");
  b.Base(EngineSelectableBinder())
      .Property("value", &Dropdown::GetValue, &Dropdown::SetValue)
      .Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify, {"input"})
      .Property("options", [](const Dropdown& d) { return d.GetOptions(); },
                [](Dropdown& d, std::vector<DropdownOptionData> options) { d.SetOptions(std::move(options)); })
      .Method("AddOptions", [](Dropdown& d, const std::vector<std::string>& texts) { d.AddOptions(texts); },
              {"options"})
      .Method("ClearOptions", &Dropdown::ClearOptions)
      .Method("RefreshShownValue", &Dropdown::RefreshShownValue)
      .Property("captionText", &Dropdown::GetCaptionText)
      .Property("onValueChanged", [](Dropdown& d) { return EngineEventOf(d, d.OnValueChanged()); });
  return b;
}

// The flag and the selected object are read-only to scripts; the flag is changed through Use. The
// same record type is what a trigger entry's callback passes to its listeners.
ClassBinder<Engine::BaseEventData> ControlBaseEventBinder() {
  using Engine::BaseEventData;
  ClassBinder<BaseEventData> b("BaseEventData");
  b.Property("used", [](const BaseEventData& e) { return e.used; })
      .Method("Use", &BaseEventData::Use)
      .Property("selectedObject", [](const BaseEventData& e) { return e.selectedObject; });
  return b;
}

// Holds no data: it only gives ClassBinder a distinct type to hang the event constants on.
struct ControlEventTriggerTypeNames {};

ClassBinder<ControlEventTriggerTypeNames> ControlEventTriggerTypeBinder() {
  using T = Engine::EventTriggerType;
  ClassBinder<ControlEventTriggerTypeNames> b("EventTriggerType");
  // Each name is paired with its enumerator, so the order of the rows does not affect the values
  // scripts see. A new event kind needs a row here and a look at the range check in the entry's
  // eventID setter.
  const std::pair<const char*, T> names[] = {
      {"PointerEnter", T::PointerEnter},
      {"PointerExit", T::PointerExit},
      {"PointerDown", T::PointerDown},
      {"PointerUp", T::PointerUp},
      {"PointerClick", T::PointerClick},
      {"Drag", T::Drag},
      {"Drop", T::Drop},
      {"Scroll", T::Scroll},
      {"UpdateSelected", T::UpdateSelected},
      {"Select", T::Select},
      {"Deselect", T::Deselect},
      {"Move", T::Move},
      {"InitializePotentialDrag", T::InitializePotentialDrag},
      {"BeginDrag", T::BeginDrag},
      {"EndDrag", T::EndDrag},
      {"Submit", T::Submit},
      {"Cancel", T::Cancel},
  };
  for (const auto& [name, value] : names) b.Constant(name, value);
  return b;
}

// An entry joins an event kind to a callback. Scripts construct one, set eventID, add listeners to
// callback and put the entry in a trigger's triggers list.
ClassBinder<Engine::EventTriggerEntry> ControlTriggerEntryBinder() {
  using Engine::EventTriggerEntry;
  using Engine::EventTriggerType;
  ClassBinder<EventTriggerEntry> b("Entry");
  b.Constructor<>()
      .Property(
          "eventID", [](const EventTriggerEntry& e) { return e.eventID; },
          [](EventTriggerEntry& e, int32_t id) {
            // The id arrives as a plain integer and is checked before the cast, so 16 is stored as
            // Cancel while -1 and 17 throw and leave the entry unchanged. The bound relies on
            // Cancel being the highest enumerator, and the numbers in the message are written out
            // separately.
            if (id < 0 || id > static_cast<int32_t>(EventTriggerType::Cancel))
              throw CommonLang::ArgumentOutOfRangeException("eventID", "An event kind is 0 to 16.");
            e.eventID = static_cast<EventTriggerType>(id);
          })
      .Property("callback", [](EventTriggerEntry& e) {
        // The event is a member of the entry, not an object of its own. This shared pointer points
        // at the member but shares ownership of the entry, so a script that keeps only the
        // callback still keeps the entry alive. It requires the entry itself to be owned by a
        // shared pointer.
        return std::shared_ptr<Engine::TriggerEvent>(e.shared_from_this(), &e.callback);
      });
  return b;
}

ClassBinder<Engine::EventTrigger> ControlEventTriggerBinder() {
  using Engine::EventTrigger;
  ClassBinder<EventTrigger> b("EventTrigger");
  b.Base(EngineBehaviourBinder()).Property("triggers", [](EventTrigger& t) {
    // Hands out the trigger's own list, not a copy, so entries a script adds or removes take
    // effect on the trigger. As with an entry's callback, the pointer shares ownership of the
    // owner, and the list cannot outlive its component. There is no setter, so the list is edited
    // in place.
    return std::shared_ptr<EventTrigger::EntryList>(t.shared_from_this(), &t.Triggers());
  });
  return b;
}

}  // namespace

// The second argument names the class a type belongs with and is empty for types that stand alone.
// OptionData goes with Dropdown and Entry with EventTrigger, so these strings must match the names
// given to the binders above.
void RegisterEngineControlLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: raw image", "", &ControlRawImageBinder);
  registry.AddBinder("engine: slider", "", &ControlSliderBinder);
  // The event binder is a template that takes arguments, so a lambda without parameters wraps it.
  // The float matches the slider's value, as the int32_t further down matches the drop-down's
  // selected index.
  registry.AddBinder("engine: slider event", "Slider", [] {
    return EngineUiEventBinder<Engine::SliderEvent, float>("SliderEvent", {"arg0"});
  });
  registry.AddBinder("engine: horizontal layout group", "", &ControlHorizontalLayoutBinder);
  registry.AddBinder("engine: text generator", "", &ControlTextGeneratorBinder);
  registry.AddBinder("engine: text generation settings", "", &ControlTextSettingsBinder);
  // Adds one method to Text instead of binding that type here.
  registry.AddExtension<Engine::Text>([](auto& text) {
    text.Extension(
        "GetGenerationSettings",
        [](const Engine::Text& label, const Engine::Vector2& extents) {
          // Combines the label with the extents the script passes; the result can go directly to
          // GetPreferredWidth or GetPreferredHeight.
          return Engine::TextGenerationSettings::Of(label, extents);
        },
        {"extents"});
  });
  registry.AddBinder("engine: text package dropdown", "", &ControlDropdownBinder);
  registry.AddBinder("engine: dropdown option", "Dropdown", &ControlOptionDataBinder);
  registry.AddBinder("engine: dropdown event", "Dropdown", [] {
    return EngineUiEventBinder<Engine::DropdownEvent, int32_t>("DropdownEvent", {"arg0"});
  });
  registry.AddBinder("engine: event trigger", "", &ControlEventTriggerBinder);
  registry.AddBinder("engine: event trigger entry", "EventTrigger", &ControlTriggerEntryBinder);
  // Listeners receive the event record as a shared pointer, so a script may hold on to it after
  // the callback returns.
  registry.AddBinder("engine: event trigger event", "EventTrigger", [] {
    return EngineUiEventBinder<Engine::TriggerEvent, const std::shared_ptr<Engine::BaseEventData>&>("TriggerEvent",
                                                                                                  {"eventData"});
  });
  registry.AddBinder("engine: event trigger type", "", &ControlEventTriggerTypeBinder);
  registry.AddBinder("engine: base event record", "", &ControlBaseEventBinder);
}

}  // namespace Platform::Lua
