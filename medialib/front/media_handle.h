#pragma once

#include "media_report.h"
#include "regular_file.h"
#include "scan_control.h"

#include <memory>
#include <optional>
#include <string>

namespace medialib {

// What one Open produced, plus the buffers that keep the last returned texts alive until the
// next call on the same handle.
class MediaHandle {
  public:
    // described: the file the report is about (a script's target, for a script); file: the
    // descriptor the analysis read it through, kept for the measurement, which must read the
    // same file (none for a file not recognised as media, which is never measured).
    MediaHandle(MediaReport report, std::string described,
                std::optional<RegularFile> file = std::nullopt)
        : report_(std::move(report)), described_(std::move(described)) {
        if (report_.recognised())
            file_ = std::move(file);
    }

    const MediaReport& report() const { return report_; }
    MediaReport& report() { return report_; }
    const std::string& described_file() const { return described_; }

    // The analysed file, taken before its analysis began; null when none is kept.
    const RegularFile* file() const { return file_ ? &*file_ : nullptr; }

    // Why the last Measure answered nothing (MediaInfo.h names the words); "" after one that
    // measured, and before any.
    const std::string& measure_failure() const { return measure_failure_; }
    void set_measure_failure(std::string why) { measure_failure_ = std::move(why); }

    // The handle's rate measurement, shared with the threads that watch it or stop it; set
    // once, so other threads may copy it while the handle's own thread uses the handle.
    const std::shared_ptr<ScanControl>& measurement() const { return measurement_; }
    bool measured() const { return measured_; }
    void mark_measured() { measured_ = true; }

    const char* keep(std::string text) {
        text_ = std::move(text);
        return text_.c_str();
    }
    const char16_t* keep(std::u16string text) {
        wide_text_ = std::move(text);
        return wide_text_.c_str();
    }

  private:
    MediaReport report_;
    std::string described_;
    std::optional<RegularFile> file_;
    std::string measure_failure_;
    std::shared_ptr<ScanControl> measurement_ = std::make_shared<ScanControl>();
    bool measured_ = false;
    std::string text_;
    std::u16string wide_text_;
};

} // namespace medialib
