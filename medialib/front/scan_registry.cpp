/*
 * Keeps a locked list of running scans so that stopping them or asking for progress needs no
 * handle. Destroying a Scan takes its control off the list, while latest_ keeps that control alive
 * for later progress queries.
 */
#include "scan_registry.h"

#include <algorithm>

namespace medialib {

ScanRegistry::Scan ScanRegistry::start() {
    auto control = std::make_shared<ScanControl>();
    std::lock_guard lock(mutex_);
    running_.push_back(control);
    latest_ = control;
    return Scan(*this, control);
}

void ScanRegistry::stop_all() {
    std::lock_guard lock(mutex_);
    for (const auto& control : running_)
        control->stop_requested = true;
}

int ScanRegistry::latest_progress() const {
    std::lock_guard lock(mutex_);
    return latest_ ? latest_->progress.load() : 0;
}

void ScanRegistry::end(const std::shared_ptr<ScanControl>& control) {
    std::lock_guard lock(mutex_);
    std::erase(running_, control);
}

} // namespace medialib
