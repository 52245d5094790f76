-- The mail window: the player's mails from the server, a row for the
-- first of them; a tap on the row reads it (its text and attachment
-- show), the collect button takes the attachment, the close button
-- closes.
local Mail = require("Play/Mail")

local open = nil  -- the mail shown

local function Part(name)
  return self.transform:Find(name)
end

local function SetText(part, text)
  part:Find("Label"):GetComponent("Text").text = text
end

local function ShowMail(mail)
  local body = Part("Body")
  body:Find("Text"):GetComponent("Text").text = mail.mailBody.content
  body.gameObject:SetActive(true)
  local reward = Part("Reward")
  local items = Mail.Reward(mail)
  reward:GetComponent("Text").text = Mail.HasItems(mail) and ("Attached: " .. items) or ("Collected: " .. items)
  reward.gameObject:SetActive(items ~= "")
  Part("CollectButton").gameObject:SetActive(Mail.HasItems(mail))
end

function Start()
  Part("MailItem"):GetComponent("Button").onClick:AddListener(function()
    if open ~= nil then Mail.Read(open, function() ShowMail(open) end) end
  end)
  Part("CollectButton"):GetComponent("Button").onClick:AddListener(function()
    if open ~= nil then Mail.Collect(open, function() ShowMail(open) end) end
  end)
  Part("CloseButton"):GetComponent("Button").onClick:AddListener(Mail.Close)
  Mail.List(function(mails)
    open = mails[1]
    local row = Part("MailItem")
    if open == nil then
      row.gameObject:SetActive(false)
      return
    end
    SetText(row, open.title)
    row.gameObject:SetActive(true)
    print(string.format("mail window: %d mail(s), \"%s\" on top", #mails, open.title))
  end)
end
