-- The display's title: both sides' combat power.
function OnShow()
  local text = tostring(Title) .. ": power " .. tostring(LeftPower) .. " against " .. tostring(RightPower)
  Trace("script", "title " .. text)
  local label = self.transform:Find("TitleText")
  if label ~= nil then label.gameObject:GetComponent("Text").text = text end
end
