#!/usr/bin/env bash
# Installs a small program folder into a temporary prefix, as `cmake --install` does, and
# checks the result: the notes folder arrives empty (no word lists, no lock), everything else
# arrives as it was, the programs are the built ones, and the desktop entry passes
# desktop-file-validate without a single hint.
#   install_test.sh BUILD_DIR ZELORA_BINARY
set -euo pipefail
build=$1
binary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

from="$work/program folder+(1)"  # a name with spaces and pattern characters
mkdir -p "$from/数据文件" "$from/编写说明" "$from/平水韵/上平声/东韵" "$from/自定义词典"
printf 'store' > "$from/数据文件/汉语词语.ddl"
printf '"zelora"\r\n' > "$from/数据文件/zelora"  # an article that shares the program's name
printf 'list' > "$from/编写说明/二字词汇"
: > "$from/编写说明/.zelora-lock"
printf 'old program' > "$from/zelora"
printf 'installer' > "$from/qov.exe"

prefix="$work/prefix"
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DZELORA_INSTALL_FROM="$from" \
  -P "$build/cmake_install.cmake" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }

installed="$prefix/share/zelora"
[ -d "$installed/编写说明" ] || fail "no notes folder"
[ -z "$(ls -A "$installed/编写说明")" ] || fail "the notes folder holds: $(ls -A "$installed/编写说明")"
for file in 数据文件/汉语词语.ddl 数据文件/zelora qov.exe; do
  cmp -s "$from/$file" "$installed/$file" || fail "$file not installed as it was"
done
[ -d "$installed/平水韵/上平声/东韵" ] && [ -d "$installed/自定义词典" ] || fail "topic folders missing"
cmp -s "$binary" "$installed/zelora" || fail "the window program is not the built one"
[ -f "$prefix/share/icons/hicolor/32x32/apps/zelora.png" ] || fail "no icon"

entry="$prefix/share/applications/zelora.desktop"
grep -qx "Exec=$installed/zelora" "$entry" || fail "the desktop entry does not start $installed/zelora"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
echo "installed cleanly into $prefix"
