#!/usr/bin/env bash
# The test table on the offscreen platform:
#   check.sh PROGRAM hands     published hands played whole: exit code, every card come to
#                              rest with its seat, the tricks gathered, the end said
#   check.sh PROGRAM fixtures  the pictures of tests/data/table made again, pixel for pixel
# Skips (77) where a card package is not installed.
set -euo pipefail
program=${1:?usage: $0 PROGRAM hands|fixtures}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d /tmp/orvane-table.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$work XDG_RUNTIME_DIR=$work
gnome=/usr/share/aisleriot/cards/anglo.svgz
kde=/usr/share/carddecks/svg-standard/standard.svgz
for deck in "$gnome" "$kde"; do
    [ -r "$deck" ] || { echo "SKIP: no $deck"; exit 77; }
done
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# play NAME DECK RESTS GATHERED FIRST_TRICK OPTIONS...: one hand at full speed.
play() {
    local name=$1 deck=$2 rests=$3 gathered=$4 first=$5 rc=0
    shift 5
    mkdir -p "$work/$name"
    "$program" --deck "$deck" --auto-ms 0 --slide-ms 10 --gather-ms 10 --exit-at-end --shots "$work/$name/shots" \
        "$@" </dev/null >"$work/$name/out" 2>"$work/$name/err" || rc=$?
    local out=$work/$name/out
    [ "$rc" = 0 ] || fail "$name: exit code $rc: $(cat "$work/$name/err")"
    grep -Eq '^ready [0-9]+ [0-9]+ [1-9][0-9]* [1-9][0-9]*$' <(head -n1 "$out") || fail "$name: first line $(head -n1 "$out")"
    [ "$(grep -c '^rest ' "$out")" = "$rests" ] || fail "$name: $(grep -c '^rest ' "$out") cards came to rest, not $rests"
    [ "$(grep -c '^gathered ' "$out")" = "$gathered" ] || fail "$name: $(grep -c '^gathered ' "$out") tricks gathered, not $gathered"
    [ "$(tail -n1 "$out")" = done ] || fail "$name: last line $(tail -n1 "$out")"
    local trick
    trick=$(grep '^rest ' "$out" | head -n4 | cut -d' ' -f2- | paste -sd, -)
    [ "$trick" = "$first" ] || fail "$name: first cards $trick, not $first"
    local shots
    shots=$(find "$work/$name/shots" -name '*.png' | wc -l)
    [ "$shots" = $((rests + gathered)) ] || fail "$name: $shots pictures, not $((rests + gathered))"
}

records=$root/tests/data/records
case ${2:-hands} in
hands)
    # Bridge at no trumps: West leads, and the ace of diamonds brings South in to lead.
    play bridge "$gnome" 52 13 "6D W,8D N,TD E,AD S" --record "$records/elwell-1906-hand11.pbn"
    # Ended by a claim in the sixth trick: 22 cards, the last trick not gathered.
    play claimed "$kde" 22 5 "KD S,4D W,3D N,JD E" --record "$records/bermuda-bowl-2015-board14.pbn"
    # Skat, a Grand: Forehand leads; Middlehand takes the first trick and leads the second.
    play skat "$kde" 30 10 "KD F,AD M,8D R,TD M" --record "$records/iss-684159.sgf"
    # Spades trumps: the first trick by codes, West leading.
    play spades "$gnome" 4 1 "5D W,JD N,AD E,3D S" --game spades --leader W --plays "5D JD AD 3D"
    # Paced by standard input: one card per "next"; the end of the input ends the table
    # once the cards asked for are played (the sixth is never asked for), the trick's
    # winner leading the next.
    rc=0
    printf 'next\nnext\nnext\nnext\nnext\n' | "$program" --deck "$kde" --slide-ms 10 --gather-ms 10 \
        --game hearts --leader W --plays "QS KS 10H 2S JC AC" >"$work/paced" 2>"$work/paced.err" || rc=$?
    [ "$rc" = 0 ] || fail "paced: exit code $rc: $(cat "$work/paced.err")"
    [ "$(tail -n +2 "$work/paced" | paste -sd, -)" = "rest QS W,rest KS N,rest TH E,rest 2S S,gathered 1,rest JC N" ] ||
        fail "paced: $(paste -sd, - <"$work/paced")"
    ;;
fixtures)
    "$root/tests/data/table/make.sh" "$program" "$work/made" 2>"$work/err" || fail "make.sh: $(cat "$work/err")"
    for set in "$root"/tests/data/table/*/; do
        set=$(basename "$set")
        cmp -s "$root/tests/data/table/$set/cards.txt" "$work/made/$set/cards.txt" || fail "$set: cards.txt differs"
        for png in "$root/tests/data/table/$set"/*.png; do
            made=$work/made/$set/$(basename "$png")
            diff=$(compare -metric AE -fuzz 2% "$png" "$made" null: 2>&1) || true
            [ "$diff" = 0 ] || fail "$set/$(basename "$png"): $diff pixels differ"
        done
    done
    ;;
*) echo "usage: $0 PROGRAM hands|fixtures" >&2; exit 2 ;;
esac
exit $failed
