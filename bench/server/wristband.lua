-- POST wristband: one small upload per request; every one is a durable write.
dofile(os.getenv("PASO_BENCH_DIR") .. "/accounts.lua")

local body = '{"steps":1,"distance":0.5,"calories":0.25,"sleepData":{"sleepDuration":7,"deepSleep":2,' ..
             '"lightSleep":5,"interruptions":1,"sleepRating":4}}'

function request()
  return wrk.format("POST", nil, {["auth"] = token(), ["Content-Type"] = "application/json"}, body)
end
