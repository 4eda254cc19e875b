#pragma once
// The voice key: where in a take the participant's answer begins.
//
// Four features are followed through the take in blocks of about 1 ms (one
// hop): the energy of the broadband take, of a low band (60-400 Hz:
// voicing, nasal murmur), of a high band (above 2.5 kHz) and of an upper
// band (above 5 kHz: the noise of s, sh, f, th, h), each with its own noise
// floor from the take itself. Windows of 10 ms where the broadband or a high
// band stays a high margin above its floor for a minimum time confirm
// speech; the onset is walked back to where that stretch first rose a low
// margin above the floor, then further, block by block, as long as a band
// stays above its background on average (a weak fricative under noise lifts
// a band by a fraction of a dB for tens of ms), and placed within the
// window by a change point. The README ("The voice key") gives the method
// with its figures.
//
// Levels are in dBFS: 10·log10 of the mean square of the samples over
// 32768², so a full-scale square wave is 0 dBFS and white noise of RMS 184
// is -45 dBFS. Positions are frames (one sample of the mono take).
#include <cstdint>
#include <optional>
#include <span>

namespace orvanti {

struct VoiceKeyParams {
    // Length of each analysis window, ms. The window ends at its hop, so a
    // window first holds speech when its last frame is the first of speech.
    double windowMs = 10.0;
    // Step from one analysis window to the next, ms; it is the resolution
    // of the onset.
    double hopMs = 1.0;
    // Cut-off of the first-order DC blocker every feature starts from, Hz.
    double dcBlockHz = 20.0;
    // Cut-off of the high band, Hz: a second-order Butterworth high-pass.
    // The high band is followed only when the rate is above 2.2 times this.
    double highBandHz = 2500.0;
    // Cut-off of the second high band, Hz, where the noise of s and sh is
    // strongest and pink or low-pitched backgrounds are weakest: a
    // second-order Butterworth high-pass. Followed when the rate is above
    // 2.2 times this.
    double upperBandHz = 5000.0;
    // The low band, Hz: a second-order band-pass from lowBandFromHz to
    // lowBandHz that keeps voicing and nasal murmur and drops most of a
    // white background. Its lower edge keeps out a room's rumble and the
    // slow tail that a loud low sound (a breath puff) leaves in the DC
    // blocker for tens of ms; a lowBandFromHz of 0 makes it a second-order
    // Butterworth low-pass. A lowBandHz of 0 leaves the low band out.
    double lowBandHz = 400.0;
    double lowBandFromHz = 60.0;
    // Percentile (0..100) of a feature's window levels taken as its noise
    // floor. The take is mostly the wait before the answer and the silence
    // after it, so a low percentile falls on background noise.
    double floorPercentile = 10.0;
    // Windows below this level hold no signal at all (digital zeros, as a
    // device delivers before its first real block): they do not count for
    // the noise floor, and a take of nothing else has no onset. dBFS.
    double digitalSilenceDbfs = -90.0;
    // Margin above the feature's floor that confirms speech, dB.
    double highDb = 15.0;
    // Margin above the feature's floor that a window must keep for the walk
    // back from the confirming run, dB: twice the floor's power. The level of steady noise in 10 ms windows varies
    // by about half a dB, so noise next to a word seldom reaches it, while a
    // weak fricative (f, h) only a few dB above the noise reaches it within
    // a few ms.
    double lowDb = 3.0;
    // A confirming window must also reach this absolute level, dBFS, so a
    // take of faint hiss over digital silence has no onset.
    double minLevelDbfs = -60.0;
    // Speech is confirmed once windows meet the high margin without a break
    // for this long, ms. It exceeds a window plus a click, so a click or a
    // knock alone is not speech.
    double minSpeechMs = 40.0;
    // The walk back from the earliest rising window to where its sound
    // began, per feature, in units of the spread (standard deviation) of the
    // background's energy per block: a block adds its excess over the
    // background's mean less onsetExcess, at most onsetCap; the walk stops
    // once the sum falls onsetDrop below its greatest, or maxBackMs before
    // the window.
    double onsetExcess = 0.75;
    double onsetCap = 3.0;
    double onsetDrop = 8.0;
    double maxBackMs = 300.0;
    // The broadband and low levels walk back at most this far, ms: a
    // room's rumble swells in them and would carry the walk into the wait.
    double voicedBackMs = 30.0;
    // Their walk stops once the sum falls this far below its greatest: a
    // shorter gap than for the high bands, so a breath or a lip noise just
    // before the word stays apart from it.
    double voicedDrop = 4.0;
    // Every walk stops at a block more than separateSpreads above the
    // background once separateGapMs of blocks within one spread of it have
    // passed: a loud sound after a gap is a breath or a lip noise of its
    // own, while the weak start of a word stays near the background.
    double separateSpreads = 15.0;
    double separateGapMs = 5.0;
    // Then a change point within refineMs before that: a block counts by
    // its energy over the background's mean less 1 + changeExcess, at most
    // changeCap; the onset moves to the block where the sum of those counts
    // up to the window's end is greatest, when it exceeds changeEvidence.
    double refineMs = 5.0;
    double changeExcess = 3.0;
    double changeCap = 20.0;
    double changeEvidence = 10.0;
    // The end: a run of confirming windows after the answer's first one is
    // still speech when it lasts minSpeechMs or begins within this of the
    // speech before it, ms (the burst of a final stop after its closure);
    // a shorter run further away is a click or a knock.
    double endBridgeMs = 150.0;
    // Speech within this first stretch of the take, ms, is speech at start.
    double startMs = 50.0;
};

struct VoiceOnset {
    std::optional<long long> onsetFrame; // first frame of speech in the take; empty when none is found
    // The last frame of speech before the trailing silence (clicks after it
    // left out); the take's last frame when speech runs to its end. Set
    // exactly when onsetFrame is.
    std::optional<long long> endFrame;
    // Speech already present within the take's first 50 ms (startMs): the
    // onset lies before it, or the level of that stretch as a whole meets
    // the high margin and minLevelDbfs in the broadband level or a high band
    // (the end of an answer begun before the take, too short to be
    // confirmed by itself).
    bool speechAtStart = false;
};

// The end of speech as the study's files give it: ms from the take's start
// to just after `endFrame` (VoiceOnset::endFrame).
inline double speechEndMsOf(long long endFrame, int rate)
{
    return static_cast<double>(endFrame + 1) * 1000.0 / rate;
}

// `samples`: mono 16-bit, `rate` frames per second.
VoiceOnset findVoiceOnset(std::span<const std::int16_t> samples, int rate, const VoiceKeyParams& params = {});

} // namespace orvanti
