#pragma once

#include "media_handle.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace medialib {

// The live handles. Handles are numbers that are never reused, so a closed handle stays
// unknown even after new ones are opened; no pointer a caller passes is ever dereferenced.
class HandleRegistry {
  public:
    void* add(std::unique_ptr<MediaHandle> handle);
    // Null for a null, unknown or closed handle.
    MediaHandle* find(void* handle) const;
    // The handle's rate measurement, safe to ask from any thread while another uses or closes
    // the handle; null for a null, unknown or closed handle.
    std::shared_ptr<ScanControl> measurement(void* handle) const;
    void remove(void* handle);

  private:
    mutable std::mutex mutex_;
    std::uintptr_t last_id_ = 0;
    std::unordered_map<std::uintptr_t, std::unique_ptr<MediaHandle>> handles_;
};

} // namespace medialib
