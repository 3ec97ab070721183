#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, at the configured prefix and at one given at install
# time, checks what went where, that the program names no module of the build tree, and what the
# login session entry says, then uninstalls it and checks that nothing is left. The component keeps
# this install's manifest apart from a real install's.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
manifest=$build/install_manifest_orvik.txt
for prefix in "$configured" /opt/orvik; do
    echo "prefix $prefix"
    DESTDIR=$dest cmake --install "$build" --component orvik --prefix "$prefix" >/dev/null

    files=("$prefix/bin/orvik" "$prefix/libexec/orvik/orvik-session" "$prefix/share/xsessions/orvik.desktop"
        "$prefix/$libdir/orvik/liborvik_media.so" "$prefix/libexec/orvik/orvik-panel-watcher")
    program=$dest${files[0]}
    session=$dest${files[1]}
    entry=$dest${files[2]}
    cmp -s "$program" "$build/shell/orvik" || fail "$program is not the built program"
    cmp -s "$session" "$source/shell/session/orvik-session" || fail "$session is not the session script"
    [ -x "$program" ] && [ -x "$session" ] || fail "not executable"
    [ -x "$(dirname "$session")/../../bin/orvik" ] || fail "the session script does not find the program"
    cmp -s "$dest${files[3]}" "$build/$libdir/orvik/liborvik_media.so" || fail "${files[3]} is not the built media module"
    cmp -s "$dest${files[4]}" "$build/libexec/orvik/orvik-panel-watcher" || fail "${files[4]} is not the built panel watcher"
    # It loads the module installed beside it, never the build tree's.
    grep -qaF "$build/$libdir/" "$program" && fail "$program names the build tree's modules"
    for line in '[Desktop Entry]' Type=Application Name=Orvik "Exec=${files[1]}" "TryExec=${files[0]}"; do
        grep -qxF "$line" "$entry" || fail "$entry lacks the line $line"
    done
    [ "$(sort "$manifest")" = "$(printf '%s\n' "${files[@]}" | sort)" ] || fail "the manifest lists $(cat "$manifest")"
    [ "$(find "$dest" ! -type d | sort)" = "$(printf '%s\n' "${files[@]/#/$dest}" | sort)" ] ||
        fail "installed: $(find "$dest" ! -type d)"

    DESTDIR=$dest cmake -DMANIFEST="$manifest" -P "$source/tools/uninstall.cmake" >/dev/null
    left=$(find "$dest" ! -type d)
    [ -z "$left" ] || fail "left after uninstall: $left"
done
echo "installed and uninstalled cleanly"
