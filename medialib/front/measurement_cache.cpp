/*
 * Keeps the newest measurements in a short list, newest first, and looks them up by file identity
 * under one mutex.
 */
#include "measurement_cache.h"

#include <algorithm>

namespace medialib {

void MeasurementCache::keep(const FileIdentity& file, const MeasuredRates& measured) {
    std::lock_guard lock(mutex_);
    // Dropping an older entry for the same file first keeps identities unique, so find() cannot
    // meet an outdated result.
    std::erase_if(latest_, [&](const auto& entry) { return entry.first == file; });
    latest_.emplace_front(file, measured);
    // One entry is added per call, so removing one is enough. With D, C, B, A held, keeping E
    // drops A; keeping B instead only moves it to the front.
    if (latest_.size() > kept)
        latest_.pop_back();
}

std::optional<MeasuredRates> MeasurementCache::find(const FileIdentity& file) const {
    std::lock_guard lock(mutex_);
    const auto found =
        std::ranges::find_if(latest_, [&](const auto& entry) { return entry.first == file; });
    // The result is a copy, so it stays valid after the lock is gone and the entry is dropped. A
    // hit does not move the entry: age counts from keep(), not from use.
    return found == latest_.end() ? std::nullopt : std::optional(found->second);
}

} // namespace medialib
