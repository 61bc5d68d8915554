#pragma once

#include "measured_rates.h"
#include "regular_file.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace medialib {

// What the last whole-file reads measured, by the identity of the file they read: the play-time
// scan and the rate measurement read the same packets, so whichever comes second answers from
// the first, and a file is read whole at most once while it stays as it was. Any thread.
class MeasurementCache {
  public:
    void keep(const FileIdentity& file, const MeasuredRates& measured);
    std::optional<MeasuredRates> find(const FileIdentity& file) const;

  private:
    // A program analyses one file at a time; a few more cover a scan and a measurement of
    // different files overlapping.
    static constexpr std::size_t kept = 4;

    mutable std::mutex mutex_;
    std::deque<std::pair<FileIdentity, MeasuredRates>> latest_;
};

} // namespace medialib
