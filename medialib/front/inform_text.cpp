/*
 * Writes a media report as one string, in the text layout or as semicolon-separated lines.
 * inform_text() walks the stream kinds in their fixed order and the streams of each kind by
 * number, and hands each stream to the writer for the layout. Both writers get their parameters
 * from for_each_shown(), so the choice of which ones appear is made in one place. Everything is
 * appended to the same string, whose being empty also tells that no stream has been written yet.
 */
#include "inform_text.h"

#include "parameter_names.h"

#include <algorithm>

namespace medialib {

namespace {

// Taken over the names of all kinds, not of one, so that the colons line up through the whole
// report.
std::size_t longest_name_length() {
    std::size_t longest = 0;
    for (StreamKind kind : all_stream_kinds) {
        for (std::string_view name : parameter_names(kind))
            longest = std::max(longest, name.size());
    }
    return longest;
}

std::string stream_title(StreamKind kind, int number, int count) {
    std::string title(stream_kind_title(kind));
    // A kind's only stream gets no number. With two, the titles end in " #0" and " #1", counting
    // from 0 as the exported functions' stream numbers do.
    if (count > 1)
        title += " #" + std::to_string(number);
    return title;
}

// Calls line(name, value) for each parameter the report shows.
template <typename LineWriter>
void for_each_shown(const StreamFields& fields, StreamKind kind, bool complete, LineWriter line) {
    // Names and values are matched by position alone, so the names of a kind must stand in the
    // order of its fields and be at least as many.
    auto names = parameter_names(kind);
    for (int index = 0; index < fields.size(); ++index) {
        const std::string& value = fields.at(index);
        // An empty value is left out unless complete is set; its line then has the name and
        // nothing after the separator.
        if (!value.empty() || complete)
            line(names[index], value);
    }
}

void append_text_stream(const StreamFields& fields, StreamKind kind, bool complete,
                        std::string& text) {
    // Worked out at the first call and kept. As no name is longer than this width, the resize
    // below pads and never cuts: at a width of 20, "Bitrate" gets 13 spaces.
    static const std::size_t width = longest_name_length();
    for_each_shown(fields, kind, complete, [&](std::string_view name, const std::string& value) {
        std::string padded(name);
        padded.resize(width, ' ');
        text += padded + " : " + value + "\n";
    });
}

void append_csv_stream(const StreamFields& fields, StreamKind kind, int number, bool complete,
                       std::string& text) {
    // Each line repeats kind and number, so it can be read without a title: the first video
    // stream, kind 1 and number 0, gives lines such as "1;0;Bitrate;" and the value.
    const std::string prefix =
        std::to_string(static_cast<int>(kind)) + ";" + std::to_string(number) + ";";
    for_each_shown(fields, kind, complete, [&](std::string_view name, const std::string& value) {
        text += prefix + std::string(name) + ";" + value + "\n";
    });
}

} // namespace

std::string inform_text(const MediaReport& report, InformLayout layout, bool complete) {
    std::string text;
    for (StreamKind kind : all_stream_kinds) {
        // The general stream holds the file size even before the file is recognised.
        int count = kind == StreamKind::General ? 1 : report.count(kind);
        for (int number = 0; number < count; ++number) {
            const StreamFields* fields = report.stream(kind, number);
            if (layout == InformLayout::Csv) {
                // CSV lines follow each other directly; the continue passes over the blank line
                // and title of the text layout.
                append_csv_stream(*fields, kind, number, complete, text);
                continue;
            }
            // The blank line goes before every stream but the first, so the report neither starts
            // nor ends with one.
            if (!text.empty())
                text += "\n";
            text += stream_title(kind, number, count) + "\n";
            append_text_stream(*fields, kind, complete, text);
        }
    }
    return text;
}

} // namespace medialib
