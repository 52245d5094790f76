-- The display's title: both sides' combat power.
function OnShow()
  Trace("title " .. tostring(Title) .. ": power " .. tostring(LeftPower) .. " against " .. tostring(RightPower))
end
