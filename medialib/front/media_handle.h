#pragma once

#include "media_report.h"

#include <string>

namespace medialib {

// What one Open produced, plus the buffers that keep the last returned texts alive until the
// next call on the same handle.
class MediaHandle {
  public:
    explicit MediaHandle(MediaReport report) : report_(std::move(report)) {}

    const MediaReport& report() const { return report_; }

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
    std::string text_;
    std::u16string wide_text_;
};

} // namespace medialib
