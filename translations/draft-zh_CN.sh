#!/usr/bin/env bash
# Drafts the Simplified Chinese catalogue from the texts themselves: every
# message not yet translated gets OpenCC's conversion of its Traditional
# Chinese (Taiwan) text to Simplified Chinese (mainland), phrases included
# (tw2sp: 檔案 → 文件, 程式 → 程序 ...). The draft is then read through by
# hand in the catalogue. OpenCC is a tool for the catalogue only: the program
# does not use it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
catalogue="$here/orvanti_zh_CN.ts"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
python3 "$here/catalogue.py" export "$catalogue" "$scratch/all.tsv"
# Only the rows without a translation; the source column converted.
awk -F'\t' 'BEGIN { OFS = "\t" } $4 == "" { print $1, $2, $3 }' "$scratch/all.tsv" > "$scratch/open.tsv"
cut -f3 "$scratch/open.tsv" | opencc -c tw2sp.json > "$scratch/converted.txt"
paste "$scratch/open.tsv" "$scratch/converted.txt" > "$scratch/draft.tsv"
python3 "$here/catalogue.py" import "$catalogue" "$scratch/draft.tsv"
