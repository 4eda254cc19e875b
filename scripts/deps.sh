# Sourced by ./run, ./test and ./package: installs the Debian packages that
# are missing. Runs as root on a fresh Debian machine; does nothing when all
# are present. Besides the build and test tools: Qt's own catalogue of
# Traditional Chinese, English and Simplified Chinese texts, which the build
# embeds (qt6-translations-l10n); Qt's lupdate and lrelease, which compile
# the program's own catalogues, with the CMake package that runs them
# (qt6-l10n-tools, qt6-tools-dev), and OpenCC, with which the
# Simplified Chinese catalogue is drafted (translations/draft-zh_CN.sh);
# what builds and checks the Debian package (dpkg-dev and file for
# dpkg-shlibdeps, lintian, desktop-file-utils, appstream); and what lets the
# tests read the window as a screen reader does (a private D-Bus session,
# the AT-SPI bus and its Python binding); the speech synthesizer whose
# words the voice key's accuracy test and benchmark play (espeak-ng); Praat,
# which reads the TextGrids back in their test; ccache, which serves
# rebuilds, and LLVM's linker lld, which links faster than the GNU one
# (CMakeLists.txt).
orvanti_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-image-formats-plugins libqt6svg6 libfontconfig-dev libgl-dev
  portaudio19-dev libsndfile1-dev libsamplerate0-dev libasound2-dev libjack-jackd2-dev
  libkissfft-dev libxlsxwriter-dev
  libgtest-dev libbenchmark-dev
  fonts-noto-cjk
  xvfb xauth xdotool x11-apps x11-utils imagemagick
  pulseaudio pulseaudio-utils sox libasound2-plugins
  clang-14 libclang-rt-14-dev ccache lld
  zlib1g-dev
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev opencc
  dpkg-dev file lintian desktop-file-utils appstream
  dbus at-spi2-core python3-pyatspi
  espeak-ng
  praat
)

# What only ./test needs on top: the readers the workbook's test hands the
# .xlsx to (openpyxl, and LibreOffice converting it headless), and pdftoppm,
# with which a page of a sheet becomes a picture.
orvanti_test_packages=(
  python3-openpyxl libreoffice-calc-nogui poppler-utils
)

# What ./bench needs on top: the peers it measures against (SciPy for the
# spectrogram), and the X client library with which the whole-process rows
# see a window mapped.
orvanti_bench_packages=(
  python3 python3-pil python3-scipy libturbojpeg0-dev libpng-dev libxcb1-dev libxcb-xtest0-dev
)

# Installs the missing packages of orvanti_packages plus any named as arguments.
orvanti_install_missing() {
  local missing=()
  local p
  for p in "${orvanti_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
}

# The trees are the presets of CMakePresets.json: build (default),
# build-asan (sanitizers) and build-bench (bench).
orvanti_build() {
  (cd "$root" && cmake --preset default >&2 && cmake --build --preset default -j"$(nproc)" >&2)
}

# The second tree, build-asan: the widget-free libraries, their tests and the
# fuzz targets, built by clang with AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer's coverage.
# Only what its tests run (the target orvanti_tests): the program itself and
# the tools stay out.
orvanti_build_sanitized() {
  (cd "$root" && cmake --preset sanitizers >&2 &&
    cmake --build --preset sanitizers --target orvanti_tests -j"$(nproc)" >&2)
}

# The third tree, build-tsan: the audio thread's tests under ThreadSanitizer,
# and only what they run.
orvanti_build_tsan() {
  (cd "$root" && cmake --preset tsan >&2 && cmake --build --preset tsan --target orvanti_tests -j"$(nproc)" >&2)
}
