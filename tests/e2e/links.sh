#!/usr/bin/env bash
# End to end from a shell: zelmorctl gets the same answers from the embedded register, from vkkt
# over TCP and over its pseudo-terminal; state written through one link is read through another.
set -euo pipefail
BIN=${1:?bin folder}
WORK=$(mktemp -d)
trap 'kill $VKKT_PID 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data

calls="call Beep GetShortECRStatus GetDeviceMetrics set ModelParamNumber=73 call ReadModelParamValue
       get ECRModeDescription UDescription UModel ModelParamValue"
"$BIN/zelmorctl" $calls > "$WORK/embedded.txt"

"$BIN/vkkt" --data "$WORK/server" --tcp-port 0 --pty --no-announce > "$WORK/vkkt.out" < /dev/null &
VKKT_PID=$!
for _ in $(seq 50); do grep -q '^vkkt: PTY' "$WORK/vkkt.out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^vkkt: TCP 127.0.0.1:\([0-9]*\)$/\1/p' "$WORK/vkkt.out")
com=$(sed -n 's/^vkkt: PTY .* COM\([0-9]*\)$/\1/p' "$WORK/vkkt.out")
[ -n "$port" ] && [ -n "$com" ] || { echo "vkkt did not start"; cat "$WORK/vkkt.out"; exit 1; }

"$BIN/zelmorctl" set ConnectionType=6 IPAddress=127.0.0.1 TCPPort="$port" $calls > "$WORK/tcp.txt"
"$BIN/zelmorctl" set ConnectionType=0 ComNumber="$com" BaudRate=6 $calls > "$WORK/pty.txt"
diff -u "$WORK/embedded.txt" "$WORK/tcp.txt"
diff -u "$WORK/embedded.txt" "$WORK/pty.txt"
grep -q '^Beep: 0, ' "$WORK/embedded.txt"

# An unknown command answers 55 and zelmorctl says so in its exit status.
if "$BIN/zelmorctl" set ConnectionType=6 TCPPort="$port" TransferBytes=01 call ExchangeBytes > "$WORK/raw.txt"; then
  echo "ExchangeBytes of an unknown command succeeded"; exit 1
fi
grep -q '^ExchangeBytes: 55, ' "$WORK/raw.txt"

# Written over the pseudo-terminal, read over TCP.
"$BIN/zelmorctl" set ComNumber="$com" TableNumber=18 RowNumber=1 FieldNumber=9 "ValueOfFieldString=г. Псков" call WriteTable > /dev/null
out=$("$BIN/zelmorctl" set ConnectionType=6 TCPPort="$port" TableNumber=18 RowNumber=1 FieldNumber=9 call ReadTable get ValueOfFieldString)
[ "$(echo "$out" | tail -1)" = "ValueOfFieldString=г. Псков" ] || { echo "$out"; exit 1; }
