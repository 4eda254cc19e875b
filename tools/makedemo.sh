#!/bin/sh
# Rebuilds the demo working directory: builds orvanti_makedemo into build-demo/
# and lets it redraw demo/ (stimulus list, pictures, button image, icon).
# Usage: tools/makedemo.sh [demo-folder]   (default: demo/ in the project root)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/demo"}

cmake -S "$root/tools" -B "$root/build-demo" >/dev/null
cmake --build "$root/build-demo" --target orvanti_makedemo
QT_QPA_PLATFORM=offscreen "$root/build-demo/orvanti_makedemo" "$out"
