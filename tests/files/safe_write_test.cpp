/*
 * Checks that replacing a file either succeeds whole or leaves what was there. Some tests write in
 * one call through write_file_safely; another uses SafeFile, where open comes first, then writes
 * to its stream, then commit, and without a commit nothing reaches the target. Counting directory
 * entries afterwards shows up a forgotten temporary whatever its name.
 */
#include "files/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_dir.h"

namespace {

using plat::test::TempDir;
namespace fs = std::filesystem;

TEST(SafeWrite, ReplacesAFileWholeAndLeavesNothingBeside) {
    TempDir dir;
    const std::string path = dir.write("shot.png", "old");
    std::string error;
    ASSERT_TRUE(plat::write_file_safely(path, "new contents", error)) << error;
    EXPECT_EQ(TempDir::read(path), "new contents");
    ASSERT_TRUE(plat::write_file_safely(dir / "fresh.png", "made", error)) << error;
    EXPECT_EQ(TempDir::read(dir / "fresh.png"), "made");
    // Just shot.png and fresh.png: a temporary left by either write would make it three.
    EXPECT_EQ(dir.entries(), 2u);
}

// Nothing that is not a regular file is replaced or written through.
TEST(SafeWrite, RefusesLinksFifosAndFoldersAndLeavesThemAsTheyWere) {
    TempDir dir;
    const std::string victim = dir.write("victim", "keep");
    fs::create_symlink(victim, dir / "link.png");
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.png");
    for (const std::string name : {"link.png", "fifo.png", "folder.png"}) {
        std::string error;
        EXPECT_FALSE(plat::write_file_safely(dir / name, "x", error)) << name;
        EXPECT_EQ(error, dir / name + ": not a regular file, left as it is");
    }
    EXPECT_EQ(TempDir::read(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    // These are victim, link.png, fifo.png and folder.png, so no refused write left a temporary
    // behind.
    EXPECT_EQ(dir.entries(), 4u);
}

// A write that fails before the rename leaves the old file and no temporary.
TEST(SafeWrite, AFailedWriteLeavesTheOldFile) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    const std::string path = (dir.path() / "sub" / "plot.png").string();
    dir.write("sub/plot.png", "old");
    plat::SafeFile file;
    std::string error;
    ASSERT_TRUE(file.open(path, error)) << error;
    std::fputs("half of it", file.stream());
    // The target turns into something that may not be replaced meanwhile.
    fs::remove(path);
    // open accepted the path while it was a regular file, so commit has to look at the target
    // again to catch the change.
    fs::create_directory(path);
    EXPECT_FALSE(file.commit(error));
    EXPECT_EQ(error, path + ": not a regular file, left as it is");
    EXPECT_TRUE(fs::is_directory(path));
    // The one entry left in sub is the folder plot.png; the half-written temporary is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 1);

    // An uncommitted file goes with its object.
    {
        plat::SafeFile abandoned;
        ASSERT_TRUE(abandoned.open(dir / "never.png", error)) << error;
        std::fputs("never", abandoned.stream());
    }
    EXPECT_FALSE(fs::exists(dir / "never.png"));
    // Just sub: the abandoned file left no temporary in the top folder either.
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(SafeWrite, AFolderThatIsNotThereIsAnError) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(plat::write_file_safely(dir / "none/x.png", "x", error));
    EXPECT_EQ(error, dir / "none/x.png" + ": cannot write: No such file or directory");
}

}  // namespace
