// Qt ends its own threads (the painting pool, the X event reader, the bus connection) when the
// application object goes, but each thread frees its Qt data only in its last moments, after
// Qt stopped waiting for it. A test program that leaves main at once can meet LeakSanitizer's
// check at exit while such a thread is still going: its data, no longer anyone's, is reported
// as a leak. So at exit, before that check, the program waits for those threads to be gone.

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

// The names Qt gives the threads it tears down at the application's end.
constexpr std::array<std::string_view, 3> QtFaeden{"Thread (pooled)", "QXcbEventQueue",
                                                   "QDBusConnection"};

bool QtFadenLaeuft() {
    std::error_code fehler;
    for (const auto& eintrag : std::filesystem::directory_iterator("/proc/self/task", fehler)) {
        std::string name;
        std::getline(std::ifstream(eintrag.path() / "comm"), name);
        if (std::find(QtFaeden.begin(), QtFaeden.end(), name) != QtFaeden.end())
            return true;
    }
    return false;
}

struct WarteAufQtFaeden {
    WarteAufQtFaeden() = default;
    WarteAufQtFaeden(const WarteAufQtFaeden&) = delete;
    WarteAufQtFaeden& operator=(const WarteAufQtFaeden&) = delete;
    ~WarteAufQtFaeden() {
        // Bounded: a thread that does not end is still scanned as a live one.
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (QtFadenLaeuft() && std::chrono::steady_clock::now() < frist)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// Made before main, so it is undone after everything Qt set up on the way, and before the
// sanitizer's own check, which is set up earlier still.
const WarteAufQtFaeden amEnde;

} // namespace
