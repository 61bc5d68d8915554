#pragma once
// Every call into the media library goes through Geschuetzt(): whatever goes wrong inside
// foreign code, a thrown exception or a hardware fault, reaches our caller as an ordinary
// BibliotheksFehler, so the window can handle it instead of dying with the library.

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Plattform {

class BibliotheksFehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs aufruf(kontext); SIGSEGV, SIGBUS, SIGFPE and SIGILL raised meanwhile, and any exception
// leaving it, are rethrown as BibliotheksFehler. Any thread may call it, several at once.
void SchuetzeAufruf(void (*aufruf)(void*), void* kontext);

template <typename Aufruf> auto Geschuetzt(Aufruf&& aufruf) {
    using Ergebnis = std::invoke_result_t<Aufruf&>;
    if constexpr (std::is_void_v<Ergebnis>) {
        auto fuehreAus = [&] { aufruf(); };
        SchuetzeAufruf([](void* k) { (*static_cast<decltype(fuehreAus)*>(k))(); }, &fuehreAus);
    } else {
        std::optional<Ergebnis> ergebnis;
        auto fuehreAus = [&] { ergebnis.emplace(aufruf()); };
        SchuetzeAufruf([](void* k) { (*static_cast<decltype(fuehreAus)*>(k))(); }, &fuehreAus);
        return std::move(*ergebnis);
    }
}

} // namespace Plattform
