// The export layer's one rule: nothing thrown inside leaves an exported function.
#include "MediaInfo.h"
#include "export_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

using medialib::guarded;

// The third call uses the overload without an empty result, for callables that return nothing, so
// there is no answer to compare. The counter shows that the callable ran, and ran exactly once.
TEST(ExportGuard, PassesTheAnswerThrough) {
    EXPECT_STREQ(guarded("", [] { return "RIFF"; }), "RIFF");
    EXPECT_EQ(guarded(0, [] { return 10000; }), 10000);
    int calls = 0;
    guarded([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

// Each lambda that should give a value spells out its return type, because its body only throws:
// left to deduction the type would be void, and there would be no result to compare.
TEST(ExportGuard, AnswersTheEmptyResultForAnythingThrown) {
    EXPECT_STREQ(guarded("", []() -> const char* { throw std::bad_alloc(); }), "");
    // EXPECT_STREQ has no form for char16_t text. Copying the answer into a std::u16string makes
    // the comparison one of characters, where two bare pointers would be compared by address.
    EXPECT_EQ(
        std::u16string(guarded(u"", []() -> const char16_t* { throw std::length_error("long"); })),
        u"");
    EXPECT_EQ(guarded(nullptr, []() -> void* { throw std::runtime_error("x"); }), nullptr);
    // An int is not derived from std::exception, so this case fails if the guard catches only that
    // family.
    EXPECT_EQ(guarded(0, []() -> int { throw 42; }), 0);
    // With no result to look at, returning normally is all that can be checked here.
    EXPECT_NO_THROW(guarded([] { throw std::bad_alloc(); }));
}

// The header promises it, and the compiler holds every export's definition to its declaration.
static_assert(
    noexcept(MediaInfo_Info_Parameters()) && noexcept(MediaInfo_Info_Codecs()) && noexcept(MediaInfo_Info_Capacities()) && noexcept(
        MediaInfo_Info_Version()) && noexcept(MediaInfo_Complete_Get()) && noexcept(MediaInfo_Complete_Set(0)) && noexcept(MediaInfo_Inform_Set(nullptr)));
// The operand of noexcept is never evaluated, so none of these calls runs: the null handles and
// zeros only have to fit the parameter types. An export that loses its noexcept stops this file
// from compiling, before any test can run.
static_assert(
    noexcept(MediaInfo_Open(u"")) && noexcept(MediaInfo_Close(nullptr)) && noexcept(MediaInfo_Get(nullptr, 0, 0, u"", 0, 0)) && noexcept(
        MediaInfo_GetI(
            nullptr, 0, 0, 0,
            0)) && noexcept(MediaInfo_Inform(nullptr)) && noexcept(MediaInfo_Option(nullptr, u"",
                                                                                    u"")) && noexcept(MediaInfo_State_Get(nullptr)) && noexcept(MediaInfo_Count_Get(nullptr,
                                                                                                                                                                    0,
                                                                                                                                                                    0)));
// The same eight functions as in the block above, in their char versions, hence plain literals
// where that block has u"" ones.
static_assert(
    noexcept(MediaInfoA_Open("")) && noexcept(MediaInfoA_Close(nullptr)) && noexcept(MediaInfoA_Get(nullptr, 0, 0, "", 0, 0)) && noexcept(
        MediaInfoA_GetI(
            nullptr, 0, 0, 0,
            0)) && noexcept(MediaInfoA_Inform(nullptr)) && noexcept(MediaInfoA_Option(nullptr, "",
                                                                                      "")) && noexcept(MediaInfoA_State_Get(nullptr)) && noexcept(MediaInfoA_Count_Get(nullptr,
                                                                                                                                                                       0,
                                                                                                                                                                       0)));

} // namespace
