/*
 * Maps the numbers given out as handles to the MediaHandle objects they own, with one mutex around
 * each access to the map.
 */
#include "handle_registry.h"

namespace medialib {

void* HandleRegistry::add(std::unique_ptr<MediaHandle> handle) {
    std::lock_guard lock(mutex_);
    // Counting up before use makes the first handle 1, so 0 is never stored and a null handle is
    // simply not found.
    const std::uintptr_t id = ++last_id_;
    handles_.emplace(id, std::move(handle));
    return reinterpret_cast<void*>(id);
}

// The lock covers the lookup alone. The registry keeps ownership, so the pointer is good only
// until remove() is called for this handle.
MediaHandle* HandleRegistry::find(void* handle) const {
    std::lock_guard lock(mutex_);
    auto found = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == handles_.end() ? nullptr : found->second.get();
}

std::shared_ptr<ScanControl> HandleRegistry::measurement(void* handle) const {
    std::lock_guard lock(mutex_);
    auto found = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
    // The shared pointer is taken while the lock still keeps the MediaHandle from being removed;
    // afterwards it stands on its own.
    return found == handles_.end() ? nullptr : found->second->measurement();
}

void HandleRegistry::remove(void* handle) {
    // Declared outside the locked block so that the MediaHandle is destroyed after the mutex is
    // released. Other threads then need not wait for its destructor.
    std::unique_ptr<MediaHandle> closing;
    {
        std::lock_guard lock(mutex_);
        auto found = handles_.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == handles_.end())
            return;
        closing = std::move(found->second);
        handles_.erase(found);
    }
}

} // namespace medialib
