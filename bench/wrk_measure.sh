# Shared by the server benchmark scripts (sourced): one wrk run.
#   measure URL [wrk options...]  prints "requests/s p99_ms errors"
# WRK names wrk; CONNS (default 64) and SECONDS (default 10) shape the run.
measure() {
  local url="$1" out rps p99 errors
  shift
  out="$("$WRK" -t 2 -c "${CONNS:-64}" -d "${SECONDS_PER_RUN:-10}s" --timeout 5s --latency "$@" "$url")"
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  # wrk prints units (us, ms, s); p99 in milliseconds.
  p99="$(awk -v v="$p99" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n += 0; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }')"
  errors="$(awk '/Non-2xx|Socket errors/ {sub(/^ */, ""); gsub(/ /, "_"); printf "%s;", $0}' <<<"$out")"
  echo "$rps $p99 ${errors:-none}"
}
