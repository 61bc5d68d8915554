#pragma once

#include <atomic>
#include <string_view>

namespace medialib {

enum class InformLayout { Text, Csv };

// The library-wide choices the C API lets callers make.
class Settings {
  public:
    bool complete() const { return complete_; }
    void set_complete(bool complete) { complete_ = complete; }

    InformLayout inform_layout() const { return layout_; }
    // Returns false (and changes nothing) for an unknown layout name.
    bool set_inform_layout(std::string_view name);

  private:
    std::atomic<bool> complete_ = false;
    std::atomic<InformLayout> layout_ = InformLayout::Text;
};

std::string_view inform_layout_name(InformLayout layout);

} // namespace medialib
