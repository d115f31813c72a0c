-- GET users/account, each request as the next benchmark account.
dofile(os.getenv("PASO_BENCH_DIR") .. "/accounts.lua")

function request()
  return wrk.format("GET", nil, {["auth"] = token()})
end
