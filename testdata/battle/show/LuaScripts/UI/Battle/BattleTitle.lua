-- The display's title: both sides' combat power.
function OnShow()
  Trace("script", "title " .. tostring(Title) .. ": power " .. tostring(LeftPower) .. " against " .. tostring(RightPower))
end
