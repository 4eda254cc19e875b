#pragma once
// What the review draws of a take, as numbers and pictures without widgets:
// the spectrogram on a fixed scale, the waveform's gain, the time axis's
// ticks, and the ms a click on the drawing stands for. Pure arithmetic, tested headless; the window paints it.
#include "audio/spectrogram.h"
#include "audio/waveform.h"
#include "core/result.h"

#include <QImage>
#include <QList>

#include <cstdint>
#include <span>

#include <vector>

namespace orvanti {

// The spectrogram's shades span this range of power spectral density
// (dB, as Spectrogram::db): white at or below the floor, black at or above
// the top. Fixed, so that a silent take looks silent and two takes compare:
// a full-scale tone peaks near -24 dB, a quiet room lies near -100 dB.
inline constexpr float spectrumFloorDb = -100.0f;
inline constexpr float spectrumTopDb = -20.0f;

// The grey (0 black .. 255 white) of a level of `db`.
int spectrumShade(float db);

// The spectrogram `width` pixels wide (columns picked from the take's),
// bin 0 at the bottom, in spectrumShade's greys; null when empty.
QImage spectrumImage(const Spectrogram& s, int width);

// The widest picture spectrumView makes: wider than any screen's drawing.
inline constexpr int maxSpectrumWidth = 8192;

// The spectrogram of the part of `frames` (mono, `rate` frames per second)
// from `fromMs` to `toMs`, as a picture `width` pixels wide (at most
// maxSpectrumWidth), on the fixed scale: pixel column x shows, bin by bin,
// the highest level of the windows spread over the time x stands for (at
// most the usual hop apart, so that no sound is skipped). Its size is
// width x bins whatever the take's length, and so is the memory it takes
// besides `frames`; its work grows with the frames in view.
// Fails, saying why, when there is nothing to draw or no memory for it.
// Arithmetic only: on a worker.
Result<QImage> spectrumView(std::span<const std::int16_t> frames, int rate, double fromMs, double toMs, int width);

// The gain that makes the waveform's highest peak fill the drawing's height
// from its middle line: 32768 / the peak of `columns`, at most `most` (a
// silent take is not blown up to a block of noise).
double waveformGain(const std::vector<WaveColumn>& columns, double most = 64);

// The level the drawing's top edge stands for at `gain`, in dBFS.
double waveformTopDbfs(double gain);

// The ticks of a time axis from `startMs` to `endMs` drawn `widthPx` wide,
// each label at most `labelPx` wide: a step of 1, 2 or 5 times a power of ten
// ms, the smallest whose ticks lie at least `labelPx` plus a gap apart, so
// that no two labels touch. The ticks are the step's multiples within the
// span.
QList<double> axisTicks(double startMs, double endMs, int widthPx, int labelPx);

// The ms a click at `x` pixels (0 at the left edge of the drawing, fractions
// allowed) stands for in a drawing `width` pixels wide that shows the take
// from `startMs` to `endMs`: linear, clamped to the shown span, rounded to
// 0.1 ms (the journal's resolution).
double msAtPixel(double x, int width, double startMs, double endMs);

} // namespace orvanti
