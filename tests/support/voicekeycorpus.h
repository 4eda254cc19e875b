#pragma once
// The words the voice key is measured on, shared by its accuracy test and its
// benchmark row: a table of words spoken by espeak-ng (English and Mandarin,
// beginning with fricatives, nasals, vowels and stops), each made at run time
// into a source (the word after a known silence, in white noise), and the
// truth of where the word begins in a take that recorded the source.
#include "core/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvanti::voicekeycorpus {

// The rate of the sources and of the takes, frames per second (espeak-ng's own).
inline constexpr int rate = 22050;
// Silence before the word in a source, ms.
inline constexpr double leadMs = 400.0;
// Silence after the word in a source, ms.
inline constexpr double tailMs = 300.0;
// The white noise over the whole source, dBFS RMS (relative to 32768).
inline constexpr double noiseDbfs = -45.0;

enum class Initial { fricative, nasal, vowel, stop };
const char* initialName(Initial initial);

struct Word {
    const char* text;  // what espeak-ng speaks
    const char* voice; // its voice: "en" or "cmn"
    const char* label; // how the table names it (Mandarin with its pinyin)
    Initial initial;   // the class of its first sound
};

// The table: 24 words, 9 of them beginning with a fricative.
std::span<const Word> words();

struct Source {
    std::vector<std::int16_t> clean; // the word alone, as espeak-ng spoke it
    std::vector<std::int16_t> mixed; // lead silence, the word, tail silence; noise over all of it
    long long wordOnset = 0;         // frames into `mixed`: the lead plus cleanOnset(clean)
    long long wordEnd = 0;           // frames into `mixed`: the lead plus cleanEnd(clean)
    std::string file;                // `mixed` as a WAV file, to be played
};

// Speaks `word` with espeak-ng into `dir` (an existing folder), mixes it and
// writes the mixed source there as a WAV file. `seed` makes its noise.
Result<Source> makeSource(const Word& word, const std::string& dir, unsigned seed);

// The word's own onset in the clean recording, frames: the first frame t at
// which the RMS over frames [t, t + 1 ms) reaches 40 dB below the RMS of the
// word's loudest 10 ms. espeak-ng's words start out of digital silence, so
// this is where its first sound starts.
long long cleanOnset(std::span<const std::int16_t> clean);

// The word's own end in the clean recording, frames: the last frame of the
// last 1 ms whose RMS reaches 40 dB below that of the word's loudest 10 ms
// (cleanOnset's threshold, from the other side).
long long cleanEnd(std::span<const std::int16_t> clean);

// Where the source lies in a take that recorded it: the lag L (frames) such
// that take[L + i] matches source[i]. Found by normalised cross-correlation
// of the source's loudest 200 ms against the take, over every lag that keeps
// those 200 ms inside the take. Fails when the best match correlates below
// 0.5 (the word did not reach the take, or not whole).
Result<long long> sourceLag(std::span<const std::int16_t> take, std::span<const std::int16_t> source);

// |found - truth| in ms.
double errorMs(long long foundFrame, long long trueFrame);

} // namespace orvanti::voicekeycorpus
