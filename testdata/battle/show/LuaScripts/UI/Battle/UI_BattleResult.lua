-- The result screen's script.
function OnShow()
  Trace("script", "result screen: skipped " .. tostring(IsSkipBattle) .. ", local " .. tostring(IsLocalBattle))
  local panel = self.transform:Find("Panel")
  if panel == nil then return end
  panel:Find("TitleText").gameObject:GetComponent("Text").text = "Battle over"
  panel:Find("InfoText").gameObject:GetComponent("Text").text = IsSkipBattle and "skipped" or "fought to the end"
end
