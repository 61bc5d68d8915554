#pragma once

#include "measured_rates.h"
#include "scan_control.h"

#include <optional>
#include <string>

namespace medialib {

// Reads every packet of the file at path without decoding and measures each track's rate: its
// packet bytes times 8 over its span. The span is the sum of its packets' durations where every
// packet has one; else, per run of timestamps that do not go backwards, the last less the first
// plus one frame, the runs' spans added (a file joined from parts restarts its clock). control
// reports the share of the file read and ends the read soon after a stop request; a stopped or
// impossible read gives nothing. Self-contained: the file, the control, plain data back.
std::optional<MeasuredRates> measure_rates(const std::string& path, ScanControl& control);

} // namespace medialib
