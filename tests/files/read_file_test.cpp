/*
 * Exercises a bounded file reader and two text helpers against real files in a temporary directory
 * that lasts for one test. The reader returns the contents or no value, and on refusal fills the
 * error string with the path, a colon and the reason, which the tests compare exactly.
 */
#include "files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_dir.h"

namespace {

using plat::test::TempDir;

TEST(ReadRegularFile, ReadsAWholeFileUpToTheLimit) {
    TempDir dir;
    const std::string path = dir.write("a.txt", std::string(1000, 'a') + "\n");
    std::string error;
    // The text is 1000 letters and a newline, 1001 bytes, so a size equal to the limit still
    // passes.
    EXPECT_EQ(plat::read_regular_file(path, 1001, error), std::string(1000, 'a') + "\n") << error;
    EXPECT_EQ(plat::read_regular_file(dir.write("empty", ""), 0, error), std::string());
}

// Each fails at once, without waiting for a writer or reading without end.
TEST(ReadRegularFile, RefusesWhatIsNotARegularFileOrTooLarge) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string big = dir.write("big", std::string(2049, 'x'));
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {dir / "fifo", dir / "fifo" + ": not a regular file"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {dir.path().string(), dir.path().string() + ": not a regular file"},
        {big, big + ": too large (limit 2 KiB)"},
        {dir / "absent", dir / "absent" + ": cannot read: No such file or directory"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_EQ(plat::read_regular_file(c.path, 2048, error), std::nullopt) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ReadRegularFile, SizesAndPrefixesReadAsAPersonWould) {
    EXPECT_EQ(plat::size_text(16u << 20), "16 MiB");
    EXPECT_EQ(plat::size_text(512u << 10), "512 KiB");
    EXPECT_EQ(plat::size_text(1000), "1000 bytes");
    EXPECT_EQ(plat::quoted_prefix("3850"), "'3850'");
    // The text is cut after 40 characters and its full length added, so a huge value stays short
    // in a message.
    EXPECT_EQ(plat::quoted_prefix(std::string(100'000, 'z')), "'" + std::string(40, 'z') + "'... (100000 characters)");
}

}  // namespace
