/*
 * Checks, on hand-built byte strings, how the DocType is read from an EBML header and how the end
 * of the Segment behind it is worked out. The header helper puts the id and a one-byte size before
 * the elements it is given; rows add bytes after that, or spell out the whole header where its
 * size field is the point. Finding nothing is an expected result too, for input that is cut,
 * foreign or of unknown size.
 */
#include "ebml_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using medialib::ebml_doc_type;
using medialib::ebml_segment_end;

using namespace std::string_literals;

struct HeaderCase {
    const char* what;
    // Literals with zero bytes inside need the s suffix, since a plain literal would end at the
    // first zero when converted.
    std::string bytes;
    const char* doc_type; // null: none found
};

void PrintTo(const HeaderCase& header, std::ostream* out) {
    *out << header.what;
}

// The EBML header's id, then its size as a one-byte variable-length integer.
std::string header(const std::string& content) {
    // The top bit of the size byte marks a one-byte length and the other seven hold the value:
    // version and webm are 4 + 7 = 11 bytes, giving 0x8B. Content must stay below 127 bytes, as
    // 127 would give 0xFF, the unknown size.
    return "\x1A\x45\xDF\xA3"s + static_cast<char>(0x80 | content.size()) + content;
}

// These strings are initialised from top to bottom, and webm_header further down is built from
// them, so they have to stay above it.
const std::string version = "\x42\x86\x81\x01"s;      // EBMLVersion 1
const std::string webm = "\x42\x82\x84webm"s;         // DocType "webm"
const std::string matroska = "\x42\x82\x88matroska"s; // DocType "matroska"

class DocType : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DocType, IsReadWithinTheHeaderOnly) {
    const auto found = ebml_doc_type(GetParam().bytes);
    if (GetParam().doc_type)
        EXPECT_EQ(found, std::string(GetParam().doc_type));
    else
        EXPECT_FALSE(found) << *found;
}

// An element must fit in its header: 0x90 promises 16 bytes where four follow, so nothing is
// found. Tests are named by index because the descriptions contain blanks, which GoogleTest does
// not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Headers, DocType,
    ::testing::Values(
        HeaderCase{"webm", header(version + webm) + "\x18\x53\x80\x67", "webm"},
        HeaderCase{"matroska", header(version + matroska), "matroska"},
        HeaderCase{"padded with zero bytes", header("\x42\x82\x86webm\0\0"s), "webm"},
        // An eight-byte size that says the same as a one-byte one.
        HeaderCase{"long size field", "\x1A\x45\xDF\xA3\x01\x00\x00\x00\x00\x00\x00\x08"s + webm,
                   "webm"},
        // A header whose size runs past the bytes read is searched as far as they go.
        HeaderCase{"huge header size", "\x1A\x45\xDF\xA3\x01\x7F\xFF\xFF\xFF\xFF\xFF\xF0"s + webm,
                   "webm"},
        HeaderCase{"no DocType", header(version), nullptr},
        HeaderCase{"DocType after the header", header(version) + webm, nullptr},
        HeaderCase{"element size past the header", header(version + "\x42\x82\x90webm"s), nullptr},
        HeaderCase{"huge element size",
                   header(version + "\x42\x82\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFEwebm"s), nullptr},
        HeaderCase{"unknown element size", header(version + "\x42\x82\xFFwebm"s), nullptr},
        HeaderCase{"unknown header size", "\x1A\x45\xDF\xA3\xFF"s + version + webm, nullptr},
        HeaderCase{"no length marker", header("\x00\x42\x82\x84webm"s), nullptr},
        HeaderCase{"cut inside the id", "\x1A\x45\xDF"s, nullptr},
        HeaderCase{"cut inside the size", "\x1A\x45\xDF\xA3\x40"s, nullptr},
        HeaderCase{"RIFF", "RIFF\x24\x00\x00\x00WAVE"s, nullptr}, HeaderCase{"empty", "", nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct SegmentCase {
    const char* what;
    std::string bytes;
    // Counted from the first byte of the input, not from the Segment; nullopt where no end can be
    // given.
    std::optional<std::uint64_t> end;
};

void PrintTo(const SegmentCase& segment, std::ostream* out) {
    *out << segment.what;
}

class SegmentEnd : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentEnd, IsTheSegmentsStartPlusItsStatedSize) {
    EXPECT_EQ(ebml_segment_end(GetParam().bytes), GetParam().end);
}

const std::string segment = "\x18\x53\x80\x67"s;
// 16 bytes of EBML header (id, size, version, DocType "webm"): the Segment starts at 16.
const std::string webm_header = header(version + webm);

// The first sum is the header's 16 bytes, 4 of id plus 1 of size, and the 16 stated by 0x90: 37.
// An eight-byte size field makes the middle term 12. The row whose header runs past the bytes read
// uses the input that still yields a DocType above, but the Segment's start is out of reach.
INSTANTIATE_TEST_SUITE_P(
    Headers, SegmentEnd,
    ::testing::Values(
        SegmentCase{"one-byte size", webm_header + segment + "\x90", 16 + 5 + 16},
        SegmentCase{"eight-byte size", webm_header + segment + "\x01\x00\x00\x00\x00\x01\x00\x00"s,
                    16 + 12 + 65536},
        SegmentCase{"unknown size of a live stream", webm_header + segment + "\xFF", std::nullopt},
        SegmentCase{"no Segment after the header", webm_header + "\x1F\x43\xB6\x75\x90"s,
                    std::nullopt},
        SegmentCase{"cut inside the Segment's size", webm_header + segment + "\x01\x00"s,
                    std::nullopt},
        SegmentCase{"header past the bytes read",
                    "\x1A\x45\xDF\xA3\x01\x7F\xFF\xFF\xFF\xFF\xFF\xF0"s + webm, std::nullopt},
        SegmentCase{"no EBML header", segment + "\x90", std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
