#!/usr/bin/env bash
# One strip per user and display. A later start hands its command line to the
# strip that runs and ends with 0: --play QS clears the queen of spades there,
# with no second strip; without a command the strip is shown and raised. A code
# that names no card, or an unknown option, says so on standard error, ends with
# 2 and changes nothing, with or without a strip running. A strip killed with -9
# leaves its name behind: the next start takes it over.
source "$(dirname "$0")/lib.sh"

strips() { { xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null || true; } | wc -l; }
active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
names_left() { find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'orvane-tallyboard-*' | wc -l; }
# later ARGS...: a later start; its exit code, standard error in $desk/later.err.
later() {
    local rc=0
    "$program" "$@" >"$desk/later.out" 2>"$desk/later.err" || rc=$?
    echo "$rc"
}

first_run_quiet "[Sounds]
SoundOnOff=0
"
# No strip running: a bad line starts none and leaves nothing behind.
check "a bad code with no strip running ends with 2" "$(later --play XX)" 2
check "it says which code" "$(head -n1 "$desk/later.err")" \
    "orvane-tallyboard: 'XX' is no card code: a rank (A, 2 to 10, J, Q, K) then a suit (S, H, D, C), or BJ, SJ for the jokers."
check "no strip started" "$(strips)" 0
check "no name taken" "$(names_left)" 0
check "--help ends with 0" "$(later --help)" 0
check "--help names --play" "$(grep -c -- '--play <CODE>' "$desk/later.out")" 1
check "--version ends with 0" "$(later --version)" 0
check "--version says the version" "$(cat "$desk/later.out")" "Orvane Tallyboard $(cat "$(dirname "$program")/version")"

start_program
win=$(wait_window "$caption")
until_named "Queen of Spades"

check "a later start with --play QS ends with 0" "$(later --play QS)" 0
until_named "Queen of Spades, cleared"
check "one strip" "$(strips)" 1

# Nothing changes on a bad line: the good command after it finds the queen as she was.
check "an unknown option ends with 2" "$(later --shuffle)" 2
check "it says which option" "$(head -n1 "$desk/later.err")" "orvane-tallyboard: Unknown option 'shuffle'."
check "a bad code among good commands ends with 2" "$(later --play QS --mark 11S)" 2
check "it says which code" "$(grep -c "'11S' is no card code" "$desk/later.err")" 1
check "then --mark KH ends with 0" "$(later --mark KH)" 0
until_named "King of Hearts, marked"
until_named "Queen of Spades, cleared"

# --toggle hides the strip; a start without a command shows and raises it.
check "--toggle ends with 0" "$(later --toggle)" 0
eventually "the strip hidden" no is_viewable "$win"
check "a start without a command ends with 0" "$(later)" 0
eventually "the strip shown again" yes is_viewable "$win"
eventually "and active" "$win" active_window
check "still one strip" "$(strips)" 1
check "the program still runs" "$(kill -0 "$app_pid" && echo yes)" yes

# Killed with -9: its lock and its socket stay. The next start takes them over
# and carries its command out on the new strip, which has the killed one's hand.
hand_written() { grep -q '"QS"' "$HOME/.local/state/Orvane/hand.json"; }
until_true "the hand written" hand_written
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
check "the killed strip left its name" "$(names_left)" 2
"$program" --play AS >"$desk/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$caption")
until_named "Ace of Spades, cleared"
until_named "Queen of Spades, cleared"
check "a later start reaches the new strip" "$(later --play QS)" 0
until_named "Queen of Spades"
check "one strip again" "$(strips)" 1
wmctrl -i -c "$win"
wait_exit "the new strip"
check "no name left after the close" "$(names_left)" 0

set_sounds() { sed -i "s/^SoundOnOff=.*/SoundOnOff=$1/" "$settings_file"; }
set_sounds 1
start_program
win=$(wait_window "$caption")
closing=$app_pid
wmctrl -i -c "$win"
exit_sound() { pactl list short sink-inputs | grep -q .; }
until_true "the exit sound of the closing strip" exit_sound
"$program" >"$desk/later.log" 2>&1 &
app_pid=$!
gone() { ! kill -0 "$closing" 2>/dev/null; }
until_true "the closing strip to end" gone
rc=0
wait "$closing" || rc=$?
check "the closing strip ends cleanly" "$rc" 0
win=$(wait_window "$caption")
check "the later start shows the next strip" "$(strips)" 1
wmctrl -i -c "$win"
wait_exit "the next strip"
passed
