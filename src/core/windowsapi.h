#pragma once
// <windows.h> as every Windows-only file of the program includes it: without
// the min and max macros, which break std::min and std::max, and without the
// rarely used parts of the API (WIN32_LEAN_AND_MEAN). Include it only inside
// #ifdef _WIN32.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
