#!/usr/bin/env bash
# tolvane play against `tolvane serve all` in another process, over TCP:
# the road reaches every server through the directory host's address.
#   play_server.sh TOLVANE WORK
set -euo pipefail
tolvane="$1"
work="$2"
mkdir -p "$work"
out="$work/serve_all.out"
: > "$out"
"$tolvane" serve all --seconds 300 --json > "$out" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null || true' EXIT
for _ in $(seq 1 1000); do
  grep -q '"port"' "$out" && break
  kill -0 "$server" 2> /dev/null || { echo "serve all ended before it listened" >&2; exit 1; }
  sleep 0.01
done
port="$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$out" | head -n 1)"
[ -n "$port" ] || { echo "serve all printed no port" >&2; exit 1; }
"$tolvane" play --server "127.0.0.1:$port" --json
