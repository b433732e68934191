# Sourced by the benchmark scripts: a private headless desktop for the run.
#   source bench/desktop.sh BUILD_DIR [N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [N]}" && pwd)
runs=${2:-15}
desk=$(mktemp -d /tmp/orvane-bench.XXXXXX)
trap '"$root/scripts/desktop.sh" stop "$desk"; rm -rf "$desk"' EXIT
eval "$("$root/scripts/desktop.sh" start "$desk")"
caption="Orvane Tallyboard v$(cat "$build/version")" # the window title, and the settings file's name
settings="$XDG_CONFIG_HOME/Orvane/$caption.ini"
mkdir -p "$(dirname "$settings")"
