// Starts a program on the X display and times its window: from the start to the first
// top-level window being mapped, and to the last change of that window's picture, once it has
// stayed the same for a while (the window is then drawn and filled in). Then reads the
// program's peak memory (VmHWM) and ends it. For bench/startup.sh, on an X server of its own
// where nothing else makes windows.
//
// Usage: window_timer [-s SETTLE_MS] PROGRAM [ARGUMENT...]
// Prints mapped_ms=, painted_ms=, vmhwm_kib= and picture= (a hash of the settled picture).
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// FNV-1a: enough to tell one picture from another.
std::uint64_t hash_of(const std::uint8_t* bytes, int length) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Zero when the window cannot be read (not yet viewable).
std::uint64_t picture_of(xcb_connection_t* x, xcb_window_t window) {
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
    if (!geometry)
        return 0;
    ReplyPtr<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x,
                            xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr),
        &std::free);
    if (!image)
        return 0;
    return hash_of(xcb_get_image_data(image.get()), xcb_get_image_data_length(image.get()));
}

long peak_memory_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    double settle_ms = 1000;
    if (argc > 2 && std::strcmp(argv[1], "-s") == 0) {
        settle_ms = std::atof(argv[2]);
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [-s SETTLE_MS] PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[first]);
        return 1;
    }
    const auto give_up = start + std::chrono::seconds(20);

    xcb_window_t window = XCB_NONE;
    Clock::time_point mapped;
    pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
    while (window == XCB_NONE && Clock::now() < give_up) {
        poll(&connection, 1, 5);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && window == XCB_NONE) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) {
                    window = map->window;
                    mapped = Clock::now();
                }
            }
            std::free(event);
        }
    }

    int result = 0;
    if (window == XCB_NONE) {
        std::fprintf(stderr, "no window within 20 s\n");
        result = 1;
    } else {
        std::uint64_t picture = 0;
        Clock::time_point changed = mapped;
        while (Clock::now() < give_up && milliseconds(Clock::now() - changed) < settle_ms) {
            const std::uint64_t now = picture_of(x, window);
            if (now != picture) {
                picture = now;
                changed = Clock::now();
            }
            usleep(2000);
        }
        std::printf("mapped_ms=%.1f\npainted_ms=%.1f\nvmhwm_kib=%ld\npicture=%016llx\n",
                    milliseconds(mapped - start), milliseconds(changed - start),
                    peak_memory_kib(pid), static_cast<unsigned long long>(picture));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return result;
}
