#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, at the configured prefix and at one given at install
# time, checks what went where and what the login session entry says, then uninstalls it and checks
# that nothing is left. The component keeps this install's manifest apart from a real install's.
set -euo pipefail
build=$1
source=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
manifest=$build/install_manifest_orvik.txt
for prefix in "$configured" /opt/orvik; do
    echo "prefix $prefix"
    DESTDIR=$dest cmake --install "$build" --component orvik --prefix "$prefix" >/dev/null

    program=$dest$prefix/bin/orvik
    entry=$dest$prefix/share/xsessions/orvik.desktop
    [ -x "$program" ] || fail "no program at $program"
    cmp -s "$program" "$build/shell/orvik" || fail "$program is not the built program"
    for line in '[Desktop Entry]' Type=Application Name=Orvik "Exec=$prefix/bin/orvik" "TryExec=$prefix/bin/orvik"; do
        grep -qxF "$line" "$entry" || fail "$entry lacks the line $line"
    done
    expected=$(printf '%s\n' "$prefix/bin/orvik" "$prefix/share/xsessions/orvik.desktop" | sort)
    [ "$(sort "$manifest")" = "$expected" ] || fail "the manifest lists $(cat "$manifest")"
    [ "$(find "$dest" ! -type d | sort)" = "$(printf '%s\n' "$program" "$entry" | sort)" ] ||
        fail "installed: $(find "$dest" ! -type d)"

    DESTDIR=$dest cmake -DMANIFEST="$manifest" -P "$source/tools/uninstall.cmake" >/dev/null
    left=$(find "$dest" ! -type d)
    [ -z "$left" ] || fail "left after uninstall: $left"
done
echo "installed and uninstalled cleanly"
