// The main of every test program. A program whose cases all passed but some
// skipped (a missing tool or data file) says so on a line of its own, which
// the build's test registration turns into a skipped test; a failure stays
// a failure.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (result == 0 && run.skipped_test_count() > 0)
        std::printf("ts-test: %d of %d tests skipped\n", run.skipped_test_count(), run.test_to_run_count());
    return result;
}
