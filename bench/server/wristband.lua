-- POST wristband: one small upload per request; every one is a durable write.
wrk.method = "POST"
wrk.headers["auth"] = os.getenv("PASO_AUTH")
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"steps":1,"distance":0.5,"calories":0.25,"sleepData":{"sleepDuration":7,"deepSleep":2,"lightSleep":5,"interruptions":1,"sleepRating":4}}'
