/*
 * Turns reports, rates and progress into plain bytes and back, and moves bytes and descriptors
 * over sockets. A report carries no names: both ends walk the kinds and parameter_names() in the
 * same order, so an encoder and its decoder must change together. The decoders compare counts and
 * lengths with what arrived before using them, and answer nullopt for the whole input when
 * something does not fit. send_frame() puts a kind and a length before a payload, and FrameReader
 * takes them off again, however the stream was split.
 */
#include "worker_protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace medialib::worker {

namespace {

// Sizes the control buffers of both send_all() and receive(), so the two agree on how many
// descriptors one message can carry.
constexpr std::size_t most_fds = 4;

// Plain values as their bytes: both ends are one build on one machine.
template <typename Value> void put(std::string& out, Value value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof bytes);
    out.append(bytes, sizeof bytes);
}

// Fixes the width at four bytes; a size_t handed straight to put() would take eight on a 64-bit
// system and shift what follows.
void put_u32(std::string& out, std::uint32_t value) {
    put(out, value);
}

// Reads values off the front of bytes it does not own, so those must outlive it. A take() that
// fails consumes nothing, while a text() that fails may already have consumed its length, so
// callers give up at the first failure.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : rest_(bytes) {}

    template <typename Value> std::optional<Value> take() {
        Value value{};
        if (rest_.size() < sizeof value)
            return std::nullopt;
        // Copied, not cast: after a text of three bytes the next value starts at an unaligned
        // address.
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }
    std::optional<std::uint32_t> u32() { return take<std::uint32_t>(); }
    std::size_t left() const { return rest_.size(); }
    std::optional<std::string> text() {
        std::optional<std::uint32_t> length = u32();
        if (!length || *length > rest_.size())
            return std::nullopt;
        std::string value(rest_.substr(0, *length));
        rest_.remove_prefix(*length);
        return value;
    }
    bool at_end() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

// The order of the kinds on the wire, used by encoder and decoder alike.
constexpr StreamKind kinds[] = {StreamKind::General, StreamKind::Video, StreamKind::Audio};

// A field is its length, its bytes and its source's byte.
constexpr std::size_t field_least_bytes = sizeof(std::uint32_t) + 1;

} // namespace

// Writes two flag characters, recognised and cut, then for each kind a stream count followed by
// the fields of its streams.
std::string encode_report(const MediaReport& report) {
    std::string out;
    out += report.recognised() ? '1' : '0';
    const bool too_many = report.count(StreamKind::Video) + report.count(StreamKind::Audio) >
                          static_cast<int>(most_streams);
    out += report.cut() || too_many ? '1' : '0';
    int streams_left = static_cast<int>(most_streams);
    for (StreamKind kind : kinds) {
        // Video and audio share one cap, and video is served first: with 900 video and 200 audio
        // streams, 900 and 100 are written and the report is marked cut.
        const int streams =
            kind == StreamKind::General ? 1 : std::min(report.count(kind), streams_left);
        if (kind != StreamKind::General)
            streams_left -= streams;
        put_u32(out, static_cast<std::uint32_t>(streams));
        for (int number = 0; number < streams; ++number) {
            const StreamFields& fields = *report.stream(kind, number);
            for (int index = 0; index < fields.size(); ++index) {
                const std::string_view value =
                    std::string_view(fields.at(index)).substr(0, most_value_bytes);
                // An empty value is written too, as a zero length and its source byte, because the
                // decoder tells fields apart by position alone.
                put_u32(out, static_cast<std::uint32_t>(value.size()));
                out += value;
                out += static_cast<char>(fields.source_at(index));
            }
        }
    }
    return out;
}

std::optional<MediaReport> decode_report(std::string_view bytes) {
    // The lower bound lets the two flags be read directly below.
    if (bytes.size() < 2 || bytes.size() > most_payload_bytes(Answer::Report))
        return std::nullopt;
    MediaReport report;
    if (bytes[0] == '1')
        report.mark_recognised();
    // Done while the report is still empty: mark_cut() drops the overall rate, so calling it after
    // the fields are filled would lose a value that was sent.
    if (bytes[1] == '1')
        report.mark_cut();
    Cursor cursor(bytes.substr(2));
    std::uint32_t streams_left = most_streams;
    for (StreamKind kind : kinds) {
        std::optional<std::uint32_t> streams = cursor.u32();
        // The size of this list sets the least a stream can take. A video stream has 18 fields of
        // at least 5 bytes, 90 in all, so with 400 bytes left a count of 5 is refused, as 400 / 90
        // gives 4.
        const std::span<const std::string_view> names = parameter_names(kind);
        // Every count checked against the cap and against what arrived before a stream is made
        // for it: each field takes at least its length.
        if (!streams || (kind == StreamKind::General && *streams != 1) ||
            (kind != StreamKind::General && *streams > streams_left) ||
            *streams > cursor.left() / (names.size() * field_least_bytes))
            return std::nullopt;
        if (kind != StreamKind::General)
            streams_left -= *streams;
        for (std::uint32_t number = 0; number < *streams; ++number) {
            // A new report already has its general stream, so that one is filled in place, which
            // is why its count must be exactly 1.
            StreamFields& fields =
                kind == StreamKind::General ? report.general() : report.add_stream(kind);
            for (std::string_view name : names) {
                std::optional<std::string> value = cursor.text();
                if (!value || value->size() > most_value_bytes)
                    return std::nullopt;
                std::optional<char> source_byte = cursor.take<char>();
                std::optional<ValueSource> source =
                    source_byte ? source_from_byte(*source_byte) : std::nullopt;
                // One unknown source byte refuses the whole report, not just its field.
                if (!source)
                    return std::nullopt;
                fields.set(name, std::move(*value), *source);
            }
        }
    }
    // Bytes left over mean the two ends disagree about the layout, so the values already read
    // cannot be relied on either.
    if (!cursor.at_end())
        return std::nullopt;
    return report;
}

// FrameReader holds each frame's claimed length against this bound, so a field added to a payload
// must be counted here as well.
std::size_t most_payload_bytes(Answer kind) {
    constexpr std::size_t field = field_least_bytes + most_value_bytes;
    // Flags, three counts, the general fields, then the shared stream cap times the longer of the
    // two name lists, which covers any mix of video and audio. With 1029 bytes a field this is 14
    // + 9 * 1029 + 1000 * 18 * 1029 = 18531275.
    const std::size_t report = 2 + 3 * sizeof(std::uint32_t) +
                               parameter_names(StreamKind::General).size() * field +
                               most_streams *
                                   std::max(parameter_names(StreamKind::Video).size(),
                                            parameter_names(StreamKind::Audio).size()) *
                                   field;
    switch (kind) {
    case Answer::Headers:
    case Answer::Report:
        return report;
    case Answer::Progress:
        return sizeof(std::int32_t) + sizeof(std::int64_t);
    case Answer::Rates:
        return 2 * sizeof(std::uint32_t) + most_streams * sizeof(std::int64_t) + 2 * (1 + 8) + 8;
    case Answer::Decoders:
        return most_decoder_list_bytes;
    case Answer::Status:
        return 32;
    case Answer::Accepted:
    case Answer::Identity:
        break; // single bytes, never frames
    }
    // Bytes that match no Answer end here too; FrameReader takes the 0 as a sign that the stream
    // is broken.
    return 0;
}

namespace {

void put_rates(std::string& out, const std::vector<std::int64_t>& rates) {
    put_u32(out, static_cast<std::uint32_t>(rates.size()));
    for (std::int64_t rate : rates)
        put(out, rate);
}

bool take_rates(Cursor& cursor, std::vector<std::int64_t>& rates) {
    std::optional<std::uint32_t> count = cursor.u32();
    // Checked against the cap and what arrived before anything is reserved for it.
    if (!count || *count > most_streams || *count > cursor.left() / sizeof(std::int64_t))
        return false;
    // The count was checked against the bytes left, so each take succeeds and can be dereferenced:
    // 20 bytes left allow two rates, and a count of 3 has been refused above.
    for (std::uint32_t i = 0; i < *count; ++i)
        rates.push_back(*cursor.take<std::int64_t>());
    return true;
}

} // namespace

std::string encode_rates(const MeasuredRates& rates) {
    std::string out;
    put_rates(out, rates.video_bits_per_second);
    put_rates(out, rates.audio_bits_per_second);
    put_u32(out, static_cast<std::uint32_t>(rates.video_frame_rates.size()));
    for (const MeasuredFrameRate& rate : rates.video_frame_rates) {
        put(out, rate.frames_per_second);
        out += static_cast<char>(rate.mode);
    }
    out += rates.play_time ? '1' : '0';
    // Written even when there is no play time, as 0 after the flag '0', so the tail is always 17
    // bytes and a real play time of 0 stays distinct from none.
    put(out, rates.play_time.value_or(0));
    put(out, rates.overall_bits_per_second);
    return out;
}

namespace {

bool take_frame_rates(Cursor& cursor, std::vector<MeasuredFrameRate>& rates) {
    std::optional<std::uint32_t> count = cursor.u32();
    // An entry is a double and a mode byte, 9 bytes, so 30 bytes left allow at most 3 entries.
    // This check is what lets the takes below be dereferenced.
    if (!count || *count > cursor.left() / (sizeof(double) + 1))
        return false;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const double frames_per_second = *cursor.take<double>();
        const auto mode = static_cast<FrameRateMode>(*cursor.take<char>());
        // The cast accepts any byte, so the result is compared with the known modes before it is
        // stored.
        if (mode != FrameRateMode::Unknown && mode != FrameRateMode::Constant &&
            mode != FrameRateMode::Variable)
            return false;
        rates.push_back(MeasuredFrameRate{frames_per_second, mode});
    }
    return true;
}

} // namespace

// An empty payload fails at the first count, so nullopt covers both "no rates" and malformed
// bytes; a caller that must tell them apart has to look at the payload's size.
std::optional<MeasuredRates> decode_rates(std::string_view bytes) {
    MeasuredRates rates;
    Cursor cursor(bytes);
    if (!take_rates(cursor, rates.video_bits_per_second) ||
        !take_rates(cursor, rates.audio_bits_per_second) ||
        !take_frame_rates(cursor, rates.video_frame_rates))
        return std::nullopt;
    const std::optional<char> has_play_time = cursor.take<char>();
    const std::optional<double> play_time = cursor.take<double>();
    const std::optional<std::int64_t> overall = cursor.take<std::int64_t>();
    if (!has_play_time || !play_time || !overall || !cursor.at_end())
        return std::nullopt;
    if (*has_play_time == '1')
        rates.play_time = *play_time;
    rates.overall_bits_per_second = *overall;
    return rates;
}

// Twelve bytes without padding: the progress at offset 0, the bytes read at offset 4.
std::string encode_progress(int progress, std::int64_t bytes_read) {
    std::string out(sizeof progress + sizeof bytes_read, '\0');
    std::memcpy(out.data(), &progress, sizeof progress);
    std::memcpy(out.data() + sizeof progress, &bytes_read, sizeof bytes_read);
    return out;
}

std::optional<std::pair<int, std::int64_t>> decode_progress(std::string_view bytes) {
    int progress = 0;
    std::int64_t bytes_read = 0;
    // An exact size is asked for, so both copies below stay inside the view.
    if (bytes.size() != sizeof progress + sizeof bytes_read)
        return std::nullopt;
    std::memcpy(&progress, bytes.data(), sizeof progress);
    std::memcpy(&bytes_read, bytes.data() + sizeof progress, sizeof bytes_read);
    return std::make_pair(progress, bytes_read);
}

bool send_all(int socket, std::string_view bytes, std::span<const int> fds, int flags) {
    if (fds.size() > most_fds)
        return false;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * most_fds)] = {};
    bool first = true;
    do {
        iovec part{const_cast<char*>(bytes.data()), bytes.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // The descriptors go with the first send that succeeds. Attached to a later part as well,
        // they would reach the peer a second time.
        if (first && !fds.empty()) {
            message.msg_control = control;
            // CMSG_SPACE counts the padding after the data and CMSG_LEN does not: for one
            // descriptor on 64-bit Linux, 24 against 20 bytes. The buffer length takes the first,
            // the header the second.
            message.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
            std::memcpy(CMSG_DATA(header), fds.data(), sizeof(int) * fds.size());
        }
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL | flags);
        if (sent < 0) {
            // An interrupted send took nothing, so bytes and first are unchanged for the next
            // pass.
            if (errno == EINTR)
                continue;
            return false;
        }
        first = false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    } while (!bytes.empty());
    return true;
}

// A 12-byte Progress payload becomes 17 bytes: the kind, four bytes of length, the payload. A
// write may take only part of them, so two threads must not send frames on one socket at the same
// time, or their parts could mix.
bool send_frame(int socket, Answer kind, std::string_view payload) {
    std::string frame(1, static_cast<char>(kind));
    put_u32(frame, static_cast<std::uint32_t>(payload.size()));
    frame += payload;
    // Plain writes: a confined child may not use sendmsg, and the worker ignores SIGPIPE for it.
    std::string_view rest = frame;
    while (!rest.empty()) {
        const ssize_t written = ::write(socket, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<Received> receive(int socket, std::size_t most, int flags) {
    Received received;
    received.bytes.resize(most);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * most_fds)] = {};
    iovec part{received.bytes.data(), most};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    // The full buffer is offered; if more descriptors come than fit, the kernel sets MSG_CTRUNC,
    // which is tested at the end.
    message.msg_controllen = sizeof control;
    ssize_t got = 0;
    do
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC | flags);
    while (got < 0 && errno == EINTR);
    // Zero is no error here: it returns as empty bytes, the end of the stream. With MSG_DONTWAIT,
    // having nothing to read is also nullopt.
    if (got < 0)
        return std::nullopt;
    received.bytes.resize(static_cast<std::size_t>(got));
    // Runs before the truncation test on purpose: the descriptors are already open in this
    // process, and returning without giving them an owner would leak them.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // cmsg_len includes the header: two descriptors on 64-bit Linux give (24 - 16) / 4 = 2.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            received.fds.emplace_back(fd);
        }
    }
    // A request cut short is no request; its descriptors close with it.
    if (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
        return std::nullopt;
    return received;
}

// The byte is needed as well as the descriptor, since a stream socket carries control data only
// along with at least one byte of real data. The sender keeps its own pidfd open; the receiver
// gets a new descriptor.
bool send_identity(int socket, int pidfd) {
    const int identity[] = {pidfd};
    const char byte = static_cast<char>(Answer::Identity);
    return send_all(socket, {&byte, 1}, identity);
}

std::optional<UniqueFd> receive_identity(int socket) {
    // Asks for a single byte so that frames queued behind it stay in the socket for FrameReader.
    // It does not wait, so a call made before the Identity has arrived gives nullopt too.
    std::optional<Received> identity = receive(socket, 1, MSG_DONTWAIT);
    if (!identity || identity->bytes.size() != 1 ||
        identity->bytes[0] != static_cast<char>(Answer::Identity) || identity->fds.size() != 1)
        return std::nullopt;
    return std::move(identity->fds[0]);
}

// Call it until it gives nullopt after each add(), as one read may bring several frames or only
// part of one.
std::optional<FrameReader::Frame> FrameReader::next() {
    constexpr std::size_t header = 5;
    if (broken_ || pending_.size() < header)
        return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, pending_.data() + 1, sizeof length);
    // A kind no request has, or more than its kind can need: the child is not ours any more.
    const std::size_t most = most_payload_bytes(static_cast<Answer>(pending_[0]));
    // Judged as soon as the five header bytes are in, so a false length is refused without first
    // collecting that much payload.
    if (most == 0 || length > most) {
        broken_ = true;
        pending_.clear();
        return std::nullopt;
    }
    // A Progress frame needs 17 bytes; with 10 pending nothing is removed, and a later call starts
    // again from the same header.
    if (pending_.size() - header < length)
        return std::nullopt;
    Frame frame{static_cast<Answer>(pending_[0]), pending_.substr(header, length)};
    // Removes just this frame: of 20 pending bytes with a 17-byte frame in front, the 3 left begin
    // the next header.
    pending_.erase(0, header + length);
    return frame;
}

} // namespace medialib::worker
