# Installs Debian packages that are not installed yet (through sudo when not root).
# Sourced by scripts/test, scripts/run and scripts/package.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and testing needs.
BUILD_PACKAGES=(cmake make g++ pkg-config libicu-dev libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev libarchive-dev nlohmann-json3-dev clang libclang-rt-14-dev
  desktop-file-utils)
# What the test of typing through an input method needs: fcitx5 with its pinyin engine and
# its Qt 6 module, a virtual display, a session bus and a way to press keys; and a CJK font,
# which the window's tests check its controls resolve to.
TEST_PACKAGES=(fcitx5 fcitx5-pinyin fcitx5-frontend-qt6 xvfb xdotool dbus-daemon dbus-bin
  fonts-wqy-zenhei)
# What a user's desktop needs to type Chinese into the window: the Qt 6 module of fcitx5
# (Qt brings the one of ibus).
DESKTOP_PACKAGES=(fcitx5-frontend-qt6 fonts-wqy-zenhei)
# What building the dictionary data needs beyond that: the corpus word counts, OpenCC's
# character table and its dump tool, the Unihan database and bzip2 to unpack it, and a
# vocabulary with counts, more evidence of the poems' words (scripts/fetch-sources). node and npm, for the npm data packages, come from Debian only
# where the machine has none (scripts/run).
DATA_PACKAGES=(python3-jieba libopencc-data opencc unicode-data bzip2 rime-essay)
# What building and checking the Debian package needs (scripts/package): dpkg-deb and
# dpkg-shlibdeps, strip, the icons drawn from their SVG, the checks of the desktop entry, the
# metainfo and the manual pages, and the copyright file's writer. lintian runs where it is
# installed.
PACKAGE_PACKAGES=(dpkg-dev binutils file librsvg2-bin desktop-file-utils appstream man-db
  python3 util-linux)
