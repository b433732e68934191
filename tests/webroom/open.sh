#!/bin/sh
# open.sh URL PROFILE [CHROMIUM OPTIONS...]: the room in Debian's chromium as a
# plain X11 window (an app window: no tabs, no toolbar), on $DISPLAY, with a
# fresh profile in the folder PROFILE. What each flag is for:
#   --no-sandbox       as root chromium refuses to start without it
#   --test-type        no "unsupported command-line flag" bar over the page
#   --no-first-run ... --disable-sync   no first-run page, no network of its own
#   --force-device-scale-factor=1       page pixels are the screen's pixels
#   --disable-renderer-accessibility    the desktop's screen reader bus is for the strip
url=${1:?usage: open.sh URL PROFILE [CHROMIUM OPTIONS...]}
profile=${2:?usage: open.sh URL PROFILE [CHROMIUM OPTIONS...]}
shift 2
sandbox=
[ "$(id -u)" -ne 0 ] || sandbox=--no-sandbox
exec chromium $sandbox --test-type --no-first-run --no-default-browser-check --disable-background-networking \
    --disable-component-update --disable-sync --disable-default-apps --password-store=basic \
    --force-device-scale-factor=1 --disable-renderer-accessibility \
    --user-data-dir="$profile" --app="$url" "$@"
