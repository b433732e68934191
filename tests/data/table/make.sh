#!/usr/bin/env bash
# Makes the trick-area pictures of this folder with the test table:
#   tests/data/table/make.sh build/tests/table/orvane-test-table tests/data/table
# Each set: one deck at one card width, a whole trick (West leads the queen of
# spades, North takes it with the king, East plays a heart, South a spade) and
# North's lead of the next; an image after each card comes to rest and one
# after the trick is gathered. SET/cards.txt pairs each image with its event.
set -euo pipefail
program=${1:?usage: $0 PROGRAM OUTDIR}
out=${2:?usage: $0 PROGRAM OUTDIR}

sets=(
    "anglo-60 /usr/share/aisleriot/cards/anglo.svgz 60"
    "anglo-90 /usr/share/aisleriot/cards/anglo.svgz 90"
    "standard-60 /usr/share/carddecks/svg-standard/standard.svgz 60"
    "standard-90 /usr/share/carddecks/svg-standard/standard.svgz 90"
)
for set in "${sets[@]}"; do
    read -r name deck width <<<"$set"
    rm -rf "${out:?}/$name"
    mkdir -p "$out/$name"
    QT_QPA_PLATFORM=offscreen "$program" --deck "$deck" --card-width "$width" --game hearts --leader W \
        --plays "QS KS 10H 2S JC" --auto-ms 0 --slide-ms 0 --gather-ms 0 --exit-at-end --shots "$out/$name" \
        </dev/null >"$out/$name/events"
    # Each picture beside the event it shows.
    grep -E '^(rest|gathered) ' "$out/$name/events" | awk '{ printf "%03d.png %s\n", NR, $0 }' >"$out/$name/cards.txt"
    rm "$out/$name/events"
done
