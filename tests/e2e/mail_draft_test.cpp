#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../support/temp_directory.hpp"
#include "run_program.hpp"

namespace pelto::e2e {
namespace {

// The addresses and the subject of a draft's header block are no words to check.
TEST(MailDraftBatchCheck, ListUnknownLeavesTheHeaderBlockOut) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "draft.txt", std::ios::binary)
        << "From: Hans Muster <hans@example.de>\n"
           "To: Erika Mustermann <erika@example.org>\n"
           "Subject: Re: Treffen\n"
           "\n"
           "Fehlr Wrot\n";
    const ProgramResult result = runProgram(
        PELTO_BINARY, {"--list-unknown", dir.dir() + "draft.txt"}, {"PELTO_HOME=" + dir.dir()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Fehlr\nWrot\n");
}

}  // namespace
}  // namespace pelto::e2e
