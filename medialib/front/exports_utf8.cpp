// The UTF-8 handle functions: the 0.4-only build exports them under the MediaInfo_ names, the
// full build (whose MediaInfo_ names are UTF-16) under the 0.5 table's MediaInfoA_ names.
#include "MediaInfo.h"

#include "api.h"
#include "export_guard.h"

#if defined(MEDIAINFO_ONLY_0_4)
// The ## operator joins the prefix and the name into one identifier: UTF8_FUNCTION(Get) defines
// MediaInfo_Get in this build.
#define UTF8_FUNCTION(name) MediaInfo_##name
#else
#define UTF8_FUNCTION(name) MediaInfoA_##name
#endif

using namespace medialib;

void* UTF8_FUNCTION(Open)(const char* path) noexcept {
    // A null handle is also what the caller gets when opening throws.
    return guarded(nullptr, [=] { return api::open(path); });
}

void UTF8_FUNCTION(Close)(void* handle) noexcept {
    guarded([=] { api::close(handle); });
}

const char* UTF8_FUNCTION(Get)(void* handle, int streamKind, int streamNumber,
                               const char* parameter, int, int) noexcept {
    // Nothing is converted or copied here: the parameter goes on as it came, null included, and
    // the caller receives the very pointer api::get() returned, so its lifetime is settled there.
    return guarded("", [=] { return api::get(handle, streamKind, streamNumber, parameter); });
}

const char* UTF8_FUNCTION(GetI)(void* handle, int streamKind, int streamNumber, int parameterIndex,
                                int) noexcept {
    return guarded(
        "", [=] { return api::get_by_index(handle, streamKind, streamNumber, parameterIndex); });
}

const char* UTF8_FUNCTION(Inform)(void* handle) noexcept {
    // Unlike the UTF-16 export, this one needs no widening step.
    return guarded("", [=] { return api::inform(handle); });
}

int UTF8_FUNCTION(Count_Get)(void* handle, int streamKind, int) noexcept {
    return guarded(0, [=] { return api::count(handle, streamKind); });
}

#if !defined(MEDIAINFO_ONLY_0_4)

// Written with its full name instead of UTF8_FUNCTION, since this block is compiled in the full
// build alone; the macro's other name would never be used.
int MediaInfoA_State_Get(void* handle) noexcept {
    return guarded(0, [=] { return api::state(handle); });
}

const char* MediaInfoA_Option(void* handle, const char* option, const char* value) noexcept {
    return guarded("", [=] { return api::option(handle, option, value); });
}

#endif
