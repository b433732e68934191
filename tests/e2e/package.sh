#!/usr/bin/env bash
# The Debian package: built by CPack, installed, started from its desktop
# entry's command on the headless desktop, and removed again. Installing needs
# root; elsewhere the test is skipped.
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
source "$(dirname "$0")/lib.sh"
build=$(dirname "$program")

out="$desk/package"
(cd "$build" && cpack -G DEB -B "$out" >"$desk/cpack.log" 2>&1) || { cat "$desk/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/orvane-tallyboard_*.deb)
check "declares its run-time dependencies" "$(dpkg-deb -f "$deb" Depends | grep -c 'libqt6widgets6.*qt6-qpa-plugins\|qt6-qpa-plugins.*libqt6widgets6')" 1

apt-get install -y -qq "$deb" >"$desk/install.log" 2>&1 || { cat "$desk/install.log"; fail "install"; }
trap 'apt-get remove -y -qq orvane-tallyboard >/dev/null 2>&1; cleanup' EXIT
entry=/usr/share/applications/org.orvane.Tallyboard.desktop
check "desktop entry installed" "$(test -f "$entry" && echo yes)" yes
check "icon installed" "$(test -f /usr/share/icons/hicolor/scalable/apps/org.orvane.Tallyboard.svg && echo yes)" yes
desktop-file-validate "$entry" || fail "desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/org.orvane.Tallyboard.metainfo.xml >/dev/null ||
    fail "metainfo does not validate"

first_run_quiet
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=$(command -v "${exec_line%% *}")
check "the entry starts the installed program" "$program" /usr/bin/orvane-tallyboard
start_program
win=$(wait_window "$caption")
# Once the strip is drawn, the installed program loads its sound output module.
module=$(dpkg -L orvane-tallyboard | grep -m1 '/orvane-tallyboard-sound\.so$' || true)
check "the package holds the sound module" "$([ -f "$module" ] && echo yes)" yes
until_true "the installed sound module loaded" grep -qF "$module" "/proc/$app_pid/maps"
wmctrl -i -c "$win"
wait_exit
check "sounds come from the installed data folder" "$(ini_value Sounds SoundEffect4)" /usr/share/orvane-tallyboard/media/card.wav

apt-get remove -y -qq orvane-tallyboard >/dev/null 2>&1 || fail "remove"
trap cleanup EXIT
check "removed cleanly" "$(ls /usr/bin/orvane-tallyboard /usr/share/orvane-tallyboard /usr/lib/*/orvane-tallyboard 2>/dev/null | wc -l)" 0
passed
