#!/usr/bin/env bash
# The global keys reach the strip while another program's window has the focus,
# and the focus stays there: Ctrl+Alt+N starts a new hand, Ctrl+Alt+Z takes the
# last change back, Ctrl+Alt+T hides and shows the strip, Ctrl+Alt+K reads the
# next card code (Shift on its last key marks) without its keys reaching the game.
# With Keep the focus in the game, a click on a card changes it and leaves the
# focus in the game. A key another program holds is logged, and that program runs
# on without it.
source "$(dirname "$0")/lib.sh"

active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }

first_run_quiet "[Sounds]
SoundOnOff=0
"
start_program
win=$(wait_window "$caption")
until_named "Queen of Spades"

# The game: an xterm whose typed lines land in a file.
game_pid=
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; cleanup' EXIT
xterm -title "The Game" -geometry 60x20+400+200 -e sh -c "cat > '$desk/game.txt'" &
game_pid=$!
game=$(wait_window "The Game")
xdotool windowactivate "$game"
eventually "the game is active" "$game" active_window
game_keeps_the_focus() { check "$1: the game keeps the focus" "$(active_window)" "$game"; }

"$program" --play QS --mark KH || fail "the cards were not handed over"
until_named "Queen of Spades, cleared"
until_named "King of Hearts, marked"
xdotool key ctrl+alt+n
until_named "Queen of Spades"
until_named "King of Hearts"
game_keeps_the_focus "Ctrl+Alt+N"
# With Num Lock and Caps Lock on, the keys are the same keys.
xdotool key Num_Lock Caps_Lock
"$program" --play QS || fail "the card was not handed over"
until_named "Queen of Spades, cleared"
xdotool key ctrl+alt+n
until_named "Queen of Spades"
xdotool key Num_Lock Caps_Lock
xdotool key ctrl+alt+z
until_named "Queen of Spades, cleared"
game_keeps_the_focus "Ctrl+Alt+Z"

# The next code read from the keyboard, its keys going nowhere else; Escape
# drops a half-read code and ends the reading, and is not the game's either.
xdotool key ctrl+alt+k q shift+s
until_named "Queen of Spades, marked"
xdotool key ctrl+alt+k 1 0 h
until_named "Ten of Hearts, cleared"
xdotool key ctrl+alt+k 1 Escape
# Once the strip has taken a later key, it has let the keyboard go.
xdotool key ctrl+alt+z
until_named "Ten of Hearts"
xdotool type "in the game"
xdotool key Return
eventually "only the game's own keys reached it" "in the game" cat "$desk/game.txt"
game_keeps_the_focus "Ctrl+Alt+K"

xdotool key ctrl+alt+t
eventually "Ctrl+Alt+T hides the strip" no is_viewable "$win"
xdotool key ctrl+alt+t
eventually "Ctrl+Alt+T shows it again" yes is_viewable "$win"
game_keeps_the_focus "Ctrl+Alt+T"

# A second program holds the keys already: a strip of another runtime folder
# (another lock) says so and runs on; the first keeps them.
other_runtime=$desk/other-runtime
mkdir -m 700 "$other_runtime"
XDG_RUNTIME_DIR=$other_runtime "$program" >"$desk/other.log" 2>&1 &
other_pid=$!
until_true "the other strip to log the held key" grep -q "Ctrl+Alt+N is held by another program" "$desk/other.log"
check "the other strip runs on" "$(kill -0 "$other_pid" && echo yes)" yes
kill -TERM "$other_pid"
other_rc=0
wait "$other_pid" || other_rc=$?
check "the other strip ends cleanly" "$other_rc" 0
xdotool key ctrl+alt+n
until_named "Queen of Spades"

# Keep the focus in the game: a click on a card changes it, the focus stays.
kill -TERM "$app_pid"
wait_exit "the strip, ended for the next start"
first_run_quiet "[Sounds]
SoundOnOff=0
[Extras]
KeepFocus=1
"
start_program
win=$(wait_window "$caption")
xdotool windowactivate "$game"
eventually "the game is active again" "$game" active_window
until_named "Two of Spades"
atspi_click "Two of Spades"
until_named "Two of Spades, cleared"
game_keeps_the_focus "a click on the strip with Keep the focus in the game"
wmctrl -i -c "$win"
wait_exit
passed
