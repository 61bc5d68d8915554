// libFuzzer target: arbitrary bytes as what an analysis child sends the host, split into
// frames and each decoded as its kind says, as MediaInfo.so decodes them. Whatever arrives,
// the host holds no more than one answer can need. Built and run by scripts/fuzz.sh.
#include "worker_protocol.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using medialib::worker::Answer;
using medialib::worker::FrameReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FrameReader reader;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // In the pieces a socket might hand over: the first byte sets their size.
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] * 257;
    for (std::size_t at = 0; at < size; at += piece) {
        reader.add(bytes.substr(at, piece));
        while (std::optional<FrameReader::Frame> frame = reader.next()) {
            if (frame->payload.size() > medialib::worker::most_payload_bytes(frame->kind))
                std::abort();
            switch (frame->kind) {
            case Answer::Headers:
            case Answer::Report:
                medialib::worker::decode_report(frame->payload);
                break;
            case Answer::Rates:
                medialib::worker::decode_rates(frame->payload);
                break;
            case Answer::Progress:
                medialib::worker::decode_progress(frame->payload);
                break;
            case Answer::Accepted:
            case Answer::Status:
            case Answer::Decoders:
            case Answer::Identity:
                break;
            }
        }
        if (reader.broken())
            break;
    }
    return 0;
}
