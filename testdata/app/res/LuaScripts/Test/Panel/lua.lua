-- Reached as "Test.Panel.lua": the extension's dot separates a folder too.
PanelMarker = "panel"
