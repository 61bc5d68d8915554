#include "ebml_header.h"

#include <algorithm>
#include <cstdint>

namespace medialib {

namespace {

constexpr std::uint32_t ebml_header_id = 0x1A45DFA3;
constexpr std::uint32_t doc_type_id = 0x4282;
constexpr std::uint32_t segment_id = 0x18538067;

// Reads EBML's variable-length integers: the count of leading zero bits of the first byte
// gives the length. Every read checks the bytes left, so nothing runs past the view.
class EbmlReader {
  public:
    explicit EbmlReader(std::string_view bytes) : bytes_(bytes) {}

    // An element id keeps its length marker, as the ids are written in the format's tables.
    std::optional<std::uint32_t> id() {
        std::optional<std::uint64_t> value = vint(4, true);
        return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value))
                     : std::nullopt;
    }

    // An element size without its marker; nullopt for the all-ones "unknown size" as well,
    // which a header's elements never have.
    std::optional<std::uint64_t> size() {
        const std::size_t start = at_;
        std::optional<std::uint64_t> value = vint(8, false);
        if (!value)
            return std::nullopt;
        const std::size_t length = at_ - start;
        const std::uint64_t all_ones = (std::uint64_t{1} << (7 * length)) - 1;
        if (*value == all_ones)
            return std::nullopt;
        return value;
    }

    // The next size bytes, or nullopt when fewer are left.
    std::optional<std::string_view> take(std::uint64_t size) {
        if (size > bytes_.size() - at_)
            return std::nullopt;
        std::string_view taken = bytes_.substr(at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return taken;
    }

    // The next size bytes, or all that are left when fewer.
    std::string_view take_up_to(std::uint64_t size) {
        return *take(std::min<std::uint64_t>(size, bytes_.size() - at_));
    }

    bool at_end() const { return at_ >= bytes_.size(); }
    std::size_t position() const { return at_; }

  private:
    std::optional<std::uint64_t> vint(int longest, bool keep_marker) {
        if (at_end())
            return std::nullopt;
        const auto first = static_cast<unsigned char>(bytes_[at_]);
        int length = 1;
        while (length <= 8 && !(first & (0x80 >> (length - 1))))
            ++length;
        if (length > longest || static_cast<std::size_t>(length) > bytes_.size() - at_)
            return std::nullopt;
        std::uint64_t value = keep_marker ? first : first & (0xFF >> length);
        for (int i = 1; i < length; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
        at_ += static_cast<std::size_t>(length);
        return value;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<std::string> ebml_doc_type(std::string_view first_bytes) {
    EbmlReader file(first_bytes);
    if (file.id() != ebml_header_id)
        return std::nullopt;
    std::optional<std::uint64_t> header_size = file.size();
    if (!header_size)
        return std::nullopt;
    // A header longer than the bytes at hand is searched as far as they go.
    EbmlReader elements(file.take_up_to(*header_size));
    while (!elements.at_end()) {
        std::optional<std::uint32_t> id = elements.id();
        std::optional<std::uint64_t> size = id ? elements.size() : std::nullopt;
        std::optional<std::string_view> content = size ? elements.take(*size) : std::nullopt;
        if (!content)
            return std::nullopt;
        if (*id == doc_type_id) {
            // EBML strings may be padded with zero bytes.
            return std::string(content->substr(0, content->find('\0')));
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ebml_segment_end(std::string_view first_bytes) {
    EbmlReader file(first_bytes);
    if (file.id() != ebml_header_id)
        return std::nullopt;
    std::optional<std::uint64_t> header_size = file.size();
    if (!header_size || !file.take(*header_size) || file.id() != segment_id)
        return std::nullopt;
    std::optional<std::uint64_t> segment_size = file.size();
    if (!segment_size || *segment_size > UINT64_MAX - file.position())
        return std::nullopt;
    return file.position() + *segment_size;
}

} // namespace medialib
