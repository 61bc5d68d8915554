/*
 * Finds the running program through /proc and splits paths at their last slash, purely as text.
 */
#include "plattform/Programmpfad.h"

#include <filesystem>
#include <system_error>

namespace Plattform {

std::string EigenerPfad() {
    std::error_code fehler;
    auto pfad = std::filesystem::read_symlink("/proc/self/exe", fehler);
    return fehler ? std::string() : pfad.string();
}

std::string OrdnerVon(const std::string& pfad) {
    const auto trenner = pfad.find_last_of('/');
    if (trenner == std::string::npos)
        return {};
    // A slash at index 0 is the root, so "/a" gives "/" where substr would give nothing.
    return trenner == 0 ? "/" : pfad.substr(0, trenner);
}

std::string NameVon(const std::string& pfad) {
    const auto trenner = pfad.find_last_of('/');
    return trenner == std::string::npos ? pfad : pfad.substr(trenner + 1);
}

} // namespace Plattform
