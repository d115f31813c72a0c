-- A day's traffic of many players: mostly profile reads, an activity upload now and then, a profile
-- copy less often. Each upload adds one step, so the database's step total can be checked against
-- the uploads acknowledged. The counts are kept per thread and summed in done().
local tokens = {}
for line in io.lines(os.getenv("PASO_TOKENS")) do
  tokens[#tokens + 1] = line
end
local f = assert(io.open(os.getenv("PASO_PROFILE"), "r"))
local profile = f:read("*a")
f:close()
local upload = '{"steps":1,"distance":0.5,"calories":0.25}'
-- Of every 20 requests: 16 reads, 3 uploads, 1 profile copy (PATCH is left out with PASO_NO_PATCH,
-- since its reply looks like an upload's and would be counted as one).
local with_patch = os.getenv("PASO_NO_PATCH") == nil

local threads = {}
function setup(thread)
  table.insert(threads, thread)
end

local n = 0
local acked = 0
local failed = 0
function init(args)
  n = math.random(0, 19)
end

function request()
  n = n + 1
  local token = tokens[n % #tokens + 1]
  local slot = n % 20
  if slot < 3 then
    return wrk.format("POST", "/v1/wristband", {["auth"] = token, ["Content-Type"] = "application/json"}, upload)
  elseif slot == 3 and with_patch then
    return wrk.format("PATCH", "/v1/users/update", {["auth"] = token, ["Content-Type"] = "application/json"},
                      profile)
  end
  return wrk.format("GET", "/v1/users/account", {["auth"] = token})
end

function response(status, headers, body)
  -- An upload's reply is the bare OK document; a profile read returns the profile.
  if status == 200 and body:sub(1, 11) == '{"code":200' then
    acked = acked + 1
  elseif status ~= 200 then
    failed = failed + 1
  end
  wrk.thread:set("acked", acked)
  wrk.thread:set("failed", failed)
end

function done(summary, latency, requests)
  local a, e = 0, 0
  for _, t in ipairs(threads) do
    a = a + (t:get("acked") or 0)
    e = e + (t:get("failed") or 0)
  end
  io.write(string.format("acked_uploads %d\nfailed %d\n", a, e))
end
