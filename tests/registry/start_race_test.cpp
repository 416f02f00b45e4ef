// Two registries on one runtime folder stand for two programs: their locks
// are the open files', so they meet as two processes would.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "registry/session_registry.h"
#include "temp_dir.h"

namespace {

class StartRace : public testing::Test {
protected:
    // dir is built before this body runs, so the folder exists when its mode is narrowed to the
    // owner, and the tests make their registries only afterwards.
    StartRace() { chmod(dir.path().c_str(), 0700); }
    plat::test::TempDir dir;
    const std::u16string gauge = u"Voltrim", untitled = u"", other_title = u"Other";
};

}  // namespace

TEST_F(StartRace, OfTwoThatLookTogetherTheSecondFindsAWindowAndTheFirstMakesIts) {
    plat::SessionRegistry first(dir.path().c_str(), true), second(dir.path().c_str(), true);
    ASSERT_TRUE(first.usable()) << first.problem();
    EXPECT_FALSE(first.find(gauge, &untitled)) << "nothing is there yet";
    // The first's empty-handed find leaves word that a start is under way, and that is what the
    // second finds. Swapping the two calls would swap the roles.
    EXPECT_TRUE(second.find(gauge, &untitled)) << "the first is about to make its window";
    EXPECT_TRUE(first.claim(gauge));
    EXPECT_FALSE(second.claim(gauge));
    // Claimed with no window entered yet: there, though it cannot be asked.
    const auto found = second.find(gauge, &untitled);
    ASSERT_TRUE(found);
    EXPECT_TRUE(second.exists(*found));
    first.release(gauge);
    EXPECT_FALSE(second.exists(*found)) << "the claim went with the window";
}

TEST_F(StartRace, AStartNoWindowFollowedIsGivenUpAtTheWait) {
    plat::SessionRegistry looker(dir.path().c_str(), true), later(dir.path().c_str(), true);
    EXPECT_FALSE(looker.find(u"EdStatusPower", nullptr));
    std::vector<pollfd> fds;
    // Coming to the wait with no window made gives up the start that find announced, so the later
    // registry finds nothing and can claim the class.
    looker.watch({}, fds);
    EXPECT_FALSE(later.find(u"EdStatusPower", nullptr));
    EXPECT_TRUE(later.claim(u"EdStatusPower"));
}

// Another process's window (a program passes over its own entries).
TEST_F(StartRace, AWindowUnderAnotherTitleIsNotFoundAndHoldsTheClass) {
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    // Forked before either side makes a registry, so each opens the folder's files for itself and
    // inherits no lock from the other.
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        close(ready[0]);
        // If the child kept its own copy of this writing end, its read below would not end when
        // the parent closes done.
        close(done[1]);
        plat::SessionRegistry registry(dir.path().c_str(), true);
        auto window = registry.claim(gauge) ? registry.enter(gauge, other_title) : nullptr;
        char byte = window ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        (void)!read(done[0], &byte, 1);
        // Leaves without running destructors, so registry and window are held until the process
        // itself ends and the kernel closes its files.
        _exit(0);
    }
    // With the parent's copy closed, a child that dies early makes the read below return 0 instead
    // of blocking.
    close(ready[1]);
    close(done[0]);
    char up = 0;
    ASSERT_EQ(read(ready[0], &up, 1), 1);
    ASSERT_EQ(up, 1) << "the other process entered no window";
    plat::SessionRegistry looker(dir.path().c_str(), true);
    EXPECT_FALSE(looker.find(gauge, &untitled));
    EXPECT_TRUE(looker.find(gauge, &other_title));
    EXPECT_TRUE(looker.find(gauge, nullptr));
    EXPECT_FALSE(looker.claim(gauge));
    close(done[1]);
    int status = 0;
    // The child must be gone before the last claim, since its hold on the class ends with the
    // process.
    waitpid(owner, &status, 0);
    EXPECT_TRUE(looker.claim(gauge)) << "the class went with its program";
}

// The layer's own popup classes are every program's.
TEST_F(StartRace, PopupClassesAreNeverClaimed) {
    plat::SessionRegistry a(dir.path().c_str(), true), b(dir.path().c_str(), true);
    EXPECT_FALSE(a.find(u"#32768", nullptr));
    EXPECT_FALSE(b.find(u"#32768", nullptr));
    EXPECT_TRUE(a.claim(u"#32768"));
    EXPECT_TRUE(b.claim(u"#32768"));
}
