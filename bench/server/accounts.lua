-- Shared by the endpoint scripts: the auth tokens of the benchmark accounts, one per line in the file
-- PASO_TOKENS. Each request takes the next token, so the load spreads over many players as in real use
-- instead of queueing on one account's rows.
local tokens = {}
for line in io.lines(os.getenv("PASO_TOKENS")) do
  tokens[#tokens + 1] = line
end
local next_token = 0

function token()
  next_token = next_token % #tokens + 1
  return tokens[next_token]
end
