#include <gtest/gtest.h>

#include <cstdlib>

namespace pelto::test {
namespace {

// The form of a new or pure-ASCII file follows the user's locale; the tests run in the C
// locale unless a test sets another, so that they do not depend on the machine.
class FixedLocale : public ::testing::Environment {
  public:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
};

const auto* const fixedLocale = ::testing::AddGlobalTestEnvironment(new FixedLocale);

}  // namespace
}  // namespace pelto::test
