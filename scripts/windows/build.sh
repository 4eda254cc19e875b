#!/usr/bin/env bash
# The Windows chain, run by `./package windows`: Debian's sources of
# PortAudio, libsndfile, libsamplerate, KissFFT, zlib, libxlsxwriter and
# qtbase cross-built with mingw-w64 into a cache folder outside the
# repository, then the program, its deployment folder, the NSIS installer
# and the ZIP, and last the smoke test under wine64 (scripts/windows/smoke.sh).
#
# The cache is ORVANTI_WINDOWS_CACHE, by default
# ${XDG_CACHE_HOME:-$HOME/.cache}/orvanti-windows. Every stage there writes
# a marker when it is complete and is skipped when the marker exists, so a
# second run rebuilds only the program. Delete a marker (stamps/<stage>) to
# redo that stage. Heavy steps run under `nice -n 19`; the parallelism is
# ORVANTI_WINDOWS_JOBS, by default the number of cores.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="${ORVANTI_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanti-windows}"
jobs="${ORVANTI_WINDOWS_JOBS:-$(nproc)}"
prefix="$cache/prefix"
stamps="$cache/stamps"
toolchain="$root/scripts/windows/toolchain-mingw64.cmake"
nice=(nice -n 19)
mkdir -p "$cache/src" "$cache/build" "$prefix" "$stamps"

say() { printf '[windows %s] %s\n' "$(date -u +%H:%M:%S)" "$*" >&2; }

# Runs stage $1 (a function name) unless its marker exists; times it.
stage() {
  local name=$1
  if [ -e "$stamps/$name" ]; then
    say "$name: already built ($(cat "$stamps/$name"))"
    return 0
  fi
  local start=$SECONDS
  say "$name: starting"
  "$name"
  local took=$((SECONDS - start))
  echo "built $(date -u +%FT%TZ) in ${took}s" > "$stamps/$name"
  say "$name: done in ${took}s"
}

# The tools from Debian: the cross compilers, wine64, NSIS, what unpacks and
# builds the sources, and what the smoke test uses besides the Linux tests'
# rig (Python for the check of the take). Checked on every run; installs
# only what is missing.
tools() {
  source "$root/scripts/deps.sh"
  orvanti_install_missing g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-tools wine64 nsis zip \
    dpkg-dev ninja-build fonts-noto-cjk python3
}

# Debian's source packages of the same suite as the machine. The deb-src
# entry lives in a sources file of its own with a private apt state folder,
# so the system's sources and package lists stay as they are.
packages=(portaudio19 libsndfile libsamplerate kissfft qt6-base zlib libxlsxwriter)
sources() {
  rm -rf "$cache/src"
  mkdir -p "$cache/src"
  fetch "${packages[@]}"
}

# Fetches and unpacks the source packages named into src/ of the cache,
# next to those already there.
fetch() {
  local apt="$cache/apt"
  local suite
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts" "$cache/src"
  cat > "$apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $suite-security main
LIST
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
              -o Dir::State::Lists="$apt/lists" -o Dir::Cache::Archives="$apt/archives"
              -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache=""
              -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update -q >&2
  # The newest version of each, from the updates when they have one. A
  # mirror may list an update whose files it lacks: the suite's own release
  # then serves, and the log says so.
  local package
  for package in "$@"; do
    (cd "$cache/src" && apt-get "${opts[@]}" source -q "$package" >&2) && continue
    say "sources: the newest source of $package cannot be fetched; taking the one of $suite itself"
    (cd "$cache/src" && apt-get "${opts[@]}" source -q "$package/$suite" >&2)
  done
}

# Fetches the source packages named whose trees are missing: a cache whose
# sources were fetched before a library was needed keeps the others.
fetch_missing() {
  local package missing=()
  for package in "$@"; do
    srcdir "$package" > /dev/null 2>&1 || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] || fetch "${missing[@]}"
}

# The source tree of Debian source package $1 (its one unpacked folder).
srcdir() {
  local dirs=("$cache/src/$1"-*/)
  [ -d "${dirs[0]}" ] || { echo "no unpacked source of $1 in $cache/src" >&2; return 1; }
  echo "${dirs[0]%/}"
}

cross_cmake() {
  "${nice[@]}" cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVANTI_WIN_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" >&2
}

# Every file that the install of build folder $1 wrote must lie under the
# prefix $2: a library whose install folders come out empty under the cross
# toolchain writes to the root of this machine instead, and the program's
# configure would then miss its headers or its pkg-config file.
check_installed() {
  local b=$1 into=$2 manifest="$1/install_manifest.txt" stray
  [ -s "$manifest" ] || { echo "$b: the install wrote no manifest ($manifest)" >&2; return 1; }
  stray="$(grep -v -e "^$into/" "$manifest" || true)"
  if [ -n "$stray" ]; then
    echo "$(basename "$b"): installed outside $into:" >&2
    echo "$stray" >&2
    return 1
  fi
}

# Debian source package $1, configured with the cross toolchain and the
# options that follow, built, and installed into the prefix; its build
# folder is build/$1 in the cache, made afresh. The install folders are
# given outright, since some CMake builds set them only on Unix. With
# cross_targets set (a list of targets, blank-separated) only those are built.
cross_build() {
  local package=$1 src b="$cache/build/$1" into="$prefix"
  shift
  src="$(srcdir "$package")"
  rm -rf "$b"
  local arg
  for arg in "$@"; do
    case "$arg" in -DCMAKE_INSTALL_PREFIX=*) into="${arg#-DCMAKE_INSTALL_PREFIX=}" ;; esac
  done
  cross_cmake -S "$src" -B "$b" -DCMAKE_INSTALL_BINDIR=bin -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_DATAROOTDIR=share "$@"
  local targets=()
  [ -z "${cross_targets:-}" ] || read -r -a targets <<< "--target $cross_targets"
  "${nice[@]}" cmake --build "$b" -j"$jobs" "${targets[@]}" >&2
  "${nice[@]}" cmake --install "$b" >&2
  check_installed "$b" "$into"
}

# PortAudio with the MME host API. The CMake build of 19.6 compiles WASAPI
# only with Visual Studio (it turns the option off for other compilers), and
# DirectSound and WDM-KS are not needed next to MME.
portaudio() {
  cross_build portaudio19 -DPA_USE_WMME=ON -DPA_USE_DS=OFF \
    -DPA_USE_WDMKS=OFF -DPA_USE_WDMKS_DEVICE_INFO=OFF -DPA_USE_ASIO=OFF \
    -DPA_BUILD_TESTS=OFF -DPA_BUILD_EXAMPLES=OFF
}

# libsndfile for WAV and the other formats that need no external library.
sndfile() {
  cross_build libsndfile -DBUILD_SHARED_LIBS=ON -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
}

samplerate() {
  cross_build libsamplerate -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DLIBSAMPLERATE_EXAMPLES=OFF
}

# KissFFT's float build, static, with its pkg-config file (kissfft-float),
# for the review's spectrogram. A cache whose sources were fetched before
# KissFFT was needed fetches its source.
kissfft() {
  fetch_missing kissfft
  cross_build kissfft -DKISSFFT_DATATYPE=float -DKISSFFT_STATIC=ON -DKISSFFT_PKGCONFIG=ON \
    -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_OPENMP=OFF
}

# zlib for libxlsxwriter (Qt keeps its own copy), static. Its CMake build
# makes a DLL too, which needs the resource file that Debian's source lacks
# (win32/ is left out): only the static library is built, its install
# skipped, and it goes into the prefix by the name that the pkg-config files
# link (-lz), so the program links it in and deploys no zlib DLL.
zlib() {
  fetch_missing zlib
  cross_targets=zlibstatic cross_build zlib -DSKIP_INSTALL_LIBRARIES=ON \
    -DINSTALL_PKGCONFIG_DIR="$prefix/lib/pkgconfig"
  install -m 644 "$cache/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"
}

# libxlsxwriter for the workbook, static, with its own minizip; its
# pkg-config file (xlsxwriter) links zlib after it.
xlsxwriter() {
  fetch_missing libxlsxwriter
  cross_build libxlsxwriter -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DZLIB_ROOT="$prefix"
}

# qtbase: Core, Gui, Widgets, Concurrent and Test, the windows platform
# plugin (not the Direct2D one), the vista style and the image plugins. The
# machine's moc, rcc and uic serve as host tools. The dfsg source lacks wintab, hence no tablet
# events; OpenGL stays on because the windows plugin needs it to compile.
# DirectWrite 3 goes off with Direct2D: QtGui compiles its font database
# only when both are on, while the windows plugin refers to it whenever
# DirectWrite 3 is on, so the plugin would not link. The GDI font database,
# Qt's default on Windows, serves instead.
qtbase() {
  cross_build qt6-base -DCMAKE_INSTALL_PREFIX="$prefix/qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
}

# The program, its installer and ZIP, in build-windows/ of the repository
# (ignored by git). Always rebuilt: this is the part that changes.
program() {
  local b="$root/build-windows"
  # The cross-built libraries' pkg-config files, and none of the machine's.
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
  cross_cmake -S "$root" -B "$b" -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$b/install" -DBUILD_TESTING=OFF -DORVANTI_BUILD_TOOLS=OFF \
    -DORVANTI_QT_zh_TW_CATALOGUE=/usr/share/qt6/translations/qtbase_zh_TW.qm \
    -DORVANTI_QT_zh_CN_CATALOGUE=/usr/share/qt6/translations/qtbase_zh_CN.qm \
    -DORVANTI_WINDOWS_DLL_DIRS="$prefix/qt/bin;$prefix/bin;$prefix/lib"
  "${nice[@]}" cmake --build "$b" -j"$jobs" >&2
  rm -f "$b"/orvanti-*-windows-x64.exe "$b"/orvanti-*-windows-x64.zip
  (cd "$b" && "${nice[@]}" cpack >&2)
}

libraries() {
  tools
  stage sources
  stage portaudio
  stage sndfile
  stage samplerate
  stage kissfft
  stage zlib
  stage xlsxwriter
  stage qtbase
}

# All of it: the libraries (skipped when built), the program, the installer,
# the smoke test. Prints the installer's and the ZIP's paths.
all() {
  local start=$SECONDS
  libraries
  local t=$SECONDS
  say "program: building"
  program
  say "program, installer and ZIP: done in $((SECONDS - t))s"
  local installer zip
  installer="$(ls "$root"/build-windows/orvanti-*-windows-x64.exe)"
  zip="$(ls "$root"/build-windows/orvanti-*-windows-x64.zip)"
  t=$SECONDS
  "$root/scripts/windows/smoke.sh" "$installer" "$root/build-windows/smoke"
  say "smoke test under wine: passed in $((SECONDS - t))s"
  say "all done in $((SECONDS - start))s"
  echo "$installer"
  echo "$zip"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case "${1:-all}" in
    libraries) libraries ;;
    program) program ;;
    smoke) "$root/scripts/windows/smoke.sh" "$(ls "$root"/build-windows/orvanti-*-windows-x64.exe)" "$root/build-windows/smoke" ;;
    all) all ;;
    *) echo "usage: $0 [all|libraries|program|smoke]" >&2; exit 2 ;;
  esac
fi
