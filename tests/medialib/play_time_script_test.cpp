/*
 * Checks parse_play_time_script on strings alone, without opening a target file. Each row pairs a
 * script's content with the path it should give, or null where the parser must return nothing.
 */
#include "play_time_script.h"

#include <gtest/gtest.h>

namespace {

using medialib::parse_play_time_script;

struct ScriptCase {
    const char* content;
    const char* target; // null: not a script
};

// Prints the content quoted and with its line ends escaped, so rows that differ only in "\n" or
// "\r\n" can be told apart.
void PrintTo(const ScriptCase& script, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(script.content));
}

class ScriptParse : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptParse, FindsTheTargetOfExactlyOneLine) {
    auto target = parse_play_time_script(GetParam().content);
    // The null case needs its own branch, since a std::string cannot be built from a null pointer.
    if (GetParam().target)
        EXPECT_EQ(target, std::string(GetParam().target));
    else
        EXPECT_FALSE(target) << *target;
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ScriptParse,
    ::testing::Values(ScriptCase{"DirectShowSource(\"/a/b.m1v\")\n", "/a/b.m1v"},
                      ScriptCase{"DirectShowSource(\"c d.mpg\")\r\n", "c d.mpg"},
                      ScriptCase{"DirectShowSource(\"/a/b.m1v\")", nullptr},
                      ScriptCase{"DirectShowSource(\"/a/b.m1v\")\r", nullptr},
                      ScriptCase{"DirectShowSource(\"/a/b.m1v\")\n\n", nullptr},
                      ScriptCase{"DirectShowSource(\"\")\n", nullptr},
                      ScriptCase{"DirectShowSource(\"a\"b\")\n", nullptr},
                      ScriptCase{"DirectShowSource(\"a\nb\")\n", nullptr},
                      ScriptCase{"DirectShowSource(/a/b.m1v)\n", nullptr},
                      ScriptCase{"\n", nullptr}, ScriptCase{"", nullptr}));

} // namespace
