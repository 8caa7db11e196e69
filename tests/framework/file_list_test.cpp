/*
 * Checks wildcard matching on a table of names, and directory reading on temporary trees and the
 * root: the order of entries, which ones the wildcard filters, and how an unreadable directory or
 * a reached limit is reported.
 */
#include "framework/file_list.hpp"

#include <gtest/gtest.h>

#include "support/temp_directory.hpp"

namespace pelto {

namespace {

// The slash marks directories, so the parent entry reads "../" here.
std::vector<std::string> names(const DirectoryListing& listing) {
    std::vector<std::string> out;
    for (const auto& e : listing.entries) out.push_back(e.directory ? e.name + "/" : e.name);
    return out;
}

}  // namespace

// "*.*" also takes names without a dot, but not those that begin with one. "aab" against "*ab"
// needs a retry: the star first takes nothing, fails at the second a, then takes one letter.
TEST(Wildcard, MatchesNames) {
    struct Case {
        const char* name;
        const char* wildcard;
        bool matches;
    } cases[] = {
        {"brief.txt", "*.*", true},   {"Makefile", "*.*", true},
        {"a.b.c", "*.*", true},       {"brief.txt", "*.txt", true},
        {"BRIEF.TXT", "*.txt", true}, {"brief.txt.bak", "*.txt", false},
        {"brief", "*.txt", false},    {"b1.txt", "b?.txt", true},
        {"b12.txt", "b?.txt", false}, {"abc", "a*.*", true},
        {".profile", "*.*", false},   {".profile", ".*", true},
        {"x.wob", "*.wob", true},     {"aab", "*ab", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesWildcard(c.name, c.wildcard), c.matches) << c.name << " " << c.wildcard;
}

// The wildcard filters files; directories stay, except that ".hidden" appears only when the
// wildcard itself begins with a dot.
TEST(ReadDirectory, DirectoriesThenParentThenMatchingFiles) {
    test::TempDirectory tmp;
    for (auto d : {"zeta", "Alpha", ".hidden"}) tmp.subdir(d);
    for (auto f : {"notes", "b.txt", "A.TXT", ".rc", "c.wob"}) tmp.file(f);

    EXPECT_EQ(
        names(readDirectory(tmp.dir(), "*.*", 100)),
        (std::vector<std::string>{"Alpha/", "zeta/", "../", "A.TXT", "b.txt", "c.wob", "notes"}));
    EXPECT_EQ(names(readDirectory(tmp.dir(), "*.txt", 100)),
              (std::vector<std::string>{"Alpha/", "zeta/", "../", "A.TXT", "b.txt"}));
    EXPECT_EQ(names(readDirectory(tmp.dir(), ".*", 100)),
              (std::vector<std::string>{".hidden/", "Alpha/", "zeta/", "../", ".rc"}));
}

TEST(ReadDirectory, RootHasNoParentAndFailuresAndLimitAreReported) {
    auto root = readDirectory("/", "*.*", 100000);
    // An unreadable root could leave the loop below nothing to check, so the test stops here.
    ASSERT_TRUE(root.readable);
    for (const auto& e : root.entries) EXPECT_NE(e.name, "..");

    EXPECT_FALSE(readDirectory("/no/such/directory/", "*.*", 100).readable);

    test::TempDirectory tmp;
    for (auto f : {"a", "b", "c", "d"}) tmp.file(f);
    auto cut = readDirectory(tmp.dir(), "*.*", 3);
    EXPECT_TRUE(cut.tooMany);
    // The parent entry counts towards the limit: five entries exceed 3 but just fit 5.
    EXPECT_EQ(names(cut), (std::vector<std::string>{"../", "a", "b"}));
    EXPECT_FALSE(readDirectory(tmp.dir(), "*.*", 5).tooMany);
}

}  // namespace pelto
