#!/usr/bin/env bash
# Installs a small build into a temporary prefix, as `cmake --install` does, and checks the
# result: the shipped data, the packed programs and the pages arrive, nothing of the build's
# own program folder does (a saved article, a rebuilt catalog, a custom folder, notes), the
# programs are the built ones and linked into bin/, the desktop entry passes
# desktop-file-validate without a single hint, and every file installed is in the manifest,
# which the uninstall script removes again, keeping what the user made there.
#   install_test.sh BUILD_DIR ZELORA_BINARY SOURCE_DIR
set -euo pipefail
build=$1
binary=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

data="$work/dictionary+(1)"  # names with spaces and pattern characters
packed="$work/program folder+(1)"
mkdir -p "$data/数据文件" "$data/词表" "$data/平水韵/上平声/东韵" "$packed/数据文件" "$packed/自定义词典/我的" \
  "$packed/编写说明"
printf 'store' > "$data/数据文件/汉语词语.ddl"
printf '"zelora"\r\n' > "$data/数据文件/zelora"  # an article that shares the program's name
printf 'list' > "$data/词表/二字词汇"
printf 'stamp' > "$data/.inputs"
printf '东韵\r\n' > "$data/平水韵/上平声/.folder-order"
printf 'part' > "$data/数据文件/.zelora-part-1-汉语词语.ddl"
printf 'installer' > "$packed/qov.exe"
printf 'unpacker' > "$packed/Qov.dll"
printf '"my own"\r\n' > "$packed/数据文件/我的笔记"  # the user's, in the build's program folder
printf 'rebuilt' > "$packed/数据文件/汉语词语.ddl"
printf 'list' > "$packed/编写说明/二字词汇"

prefix="$work/prefix"
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DZELORA_INSTALL_DATA="$data" \
  -DZELORA_INSTALL_PACKED="$packed" -P "$build/cmake_install.cmake" > "$work/install.log" ||
  { cat "$work/install.log"; fail "install"; }

installed="$prefix/share/zelora"
for file in 数据文件/汉语词语.ddl 数据文件/zelora; do
  cmp -s "$data/$file" "$installed/$file" || fail "$file not installed as the data hold it"
done
for file in qov.exe Qov.dll; do
  cmp -s "$packed/$file" "$installed/$file" || fail "$file not installed"
done
for page in "$source"/data/pages/*.html; do
  cmp -s "$page" "$installed/$(basename "$page")" || fail "$(basename "$page") not installed"
done
[ -d "$installed/平水韵/上平声/东韵" ] || fail "topic folders missing"
cmp -s "$data/平水韵/上平声/.folder-order" "$installed/平水韵/上平声/.folder-order" ||
  fail "the order file of a topic folder not installed"
for left_out in 数据文件/我的笔记 自定义词典/我的 词表 .inputs 编写说明/二字词汇 \
                数据文件/.zelora-part-1-汉语词语.ddl; do
  [ ! -e "$installed/$left_out" ] || fail "$left_out was installed"
done
for folder in 编写说明 自定义词典; do
  [ -d "$installed/$folder" ] && [ -z "$(ls -A "$installed/$folder")" ] || fail "$folder not empty"
done
cmp -s "$binary" "$installed/zelora" || fail "the window program is not the built one"
[ -x "$installed/zelora-lookup" ] || fail "no zelora-lookup"
for program in zelora zelora-lookup; do
  [ "$(readlink "$prefix/bin/$program")" = "$installed/$program" ] || fail "bin/$program"
done
[ -f "$prefix/share/icons/hicolor/32x32/apps/zelora.png" ] || fail "no icon"

entry="$prefix/share/applications/zelora.desktop"
grep -qx "Exec=$installed/zelora" "$entry" || fail "the desktop entry does not start $installed/zelora"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The manifest lists every file installed; uninstalling keeps what the user made.
manifest="$build/install_manifest.txt"
while IFS= read -r -d '' file; do
  grep -qxF "$file" "$manifest" || fail "${file#$prefix/} is not in the manifest"
done < <(find "$prefix" \( -type f -o -type l \) -print0)
printf '"saved after installing"\r\n' > "$installed/数据文件/新文章"
(cd "$build" && cmake -P "$source/window/uninstall.cmake") > "$work/uninstall.log"
left=$(cd "$prefix" && find . \( -type f -o -type l \) | sort)
[ "$left" = "./share/zelora/数据文件/新文章" ] || fail "after uninstalling: $left"
echo "installed cleanly into $prefix, and uninstalled"
