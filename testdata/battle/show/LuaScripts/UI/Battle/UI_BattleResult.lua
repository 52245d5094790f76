-- The result screen's script.
function OnShow()
  Trace("result screen: skipped " .. tostring(IsSkipBattle) .. ", local " .. tostring(IsLocalBattle))
end
