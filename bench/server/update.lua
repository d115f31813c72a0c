-- PATCH users/update with a profile of realistic size (about 1 KiB); every one is a durable write.
dofile(os.getenv("PASO_BENCH_DIR") .. "/accounts.lua")

local f = assert(io.open(os.getenv("PASO_PROFILE"), "r"))
local body = f:read("*a")
f:close()

function request()
  return wrk.format("PATCH", nil, {["auth"] = token(), ["Content-Type"] = "application/json"}, body)
end
