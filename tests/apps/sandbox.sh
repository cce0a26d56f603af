# Sourced by the app scripts: a throw-away folder $tmp for the program's configuration,
# data and runtime files, removed on exit, and offscreen windows.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LEDGERWICK_CONFIG_DIR=$tmp/config XDG_CONFIG_HOME=$tmp/xdg-config XDG_DATA_HOME=$tmp/xdg-data
export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$LEDGERWICK_CONFIG_DIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
