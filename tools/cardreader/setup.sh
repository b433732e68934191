#!/bin/sh
# Installs what the reader's offline training needs (Debian 12 packages only).
# Training runs on demand; the build and CI never call this.
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=900 update
apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends \
    python3 python3-numpy python3-pil python3-opencv python3-torch python3-onnx \
    gnome-cards-data kdegames-card-data-kf5 librsvg2-bin xskat \
    libopenblas0-pthread
# npm fetches the free decks; a Node.js from elsewhere may already bring it.
command -v npm >/dev/null || apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends npm
