-- PATCH users/update with a profile of realistic size (about 1 KiB).
wrk.method = "PATCH"
wrk.headers["auth"] = os.getenv("PASO_AUTH")
wrk.headers["Content-Type"] = "application/json"
local f = assert(io.open(os.getenv("PASO_PROFILE"), "r"))
wrk.body = f:read("*a")
f:close()
