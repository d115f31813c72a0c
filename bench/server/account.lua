-- GET users/account with the auth token of the benchmark account.
wrk.method = "GET"
wrk.headers["auth"] = os.getenv("PASO_AUTH")
