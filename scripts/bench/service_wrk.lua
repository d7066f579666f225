-- wrk's requests for scripts/service_bench.sh --players N: each one as a random loaded player
-- (all share one token). BENCH_KIND: rank, around, top or submit.
local players = tonumber(os.getenv("BENCH_PLAYERS"))
local kind = os.getenv("BENCH_KIND")
local board = "/v1/leaderboards/TS_HIGHSCORE/"
local made = 0

function setup(thread)
  made = made + 1
  thread:set("seed", made)
end

function init()
  math.randomseed(seed * 7919 + os.time())
end

local counter = 0
function request()
  local headers = {
    ["Authorization"] = string.format("Bearer P%016x:bench-token", math.random(1, players))
  }
  if kind == "rank" then return wrk.format("GET", board .. "rank", headers) end
  if kind == "around" then return wrk.format("GET", board .. "around?radius=5", headers) end
  if kind == "top" then return wrk.format("GET", board .. "top?limit=20", headers) end
  -- Above every loaded best, so nearly every submission raises one (a real upsert).
  counter = counter + 1
  headers["Content-Type"] = "application/json"
  return wrk.format("POST", board .. "scores", headers,
                    string.format('{"value":%d}', 1000000 + counter * 64 + seed))
end
