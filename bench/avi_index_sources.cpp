// Two ways of knowing an AVI track's chunk sizes: our own index reader on a file libavformat
// reads as a stream (as the engine opens it), and libavformat's index, which it loads when it
// may seek. For each file: each stream's byte sum and chunk count from both, whether they agree,
// and the median time of each way's open and sums over RUNS, with the process's peak memory
// after each (give one file per run for a peak of its own). libavformat's index leaves out empty
// chunks, which are frames to us.
// Run by hand; nothing here is a test.
//
// Usage: avi_index_sources [-r RUNS] FILE...   RUNS default 15
#include "avi_index.h"
#include "media_input.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using medialib::AviIndexedStream;
using medialib::MediaInput;
using medialib::RegularFile;

struct Sums {
    std::vector<std::optional<AviIndexedStream>> streams;
};

std::unique_ptr<MediaInput> open_input(const std::string& path, bool seekable) {
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return nullptr;
    return MediaInput::open(std::move(*file), path, seekable);
}

Sums ours(const std::string& path) {
    Sums sums;
    std::unique_ptr<MediaInput> input = open_input(path, false);
    for (unsigned i = 0; input && i < input->context().nb_streams; ++i)
        sums.streams.push_back(
            medialib::avi_indexed_stream(input->file(), input->context().streams[i]->index));
    return sums;
}

Sums libavformat(const std::string& path) {
    Sums sums;
    std::unique_ptr<MediaInput> input = open_input(path, true);
    for (unsigned i = 0; input && i < input->context().nb_streams; ++i) {
        AVStream* stream = input->context().streams[i];
        const int entries = avformat_index_get_entries_count(stream);
        if (entries <= 0) {
            sums.streams.emplace_back();
            continue;
        }
        AviIndexedStream indexed;
        for (int entry = 0; entry < entries; ++entry)
            indexed.bytes += avformat_index_get_entry(stream, entry)->size;
        indexed.chunks = entries;
        sums.streams.push_back(indexed);
    }
    return sums;
}

double median_ms(const std::function<Sums()>& way, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        way();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string text(const std::optional<AviIndexedStream>& stream) {
    return stream ? std::to_string(stream->bytes) + " B / " + std::to_string(stream->chunks)
                  : std::string("none");
}

} // namespace

int main(int argc, char** argv) {
    int runs = 15;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-r") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    av_log_set_level(AV_LOG_QUIET);
    for (int i = first; i < argc; ++i) {
        const std::string path = argv[i];
        // Ours first: the peak after it is its own, before libavformat's index is built.
        const Sums own = ours(path);
        const double own_ms = median_ms([&] { return ours(path); }, runs);
        const long own_peak = peak_kib();
        const Sums theirs = libavformat(path);
        const double their_ms = median_ms([&] { return libavformat(path); }, runs);
        std::printf("%s\n", path.c_str());
        for (std::size_t s = 0; s < std::max(own.streams.size(), theirs.streams.size()); ++s) {
            const auto& a = s < own.streams.size() ? own.streams[s] : std::nullopt;
            const auto& b = s < theirs.streams.size() ? theirs.streams[s] : std::nullopt;
            const bool same = a.has_value() == b.has_value() &&
                              (!a || (a->bytes == b->bytes && a->chunks == b->chunks));
            std::printf("  stream %zu: ours %s, libavformat %s%s\n", s, text(a).c_str(),
                        text(b).c_str(), same ? "" : "  DIFFERENT");
        }
        std::printf("  ours_ms=%.2f (peak %ld KiB) libavformat_ms=%.2f (peak %ld KiB)\n", own_ms,
                    own_peak, their_ms, peak_kib());
    }
    return 0;
}
