-- The login scene's renderer behind the progress and login panels.
function OnShow() print("login renderer: OnShow") end
