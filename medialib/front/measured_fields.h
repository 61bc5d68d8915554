#pragma once

#include "measured_rates.h"
#include "media_report.h"

namespace medialib {

// Fills in what a rate measurement found where the headers gave nothing: a track's "Bitrate"
// where it was empty (an estimate in "BitRate_String" gives way to it), a video track's
// "FrameRate" where it was empty or the frames' average contradicts it by more than 1 %, and
// its "FrameRate_Mode", and the general "OveralBitrate_String" and "PlayTime_String1" where they
// were empty.
void fill_measured_fields(const MeasuredRates& measured, MediaReport& report);

} // namespace medialib
