-- The home's edit panel: the dragged building stays where it was put, or
-- goes back; either way the panel closes and the edit mode with it (the
-- home hands the panel CloseCallback when it opens it).
local Home = require("Play/Home")
local UIManager = Game.UI.UIManager

local wired = false

local function Close()
  UIManager.Instance:CloseForm("UI_HomeEdit")
  if CloseCallback ~= nil then CloseCallback() end
  print("edit panel: closed")
end

function OnShow()
  if wired then return end
  wired = true
  local confirm = self.transform:Find("ConfirmButton"):GetComponent("Button")
  confirm.onClick:AddListener(function()
    Home.ConfirmEdit()
    Close()
  end)
  local cancel = self.transform:Find("CancelButton"):GetComponent("Button")
  cancel.onClick:AddListener(function()
    Home.CancelEdit()
    Close()
  end)
  print("edit panel: up")
end
