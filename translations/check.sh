#!/usr/bin/env bash
# Fails unless every catalogue is complete: no text of the program without
# its translation (unfinished), and none kept for a text the program no
# longer has (vanished or obsolete). Each catalogue is brought up to date
# with the sources in a scratch copy first, so that a text added to or
# dropped from the code counts even before update_translations has run.
#
# Usage: check.sh LUPDATE LRELEASE STAMP SOURCE_DIR CATALOGUE.ts...
# Prints lrelease's summary of each catalogue; touches STAMP when all pass.
set -euo pipefail
lupdate="$1" lrelease="$2" stamp="$3" sources="$4"
shift 4
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for catalogue in "$@"; do
  name="$(basename "$catalogue")"
  cp "$catalogue" "$scratch/$name"
  if ! "$lupdate" -silent -source-language zh_TW -locations none -extensions cpp,h \
    "$sources/session" "$sources/study" "$sources/app" -ts "$scratch/$name" >"$scratch/lupdate.log" 2>&1; then
    echo "$catalogue: lupdate failed:" >&2
    cat "$scratch/lupdate.log" >&2
    exit 1
  fi
  summary="$("$lrelease" "$scratch/$name" -qm "$scratch/${name%.ts}.qm" 2>&1)"
  echo "$name: $(echo "$summary" | tr '\n' ' ' | sed 's/  */ /g')"
  vanished="$(grep -c 'type="\(vanished\|obsolete\)"' "$scratch/$name" || true)"
  unfinished="$(grep -c 'type="unfinished"' "$scratch/$name" || true)"
  if [ "$unfinished" -ne 0 ] || [ "$vanished" -ne 0 ]; then
    echo "$catalogue: $unfinished unfinished and $vanished vanished message(s);" \
      "run 'cmake --build --preset default --target update_translations' and translate them" >&2
    grep -B2 'type="\(unfinished\|vanished\|obsolete\)"' "$scratch/$name" | grep '<source>' | head -20 >&2 || true
    status=1
  fi
done
[ "$status" -eq 0 ] && touch "$stamp"
exit "$status"
