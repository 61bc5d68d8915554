// The functions of the 0.4 table that take no handle; both builds export them in UTF-8.
#include "MediaInfo.h"

#include "api.h"
#include "library_texts.h"
#include "parameter_names.h"

using namespace medialib;

const char* MediaInfo_Info_Parameters(void) {
    return parameter_list_text().c_str();
}

const char* MediaInfo_Info_Codecs(void) {
    return codecs_text().c_str();
}

const char* MediaInfo_Info_Capacities(void) {
    return capacities_text().c_str();
}

const char* MediaInfo_Info_Version(void) {
    return version_text_0_4().c_str();
}

int MediaInfo_Complete_Get(void) {
    return api::complete() ? 1 : 0;
}

void MediaInfo_Complete_Set(int complete) {
    api::set_complete(complete != 0);
}

const char* MediaInfo_Inform_Set(const char* format) {
    return api::set_inform_layout(format);
}
