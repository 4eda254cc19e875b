#pragma once
// Test pictures for the row programs, made in the build tree.
#include <QImage>
#include <QSize>

#include <cstdint>

namespace orvanti::bench {

// A photograph-like picture: smooth shading from a few low-frequency waves,
// plus noise of +-24 per channel from a xorshift sequence started at `seed`
// (not 0), so that a decoder has real work and every run makes the same
// file for the same seed.
QImage photograph(QSize size, std::uint32_t seed = 2463534242u);

} // namespace orvanti::bench
