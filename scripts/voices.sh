# Sourced by ./test and bench/run: fetches the recordings of
# real voices that the voice key's real-voice table is measured on. They come
# from Debian packages (KLettres' letters and syllables spoken by people),
# downloaded once with apt-get download and unpacked with dpkg-deb -x into a
# cache; the repository keeps only the list of files and their truths
# (tests/support/realvoices.tsv), never the sound files.
#
# Cache: $ORVANTI_VOICES_DIR, or else $XDG_CACHE_HOME/orvanti/voices, or else
# ~/.cache/orvanti/voices. When every
# package's stamp is there, nothing is fetched.

orvanti_voice_packages=(klettres-data)

# The folder the unpacked packages live in (its share/ holds their files).
orvanti_voices_dir() {
  echo "${ORVANTI_VOICES_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orvanti/voices}"
}

# Fetches and unpacks each package of orvanti_voice_packages that is not yet
# in the cache. Idempotent: a package is unpacked into a scratch folder and
# marked done (its stamp) only once it is whole.
orvanti_fetch_voices() {
  local dir p deb work
  dir="$(orvanti_voices_dir)"
  mkdir -p "$dir" || return 1
  for p in "${orvanti_voice_packages[@]}"; do
    [ -e "$dir/.$p.done" ] && continue
    work="$dir/.fetch-$p"
    rm -rf "$work" && mkdir -p "$work" || return 1
    echo "Fetching the voice recordings of $p into $dir" >&2
    if ! (cd "$work" && apt-get download "$p" >&2); then
      # The package lists may not know the package yet.
      local sudo=""
      [ "$(id -u)" -ne 0 ] && sudo="sudo"
      $sudo apt-get update -q >&2
      (cd "$work" && apt-get download "$p" >&2) || { echo "apt-get download $p failed" >&2; return 1; }
    fi
    local debs=("$work"/"${p}"_*.deb)
    deb="${debs[0]}"
    [ -f "$deb" ] || { echo "apt-get download $p left no .deb in $work" >&2; return 1; }
    dpkg-deb -x "$deb" "$work/root" || { echo "dpkg-deb -x $deb failed" >&2; return 1; }
    cp -a "$work/root/." "$dir/" || return 1
    rm -rf "$work"
    touch "$dir/.$p.done"
  done
}
