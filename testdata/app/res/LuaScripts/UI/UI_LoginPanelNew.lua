-- The login panel: it says when each moment comes; showing it stands for
-- entering the game.
local updates = 0

function Awake() print("login panel: Awake") end
function OnEnable() print("login panel: OnEnable") end
function Start() print("login panel: Start") end

function OnShow()
  Game.App.GameApp.InGame = true
  print("login panel: OnShow")
end

function Update()
  updates = updates + 1
  if updates == 1 then print("login panel: Update") end
end

function OnClose() print("login panel: OnClose") end
