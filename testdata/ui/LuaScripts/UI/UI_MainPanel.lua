-- The main panel's script: notes the events of its form in the global
-- FormLog when there is one.
function OnClose()
  if FormLog ~= nil then FormLog[#FormLog + 1] = "UI_MainPanel OnClose" end
end
