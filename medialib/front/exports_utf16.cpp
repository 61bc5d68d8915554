// The full build: the 0.5 table's UTF-16 functions under the MediaInfo_ names.
#include "MediaInfo.h"

#if !defined(MEDIAINFO_ONLY_0_4)

#include "api.h"
#include "export_guard.h"
#include "utf16.h"

#include <optional>
#include <string>

using namespace medialib;

namespace {

// Keeps a converted argument alive for the call; null stays null.
std::optional<std::string> narrow(const char16_t* text) {
    // Null and empty stay two different things: a null argument gives nullopt, which pointer_to()
    // turns back into null, while u"" gives a string and so a pointer that is not null.
    if (!text)
        return std::nullopt;
    return utf16_to_utf8(text);
}

// The pointer belongs to the optional passed in, so that optional has to live as long as the
// pointer is used.
const char* pointer_to(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

} // namespace

void* MediaInfo_Open(const char16_t* path) noexcept {
    // The temporary from narrow() lives to the end of this full expression, so the path is still
    // there while open() runs. Storing the pointer in a variable first would leave it dangling.
    return guarded(nullptr, [=] { return api::open(pointer_to(narrow(path))); });
}

void MediaInfo_Close(void* handle) noexcept {
    guarded([=] { api::close(handle); });
}

// The two unnamed numbers are part of the exported signature and have no effect on the answer.
const char16_t* MediaInfo_Get(void* handle, int streamKind, int streamNumber,
                              const char16_t* parameter, int, int) noexcept {
    return guarded(u"", [=] {
        // A named local, so the converted name outlives the lookup. Conversion and widening both
        // happen inside guarded(), so running out of memory in either answers u"" as a failed
        // lookup would.
        std::optional<std::string> name = narrow(parameter);
        return api::widen_for_handle(handle,
                                     api::get(handle, streamKind, streamNumber, pointer_to(name)));
    });
}

const char16_t* MediaInfo_GetI(void* handle, int streamKind, int streamNumber, int parameterIndex,
                               int) noexcept {
    return guarded(u"", [=] {
        return api::widen_for_handle(
            handle, api::get_by_index(handle, streamKind, streamNumber, parameterIndex));
    });
}

const char16_t* MediaInfo_Inform(void* handle) noexcept {
    // The report is made in UTF-8 first and widened as a whole, so this layer needs no layout code
    // of its own.
    return guarded(u"", [=] { return api::widen_for_handle(handle, api::inform(handle)); });
}

const char16_t* MediaInfo_Option(void* handle, const char16_t* option,
                                 const char16_t* value) noexcept {
    return guarded(u"", [=] {
        // Both converted texts are kept in locals until the answer has been widened. A null option
        // or value reaches api::option() as null, not as an empty text.
        std::optional<std::string> name = narrow(option);
        std::optional<std::string> setting = narrow(value);
        return api::widen_option_answer(api::option(handle, pointer_to(name), pointer_to(setting)));
    });
}

int MediaInfo_State_Get(void* handle) noexcept {
    return guarded(0, [=] { return api::state(handle); });
}

int MediaInfo_Count_Get(void* handle, int streamKind, int) noexcept {
    return guarded(0, [=] { return api::count(handle, streamKind); });
}

#endif
