#pragma once

#include "measured_rates.h"
#include "regular_file.h"
#include "scan_control.h"

#include <optional>
#include <string>

namespace medialib {

// Reads every packet of the open file without decoding and measures each track's rate: its
// packet bytes times 8 over its span. The span is the sum of its packets' durations where every
// packet has one; else, per run of timestamps that do not go backwards, the last less the first
// plus one frame, the runs' spans added (a file joined from parts restarts its clock). control
// reports the share of the file read and ends the read soon after a stop request; a stopped or
// impossible read gives nothing. name serves for its extension only. Self-contained: the file,
// the control, plain data back.
std::optional<MeasuredRates> measure_rates(RegularFile file, const std::string& name,
                                           ScanControl& control);

} // namespace medialib
