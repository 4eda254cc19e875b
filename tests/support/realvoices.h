#pragma once
// The voice key's table of real voices: letters and syllables spoken by
// people, from Debian's KLettres recordings, fetched into a cache by
// scripts/voices.sh (orvanti_fetch_voices). realvoices.tsv beside this file
// lists the recordings with the truth of each onset and how it was judged;
// the sound files themselves are not in the repository.
//
// Each recording becomes a take at the program's rate, mixed offline with a
// fixed seed under one of four conditions, with the truth carried along.
#include "core/result.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvanti::realvoices {

// The rate of the takes, frames per second (the program's own).
inline constexpr int rate = 22050;

struct Item {
    std::string file;      // under the cache's usr/share/klettres/, without ".ogg"
    std::string kind;      // fricative, affricate, plosive, nasal, vowel, approximant
    std::string phone;     // the first sound, roughly
    double truthMs = 0;    // the onset in the recording, ms from its first frame
    bool uncertain = false;
};

// The list (realvoices.tsv); fails when it cannot be read or a line is malformed.
Result<std::vector<Item>> readList();

// Where the recordings are: $ORVANTI_VOICES_DIR, or else
// $XDG_CACHE_HOME/orvanti/voices, or else ~/.cache/orvanti/voices with the
// user's home as the password database gives it (the sound path replaces
// $HOME), as scripts/voices.sh places them.
QString cacheDir();

// The level of a recording's loudest 10 ms once read, dBFS RMS: a voice
// close to the microphone with headroom, as the program's takes are set up.
inline constexpr double speechDbfs = -12.0;

// A recording decoded, mono, converted to `rate` and brought to speechDbfs.
struct Recording {
    Item item;
    std::vector<std::int16_t> samples;
};

// Reads every item's recording. Fails with what to run when the cache lacks one.
Result<std::vector<Recording>> loadAll(std::span<const Item> items);

enum class Condition { quiet, white, pink, breath };
const char* conditionName(Condition c);
inline constexpr Condition conditions[] = {Condition::quiet, Condition::white, Condition::pink, Condition::breath};

struct Stimulus {
    std::vector<std::int16_t> take;
    long long truth = 0; // frames into `take`
};

// The take of `recording` under `condition`: leadMs of the recording's own
// background before it (its stretch before the onset, reflected back and
// forth; digital silence when it was gated), then the recording whole, with
//   quiet:  white noise at -60 dBFS RMS over all;
//   white:  white noise at -45 dBFS;
//   pink:   pink noise (-3 dB per octave) at -40 dBFS;
//   breath: the quiet noise and a puff 10-30 ms long (noise through a 500 Hz
//           low-pass, -40 to -32 dBFS RMS, raised-cosine envelope) ending
//           15-60 ms before the onset.
// `seed` fixes every random choice.
Stimulus mix(const Recording& recording, Condition condition, unsigned seed);

// Silence before the recording in a take, ms.
inline constexpr double leadMs = 400.0;

} // namespace orvanti::realvoices
