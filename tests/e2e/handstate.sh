#!/usr/bin/env bash
# The hand survives a kill -9: three cards entered come back at the next start,
# with a note; a damaged state file is set aside and the start is clean.
source "$(dirname "$0")/lib.sh"

state_file="$HOME/.local/state/Orvane/hand.json"
first_run_quiet

start_program
win=$(wait_window "$caption")
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool type --delay 60 "2c 3c 4c"
until_named "Four of Clubs, cleared"
# The state is written about a second after the first change: the kill comes once it is there.
written() { grep -q '"4C"' "$state_file"; }
until_true "the state file to hold the three cards" written
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

start_program
win=$(wait_window "$caption")
until_named "The hand of the last session is back."
for card in Two Three Four; do
    until_named "$card of Clubs, cleared"
done
until_named "Five of Clubs"
echo "ok - the three cards entered before the kill are back, and said to be"
wmctrl -i -c "$win"
wait_exit "the close after the restore"
check "a normal close marks the state" "$(grep -c '"closedNormally": true' "$state_file")" 1

# After a normal close the next start is a fresh hand, and nothing is said.
start_program
win=$(wait_window "$caption")
until_named "Two of Clubs"
if atspi_names | grep -qx "The hand of the last session is back."; then
    fail "a note after a normal close"
fi
echo "ok - a normal close starts afresh"
wmctrl -i -c "$win"
wait_exit "the fresh start"

# A damaged file is set aside beside itself and the start is clean.
printf '{"format": "orvane-hand", "version": 1, "deck": 52, "cleared": ["2C", "2C"' >"$state_file"
damaged=$(cat "$state_file")
start_program
win=$(wait_window "$caption")
until_named "Two of Clubs"
check "the damaged file set aside" "$(cat "$state_file.damaged")" "$damaged"
check "the damaged file gone from its place" "$(test -e "$state_file" && echo there || echo gone)" gone
grep -q "cannot be read" "$desk/app.log" || fail "the damaged file is not logged"
echo "ok - the damaged state is logged"
wmctrl -i -c "$win"
wait_exit "the start after a damaged state"
passed
