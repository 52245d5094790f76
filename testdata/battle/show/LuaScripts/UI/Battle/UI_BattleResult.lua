-- The result screen's script.
function OnShow()
  Trace("script", "result screen: skipped " .. tostring(IsSkipBattle) .. ", local " .. tostring(IsLocalBattle))
end
