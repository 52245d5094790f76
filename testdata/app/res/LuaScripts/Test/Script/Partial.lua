-- Only two events; Update falls back to a global when one exists.
function Start() ScriptLog[#ScriptLog + 1] = "Start" end
function OnShow(a) ScriptLog[#ScriptLog + 1] = "OnShow " .. tostring(a) end
