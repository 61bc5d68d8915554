#pragma once

#include "scan_control.h"

#include <memory>
#include <mutex>
#include <vector>

namespace medialib {

// The play-time scans running in this process, for the handle-less State_Get and Scan_Stop.
class ScanRegistry {
  public:
    // A scan from start() to its destruction; it stays the latest until the next one starts.
    class Scan {
      public:
        Scan(ScanRegistry& registry, std::shared_ptr<ScanControl> control)
            : registry_(registry), control_(std::move(control)) {}
        ~Scan() { registry_.end(control_); }
        Scan(const Scan&) = delete;
        Scan& operator=(const Scan&) = delete;

        ScanControl& control() const { return *control_; }

      private:
        ScanRegistry& registry_;
        std::shared_ptr<ScanControl> control_;
    };

    Scan start();
    // Asks every scan running now to stop.
    void stop_all();
    // The progress of the scan started last, running or ended; 0 before the first.
    int latest_progress() const;

  private:
    void end(const std::shared_ptr<ScanControl>& control);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ScanControl>> running_;
    std::shared_ptr<ScanControl> latest_;
};

} // namespace medialib
