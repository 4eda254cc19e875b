#!/usr/bin/env bash
# Smoke test of the Windows installer under wine64, run by `./package windows`:
#   scripts/windows/smoke.sh <installer.exe> <folder for the logs and screenshot> [<held-file check.exe>]
# The held-file check is orvanti_heldfile_smoke.exe, by default the one
# beside the installer (the program's build folder).
#
# In a private wine prefix, with a private X server (Xvfb) and a private
# PulseAudio server whose default source is fed a 441 Hz tone (the rig of
# the Linux tests): installs silently (/S) and checks the program, the
# Start-menu and desktop links and the uninstaller are there; starts the
# installed program with --folder on a copy of the installed demo set in a
# folder with a Chinese name; waits for its window; clicks the record button;
# checks the take (22050 Hz, mono, 16-bit, exactly 2 s = 44100 frames, the
# tone in it); exports the folder's workbook (--export, -o *.xlsx) and
# checks it is a ZIP with a workbook in it; runs the held-file check with the installed program's DLLs
# on a folder with a Chinese name (the file calls against a file another
# program holds: tests/windows/heldfile_smoke.cpp); then uninstalls silently
# and checks the program is gone.
# Exits non-zero at the first check that fails, saying which.
set -euo pipefail
installer="$(realpath "$1")"
out="$(realpath -m "$2")"
heldcheck="$(realpath -m "${3:-$(dirname "$installer")/orvanti_heldfile_smoke.exe}")"
[ -f "$heldcheck" ] || { echo "smoke: the held-file check $heldcheck is missing" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.log "$out"/*.png

wine=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
[ -x "$wine" ] || { echo "smoke: $wine is missing (Debian package wine64)" >&2; exit 1; }

work="$(mktemp -d /tmp/orvanti-wine-XXXXXX)"
started=() # the process ids this script started, ended by id at exit
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  # Only this script's prefix: its wine server and whatever still runs in it.
  [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" "$WINESERVER" -k 2>/dev/null || true
  for pid in "${started[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

say() { printf '[smoke %s] %s\n' "$(date -u +%H:%M:%S)" "$*" >&2; }
fail() {
  say "FAILED: $*"
  for f in "$out"/program-stderr.log "$out"/program-stdout.log; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
  done
  exit 1
}
# Polls `$@` every half second until it succeeds or `bound` seconds pass.
# The bound only ends a hang; nothing here depends on how fast it goes.
waitfor() {
  local bound=$1
  shift
  local end=$((SECONDS + bound))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.5
  done
}

export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
# No desktop entries in the user's menus, no prompts for Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

# --- the X server
Xvfb -displayfd 3 -screen 0 1000x720x24 -nolisten tcp -noreset 3>"$work/display" 2>"$out/xvfb.log" &
started+=($!)
waitfor 60 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
say "X server on $DISPLAY"

# --- the sound server, its tone, and the wine prefix
mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
cat >"$work/server.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=inject
load-module module-null-sink sink_name=speaker
set-default-source inject.monitor
set-default-sink speaker
PA
export XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$work/run/pulse/native"
unset PULSE_SINK PULSE_SOURCE
HOME="$work/home" pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$work/server.pa" \
  --use-pid-file=no --system=no --disallow-exit 2>"$out/pulseaudio.log" &
started+=($!)
waitfor 120 pactl info >/dev/null 2>&1 || fail "pulseaudio did not answer"
sox -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 600 sine 441 vol 0.5
paplay --latency-msec=500 -d inject "$work/tone.wav" 2>"$out/paplay.log" &
started+=($!)
say "PulseAudio: default source fed a 441 Hz tone"

say "preparing the wine prefix"
"$wine" wineboot -i >"$out/wineboot.log" 2>&1 || fail "wineboot failed (see $out/wineboot.log)"
"$WINESERVER" -w

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Orvanti"
links=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvanti/Orvanti.lnk"
       "$drive_c/users/Public/Desktop/Orvanti.lnk")

# --- install
say "installing $(basename "$installer") silently"
"$wine" "$installer" /S >"$out/install.log" 2>&1 || fail "the installer failed (see $out/install.log)"
"$WINESERVER" -w
for f in "$installed/bin/orvanti.exe" "$installed/Uninstall.exe" "$installed/bin/platforms/qwindows.dll" \
         "$installed/share/orvanti/demo/lomira.csv" "${links[@]}"; do
  [ -e "$f" ] || fail "not installed: ${f#"$drive_c/"}"
done
say "installed: bin/orvanti.exe, Uninstall.exe, the Start-menu and desktop links"

# --- the program, in a test folder with a Chinese name
folder="$work/測試資料夾"
cp -r "$installed/share/orvanti/demo" "$folder"
winfolder="$("$wine" winepath -w "$folder" 2>/dev/null | tr -d '\r')"
say "starting the installed program with --folder $winfolder"
"$wine" "C:\\Program Files\\Orvanti\\bin\\orvanti.exe" --folder "$winfolder" \
  >"$out/program-stdout.log" 2>"$out/program-stderr.log" &
program=$!
started+=("$program")
window_shown() {
  kill -0 "$program" 2>/dev/null || fail "the program ended at start-up"
  xdotool search --onlyvisible --name '^Orvanti$' >"$work/window" 2>/dev/null
}
waitfor 120 window_shown || fail "no window named Orvanti appeared"
wid="$(head -n1 "$work/window")"
say "window $wid is shown"
# Windows ends the lines with CR LF.
tr -d '\r' <"$out/program-stdout.log" | grep -q '^Screen width: 980$' || fail "no \"Screen width: 980\" on standard output"
# The texts are drawn once the window has settled; the screenshot is for
# the eye (the Chinese texts, the duration entry's "2").
sleep 3
import -window root "$out/window.png" 2>/dev/null || say "no screenshot (ImageMagick's import failed)"

# --- one take: a click on the record button, as the Linux tests click it
# (its centre, with the menu bar above the content area).
take="$folder/picrecwav/w_0.wav"
xdotool mousemove --window "$wid" 720 595 click 1
waitfor 60 test -e "$take" || fail "no take appeared at picrecwav/w_0.wav"
say "take saved: picrecwav/w_0.wav"
import -window root "$out/after-take.png" 2>/dev/null || true
python3 - "$take" <<'PY' || fail "the take is not what was recorded"
import math, struct, sys, wave
path = sys.argv[1]
with wave.open(path, "rb") as w:
    rate, channels, width, frames = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
    data = w.readframes(frames)
problems = []
if (rate, channels, width) != (22050, 1, 2):
    problems.append(f"format {rate} Hz, {channels} channels, {8 * width} bits; expected 22050 Hz, 1, 16")
if frames != 44100:
    problems.append(f"{frames} frames; expected exactly 44100 (2 s)")
samples = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
# The tone's amplitude (Goertzel with a Hann window) over the take's middle second.
mid = samples[len(samples) // 4 : len(samples) // 4 + 22050]
n = len(mid)
coeff = 2 * math.cos(2 * math.pi * 441 / 22050)
s1 = s2 = wsum = 0.0
for i, v in enumerate(mid):
    hann = 0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1))
    wsum += hann
    s1, s2 = hann * v / 32768 + coeff * s1 - s2, s1
amplitude = 2 * math.sqrt(max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) / wsum if n > 1 else 0.0
print(f"take: {rate} Hz, {channels} channel(s), {8 * width} bits, {frames} frames; 441 Hz at amplitude {amplitude:.3f} (fed 0.5)")
if amplitude < 0.1:
    problems.append(f"the 441 Hz tone is missing (amplitude {amplitude:.3f})")
for p in problems:
    print("take: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
"$WINESERVER" -k 2>/dev/null || true
"$WINESERVER" -w

# --- the workbook of the test folder, with the take just made, written
# into that folder (the Chinese name in its path)
book="$folder/匯出.xlsx"
winbook="$("$wine" winepath -w "$book" 2>/dev/null | tr -d '\r')"
say "exporting the workbook $winbook"
"$wine" "C:\\Program Files\\Orvanti\\bin\\orvanti.exe" --export "$winfolder" -o "$winbook" \
  >"$out/export-stdout.log" 2>"$out/export-stderr.log" \
  || { cat "$out/export-stderr.log" >&2; fail "the export of the workbook failed (see $out/export-stderr.log)"; }
"$WINESERVER" -w
[ -s "$book" ] || fail "no workbook appeared at ${book#"$work/"}"
tr -d '\r' <"$out/export-stdout.log" | grep -q '^Wrote 1 rows from 1 folders to ' \
  || fail "the export did not report the one take (see $out/export-stdout.log)"
python3 - "$book" <<'PY' || fail "the workbook is not a sound .xlsx (a ZIP with the workbook's parts)"
import sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    bad = z.testzip()
    names = set(z.namelist())
missing = {"[Content_Types].xml", "xl/workbook.xml"} - names
if bad or missing:
    print(f"workbook: damaged member {bad}" if bad else f"workbook: no {', '.join(sorted(missing))}", file=sys.stderr)
    sys.exit(1)
print(f"workbook: a ZIP of {len(names)} parts")
PY
say "workbook written: 匯出.xlsx"

# --- the file calls against a file another program holds
held="$work/持有的檔案"
mkdir -p "$held"
winheld="$("$wine" winepath -w "$held" 2>/dev/null | tr -d '\r')"
say "held-file check in $winheld"
WINEPATH="C:\\Program Files\\Orvanti\\bin" "$wine" "$heldcheck" "$winheld" \
  >"$out/heldfile.log" 2>&1 || { cat "$out/heldfile.log" >&2; fail "the held-file check failed (see $out/heldfile.log)"; }
tr -d '\r' <"$out/heldfile.log" | sed 's/^/[smoke] held-file check: /' >&2
"$WINESERVER" -w

# --- uninstall
say "uninstalling silently"
"$wine" "C:\\Program Files\\Orvanti\\Uninstall.exe" /S >"$out/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller runs from a copy in the temporary folder: -w waits for it.
"$WINESERVER" -w
for f in "$installed/bin/orvanti.exe" "$installed/Uninstall.exe" "${links[@]}"; do
  [ ! -e "$f" ] || fail "left behind by the uninstaller: ${f#"$drive_c/"}"
done
say "uninstalled: the program, the uninstaller and the links are gone"
say "passed"
