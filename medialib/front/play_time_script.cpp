/*
 * Recognises a file whose whole content is one DirectShowSource line and yields the path inside
 * it. The size check comes first, so a file above the limit is refused without being read. A
 * smaller one goes through the parser, and a relative result is then joined to the script's own
 * folder.
 */
#include "play_time_script.h"

namespace medialib {

namespace {

// Longer than any script line with a real path; a media file is almost always bigger.
constexpr std::size_t longest_script = 8192;

// Keeps the trailing slash so a name can be appended directly: "/a/b.avs" gives "/a/", and "b.avs"
// gives an empty string.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::optional<std::string> parse_play_time_script(std::string_view content) {
    constexpr std::string_view opening = "DirectShowSource(\"";
    constexpr std::string_view closing = "\")";
    if (content.ends_with("\r\n"))
        content.remove_suffix(2);
    else if (content.ends_with('\n'))
        content.remove_suffix(1);
    else
        return std::nullopt;
    if (!content.starts_with(opening) || !content.ends_with(closing))
        return std::nullopt;
    content.remove_prefix(opening.size());
    content.remove_suffix(closing.size());
    // Refuses a second call or line: DirectShowSource("a"), a line break and X("b") begin and end
    // correctly but leave quotes in the middle.
    if (content.empty() || content.find_first_of("\"\r\n") != std::string_view::npos ||
        content.find('\0') != std::string_view::npos)
        return std::nullopt;
    return std::string(content);
}

std::optional<std::string> play_time_script_target(const RegularFile& file,
                                                   const std::string& script_path) {
    if (file.size() > static_cast<std::int64_t>(longest_script))
        return std::nullopt;
    std::optional<std::string> target = parse_play_time_script(file.read_start(longest_script));
    if (target && !target->starts_with('/'))
        return folder_of(script_path) + *target;
    return target;
}

} // namespace medialib
