#pragma once

#include <cstdint>

namespace medialib {

// How much processor time a direct open may spend without libavformat finding anything new in
// the file. Real headers, however large, keep yielding streams, index entries and packets; a
// file that is mostly filler (endless tiny structures a demuxer walks one by one, or a long
// stretch it searches through) yields nothing, and the budget runs out after a fixed amount of
// work whatever the file's size. The time counted is the opening thread's own, so a loaded
// machine does not cut real files short; time spent fetching the file's bytes is left out, so
// neither does a slow disk, nor reading a large attachment or table in one piece.
// Measured: the 12 MiB of tables of one track of a 10-hour MP4 take about 0.09 s between two
// findings, well within the budget.
class WorkBudget {
  public:
    static constexpr std::int64_t nanoseconds_without_finding = 300'000'000;

    WorkBudget();

    // findings: a count that grows whenever something new is found. False from the first call
    // that finds the budget spent, and from then on.
    bool allows(std::int64_t findings);

    // The work done while one of these lives is not counted.
    class NotCounted {
      public:
        explicit NotCounted(WorkBudget& budget);
        ~NotCounted();
        NotCounted(const NotCounted&) = delete;
        NotCounted& operator=(const NotCounted&) = delete;

      private:
        WorkBudget& budget_;
        std::int64_t start_;
    };

  private:
    std::int64_t counted_nanoseconds() const;

    std::int64_t findings_ = 0;
    std::int64_t not_counted_ = 0;
    std::int64_t counted_at_finding_ = 0;
    bool spent_ = false;
};

} // namespace medialib
