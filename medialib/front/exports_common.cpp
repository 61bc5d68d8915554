// The functions of the 0.4 table that take no handle; both builds export them in UTF-8.
#include "MediaInfo.h"

#include "api.h"
#include "export_guard.h"
#include "library_texts.h"
#include "parameter_names.h"

using namespace medialib;

const char* MediaInfo_Info_Parameters(void) noexcept {
    // The text is handed out by c_str() without a copy, so the string behind it has to outlive the
    // call.
    return guarded("", [] { return parameter_list_text().c_str(); });
}

const char* MediaInfo_Info_Codecs(void) noexcept {
    // This goes through engine().decoder_list(), so a first call may have to start the worker and
    // wait for its answer.
    return guarded("", [] { return codecs_text().c_str(); });
}

const char* MediaInfo_Info_Capacities(void) noexcept {
    return guarded("", [] { return capacities_text().c_str(); });
}

const char* MediaInfo_Info_Version(void) noexcept {
    return guarded("", [] { return version_text_0_4().c_str(); });
}

int MediaInfo_Complete_Get(void) noexcept {
    // 0 means the setting is off, and also that asking for it threw.
    return guarded(0, [] { return api::complete() ? 1 : 0; });
}

void MediaInfo_Complete_Set(int complete) noexcept {
    // Any non-zero number counts as on: 1, 2 and -1 all reach set_complete() as true.
    guarded([=] { api::set_complete(complete != 0); });
}

const char* MediaInfo_Inform_Set(const char* format) noexcept {
    // The format goes on unchecked, null included; what it means is decided in
    // api::set_inform_layout().
    return guarded("", [=] { return api::set_inform_layout(format); });
}
