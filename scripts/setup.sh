#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Safe to run
# again: it installs only what is missing.
set -euo pipefail

packages=(
    # build and package
    cmake ninja-build g++ pkg-config dpkg-dev
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libxcb1-dev libgl-dev
    # the artwork generator (tools/cardart), which also writes the icon as SVG
    qt6-svg-dev
    # the table watcher: X capture (composite, damage, shm) and the face matcher
    libxcb-composite0-dev libxcb-damage0-dev libxcb-shm0-dev libxcb-xfixes0-dev libopencv-imgproc-dev
    # the card reader: a small trained network run by OpenCV's dnn
    libopencv-dnn-dev
    # third-party card decks the watcher's test table shows (SVG)
    gnome-cards-data kdegames-card-data-kf5
    # a real browser for the watcher's web card room (tests/webroom)
    chromium
    # a real card program the watcher follows in the end-to-end tests (tests/e2e/xskat.sh)
    xskat
    # its driver's eyes and hands (tests/e2e/xskat.py): the window's pixels and the mouse
    python3-xlib
    # run
    qt6-qpa-plugins fonts-dejavu-core qt6-translations-l10n
    # the headless desktop of the end-to-end tests
    xvfb openbox trayer xdotool wmctrl x11-utils x11-xserver-utils imagemagick xterm procps
    pulseaudio pulseaudio-utils sox
    # its accessibility bus, and the reader of the program over it (tests/e2e/atspi.py)
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0
    # the desktop entry's and the metadata's validators
    desktop-file-utils appstream
    # sanitizer builds and fuzzing (scripts/sanitize.sh, scripts/fuzz.sh): clang with
    # libFuzzer's runtime, and llvm-symbolizer for readable reports
    clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
