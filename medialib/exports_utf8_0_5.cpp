// The full build: the 0.5 table's UTF-8 functions, named MediaInfoA_.
#include "MediaInfo.h"

#if !defined(MEDIAINFO_ONLY_0_4)

#include "api.h"

using namespace medialib;

// Serves the full build's UTF-8 handle calls through the same api functions as the 0.4-only build,
// and adds state and options. The guards of the two files are opposites, so a build compiles one
// set or the other.
void* MediaInfoA_Open(const char* path) {
    return api::open(path);
}

void MediaInfoA_Close(void* handle) {
    api::close(handle);
}

const char* MediaInfoA_Get(void* handle, int streamKind, int streamNumber, const char* parameter,
                           int, int) {
    return api::get(handle, streamKind, streamNumber, parameter);
}

const char* MediaInfoA_GetI(void* handle, int streamKind, int streamNumber, int parameterIndex,
                            int) {
    return api::get_by_index(handle, streamKind, streamNumber, parameterIndex);
}

const char* MediaInfoA_Inform(void* handle) {
    return api::inform(handle);
}

int MediaInfoA_Count_Get(void* handle, int streamKind, int) {
    return api::count(handle, streamKind);
}

// Null is passed on, not refused here, because it asks for the play-time scan's progress.
int MediaInfoA_State_Get(void* handle) {
    return api::state(handle);
}

const char* MediaInfoA_Option(void*, const char* option, const char* value) {
    return api::option(option, value);
}

#endif
