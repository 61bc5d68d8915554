#pragma once

#include "measured_rates.h"
#include "media_report.h"
#include "unique_fd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What MediaInfo.so and its worker process (spurlupe-worker) say to each other.
//
// MediaInfo.so -> worker, over the worker's socket (SOCK_SEQPACKET, one message per request):
// the request kind and the file's name (for its extension), with two descriptors: the file,
// opened and checked by MediaInfo.so, and the analysis's own socket. The worker acknowledges
// each request at once with the byte 'K' on the analysis's socket and hands it to a child of
// its own, which answers over that socket and ends; the worker itself answers only Status.
// Before any request the worker sends one Start message: "1" when the engine is loaded, else
// why it could not be.
//
// Child -> MediaInfo.so, over the analysis's socket (SOCK_STREAM): after the worker's 'K',
// first the byte 'I' carrying
// a pidfd of the child, by which it can be ended at any moment; then frames of a kind byte, a
// 32-bit length and the payload. MediaInfo.so -> child: the single byte 'S' asks it to stop.
namespace medialib::worker {

enum class Request : char {
    Analyse = 'A',  // answers Headers, then Report
    Rates = 'M',    // answers Progress frames, then Rates
    Decoders = 'D', // answers Decoders
    Status = 'W',   // answers Status, from the worker itself: no child, no file
};

// A whole-file read: no time limit (the file's size and the user's stop bound it), progress
// frames while it runs.
inline bool reads_whole_file(Request kind) {
    return kind == Request::Rates;
}

enum class Answer : char {
    Accepted = 'K', // from the worker itself, at once: it has the request
    Identity = 'I', // the pidfd, before every frame
    Headers = 'H',  // a report of what the headers alone gave
    Report = 'R',   // the whole report
    Progress = 'P', // int32 progress (0..10000), int64 bytes read
    Rates = 'M',    // empty: none; else the measured rates (encode_rates)
    Decoders = 'L', // the decoder list's text
    Status = 'W',   // "warming N" or "warmed N": the decoders warmed up so far, and whether all
};

inline constexpr char stop_byte = 'S';
inline constexpr char engine_ready[] = "1";
inline constexpr std::size_t largest_request = 64 * 1024;

// What one answer may hold, whatever the child sends: a file's streams are capped at
// most_streams (libavformat's own default, which the engine sets), their values at
// most_value_bytes (a long codec or format name is under 100).
inline constexpr std::size_t most_streams = 1000;
inline constexpr std::size_t most_value_bytes = 1024;
inline constexpr std::size_t most_decoder_list_bytes = 1024 * 1024;
// The largest payload a frame of kind may carry; 0 for a kind no child sends as a frame.
std::size_t most_payload_bytes(Answer kind);

// More streams or longer values than the caps are left out, the report then marked cut.
std::string encode_report(const MediaReport& report);
std::optional<MediaReport> decode_report(std::string_view bytes);

std::string encode_rates(const MeasuredRates& rates);
std::optional<MeasuredRates> decode_rates(std::string_view bytes);

std::string encode_progress(int progress, std::int64_t bytes_read);
std::optional<std::pair<int, std::int64_t>> decode_progress(std::string_view bytes);

// Sends all of bytes, with fds attached to the first; false when the peer is gone (or, with
// MSG_DONTWAIT among flags, would have to be waited for). Never raises SIGPIPE.
bool send_all(int socket, std::string_view bytes, std::span<const int> fds = {}, int flags = 0);
// One frame by plain writes, as a confined child may send it; false when the peer is gone.
// Raises SIGPIPE then unless it is ignored, as the worker and its children ignore it.
bool send_frame(int socket, Answer kind, std::string_view payload);

// One recvmsg: what arrived (empty at the end of the stream), and the descriptors that came
// with it, owned. nullopt on error.
struct Received {
    std::string bytes;
    std::vector<UniqueFd> fds;
};
std::optional<Received> receive(int socket, std::size_t most, int flags = 0);

// A child's Identity: the byte with its pidfd attached. Sent by the child itself, or for a child
// forked ahead by the worker, which has its pidfd from it.
bool send_identity(int socket, int pidfd);
// The pidfd of an Identity waiting on socket; nothing after it is read. nullopt when what waits
// is no Identity.
std::optional<UniqueFd> receive_identity(int socket);

// Splits a byte stream into frames.
class FrameReader {
  public:
    struct Frame {
        Answer kind;
        std::string payload;
    };

    void add(std::string_view bytes) {
        if (!broken_)
            pending_ += bytes;
    }
    // The next whole frame, if one has arrived.
    std::optional<Frame> next();
    // True once a frame claimed a kind or a length no answer has: nothing more is taken then.
    bool broken() const { return broken_; }

  private:
    std::string pending_;
    bool broken_ = false;
};

} // namespace medialib::worker
