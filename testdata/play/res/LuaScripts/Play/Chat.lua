-- Chat: the player logs into chat once in the game (chat rides on the game
-- connection), and the main screen's chat button opens the chat window on
-- the world channel; the window's own input and send button send, and
-- what the server delivers joins the open channel.
local Road = require("Play/Road")
local UIManager = Game.UI.UIManager

local Chat = {}

-- The message rows as the chat screens lay them out: a system line, or a
-- text bubble under the sender's name.
local kTypeSystem = 4
local kRowWidth = 1000
Game.IM.Panel_ChatMessage.HandlerGetChatMsgItemSizeDelta = function(message, panel)
  if message ~= nil and message.messageType == kTypeSystem then return CVector2.New(kRowWidth, 100) end
  return CVector2.New(kRowWidth, 150)
end
Game.IM.Item_ChatMsg.HandlerViewMessage = function(message, item)
  if message == nil or item == nil then return end
  if message.messageType == kTypeSystem then
    item:RefreshSystemMsg(message, kRowWidth, 100)
  else
    item:RefreshTextMsg(message, 755, 93)
  end
end

-- Logs the entered player into chat with the profile of the entry.
function Chat.Login()
  local client = Game.IM.GameIMChat.Instance
  if client == nil then
    print("chat: no chat client")
    return
  end
  client:LoginIMServer(function() print("chat: logged in") end)
end

function Chat.Open()
  UIManager.Instance:ShowForm("UI_Chat", false, function(form)
    local window = form:GetComponent("UI_Chat")
    window:ShowView(function() print("chat: window closed") end)
    print("chat: window open")
  end)
end

Road.Way("chat", Chat.Open)

return Chat
