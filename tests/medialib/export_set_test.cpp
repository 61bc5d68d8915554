/*
 * Compares the functions that the two library builds export with two tables of names, one per
 * interface generation. The full build must offer the union of both tables, the other build the
 * first table alone. Two views are used: looking a name up in the loaded library, and listing the
 * exported functions of the library file. Only the listing can reveal a name too many. The tables
 * are the reference for all tests here, so a change to the exported interface has to be made in
 * them too.
 */
#include "elf_exports.h"
#include "shared_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<std::string> table_0_4 = {
    "MediaInfo_Open",         "MediaInfo_Close",           "MediaInfo_Get",
    "MediaInfo_GetI",         "MediaInfo_Inform",          "MediaInfo_Info_Parameters",
    "MediaInfo_Count_Get",    "MediaInfo_Complete_Get",    "MediaInfo_Complete_Set",
    "MediaInfo_Inform_Set",   "MediaInfo_Info_Capacities", "MediaInfo_Info_Codecs",
    "MediaInfo_Info_Version",
};

const std::vector<std::string> table_0_5 = {
    "MediaInfo_Open",         "MediaInfo_Close",  "MediaInfo_Inform",    "MediaInfo_GetI",
    "MediaInfo_Get",          "MediaInfo_Option", "MediaInfo_State_Get", "MediaInfo_Count_Get",
    "MediaInfo_Info_Version", "MediaInfoA_Open",  "MediaInfoA_Close",    "MediaInfoA_Inform",
    "MediaInfoA_GetI",        "MediaInfoA_Get",   "MediaInfoA_Option",   "MediaInfoA_State_Get",
    "MediaInfoA_Count_Get",
};

// The set drops the second copy of a shared name: 13 + 17 entries, less 7 shared ones, leave 23.
std::set<std::string> both_tables() {
    std::set<std::string> names(table_0_4.begin(), table_0_4.end());
    names.insert(table_0_5.begin(), table_0_5.end());
    return names;
}

TEST(ExportSet, FullBuildResolvesEveryNameOfBothTables) {
    const SharedLibrary& library = loaded(Build::Full);
    for (const std::string& name : table_0_4)
        EXPECT_TRUE(library.has(name.c_str())) << name;
    for (const std::string& name : table_0_5)
        EXPECT_TRUE(library.has(name.c_str())) << name;
}

TEST(ExportSet, FullBuildExportsNothingButTheTables) {
    // 30 table entries, 7 names shared between the tables.
    EXPECT_EQ(exported_functions(library_path(Build::Full)), both_tables());
    // Guards the tables themselves: a shared name misspelt in one of them would count as two and
    // give 24.
    EXPECT_EQ(both_tables().size(), 23u);
}

TEST(ExportSet, OnlyBuildExportsExactlyTheThirteenOf0_4) {
    const std::set<std::string> expected(table_0_4.begin(), table_0_4.end());
    EXPECT_EQ(exported_functions(library_path(Build::Only0_4)), expected);
    // A name listed twice would vanish in the set, and the size would then be 12.
    EXPECT_EQ(expected.size(), 13u);
}

TEST(ExportSet, OnlyBuildLacksEveryNameOnlyThe0_5TableHas) {
    const SharedLibrary& library = loaded(Build::Only0_4);
    for (const std::string& name : table_0_5) {
        // The expected answer differs by name: true for the 7 shared ones such as MediaInfo_Open,
        // false for the other 10, such as MediaInfo_Option or MediaInfoA_Open.
        const bool shared = std::find(table_0_4.begin(), table_0_4.end(), name) != table_0_4.end();
        EXPECT_EQ(library.has(name.c_str()), shared) << name;
    }
}

} // namespace
