// The 0.4-only build: the handle functions under the MediaInfo_ names, in UTF-8.
#include "MediaInfo.h"

#if defined(MEDIAINFO_ONLY_0_4)

#include "api.h"

using namespace medialib;

// Hands the handle calls of the 0.4-only build to api and keeps no state here. C linkage comes
// from the declarations in MediaInfo.h, so a definition whose parameters differ would become a
// separate C++ overload.
void* MediaInfo_Open(const char* path) {
    return api::open(path);
}

void MediaInfo_Close(void* handle) {
    api::close(handle);
}

const char* MediaInfo_Get(void* handle, int streamKind, int streamNumber, const char* parameter,
                          int, int) {
    return api::get(handle, streamKind, streamNumber, parameter);
}

const char* MediaInfo_GetI(void* handle, int streamKind, int streamNumber, int parameterIndex,
                           int) {
    return api::get_by_index(handle, streamKind, streamNumber, parameterIndex);
}

const char* MediaInfo_Inform(void* handle) {
    return api::inform(handle);
}

// The stream number goes no further, so the answer is the kind's total.
int MediaInfo_Count_Get(void* handle, int streamKind, int) {
    return api::count(handle, streamKind);
}

#endif
