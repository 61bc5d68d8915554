/*
 * Charges a thread's processor time against the last new finding, less the spans covered by
 * NotCounted guards; every reading must come from the same thread, as each thread has its own
 * clock.
 */
#include "work_budget.h"

#include <ctime>

namespace medialib {

namespace {

std::int64_t thread_cpu_nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

WorkBudget::WorkBudget() : counted_at_finding_(thread_cpu_nanoseconds()) {}

std::int64_t WorkBudget::counted_nanoseconds() const {
    return thread_cpu_nanoseconds() - not_counted_;
}

bool WorkBudget::allows(std::int64_t findings) {
    if (spent_)
        return false;
    const std::int64_t now = counted_nanoseconds();
    if (findings != findings_) {
        findings_ = findings;
        counted_at_finding_ = now;
        return true;
    }
    // Exactly 300,000,000 ns still passes; one more sets spent_ for good, whatever is found later.
    spent_ = now - counted_at_finding_ > nanoseconds_without_finding;
    return !spent_;
}

WorkBudget::NotCounted::NotCounted(WorkBudget& budget)
    : budget_(budget), start_(thread_cpu_nanoseconds()) {}

WorkBudget::NotCounted::~NotCounted() {
    // Overlapping guards would subtract their common span twice.
    budget_.not_counted_ += thread_cpu_nanoseconds() - start_;
}

} // namespace medialib
