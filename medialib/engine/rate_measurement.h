#pragma once

#include "measured_rates.h"
#include "regular_file.h"
#include "scan_control.h"

#include <optional>
#include <string>

namespace medialib {

// Reads every packet of the open file without decoding: each track's rate (its packet bytes
// times 8 over its span), each video track's frame rate, and the file's play time over all its
// tracks, the play-time scan's answer; packet_spans.h holds the rule. control reports the share of
// the file read and ends the read soon after a stop request; a stopped or impossible read gives
// nothing. name serves for its extension only. Self-contained: the file, the control, plain data
// back.
std::optional<MeasuredRates> measure_rates(RegularFile file, const std::string& name,
                                           ScanControl& control);

} // namespace medialib
