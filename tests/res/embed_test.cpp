// The resource script is read as a resource compiler reads it, and a bad
// line fails the build with the line named. Runs the embedding script the
// build runs, on scripts written here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// status is what pclose returns, a wait status and not a plain exit code, or -1 if the command
// could not be started. Zero means the script ran and succeeded. output holds both of its streams.
struct Outcome {
    int status;
    std::string output;
};

class EmbedScript : public ::testing::Test {
protected:
    // Each test gets a folder named after itself, so tests running side by side do not meet. It is
    // emptied first, so an out.cpp left by an earlier run cannot pass for a new one.
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(VOLTRIM_TEST_OUT) / (std::string("embed-") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Two bytes of BM and twelve zeros make the 14-byte file header; the four bytes of DIB!
        // are all that should be embedded.
        write("a.bmp", std::string("BM") + std::string(12, '\0') + "DIB!");
        write("blob.bin", "xyz");
        write("not.bmp", "PNG data, not a bitmap");
    }

    void write(const std::string &name, const std::string &text) {
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before embed starts another process to read it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // Writes the script as test.rc, the name the expected messages carry, and runs CMake on it.
    // The definitions come before -P, as CMake requires, and the paths are quoted so that spaces
    // survive the shell. The error stream is joined to the output because messages are looked for
    // there.
    Outcome embed(const std::string &script) {
        write("test.rc", script);
        const std::string cmd = std::string("\"") + VOLTRIM_CMAKE + "\" -DRC=\"" + (dir_ / "test.rc").string() +
                                "\" -DOUT=\"" + (dir_ / "out.cpp").string() + "\" -P \"" + VOLTRIM_EMBED_SCRIPT +
                                "\" 2>&1";
        Outcome run{-1, ""};
        FILE *p = popen(cmd.c_str(), "r");
        if (!p) return run;
        char buf[512];
        while (fgets(buf, sizeof buf, p)) run.output += buf;
        // Reached only after the output is read to its end, so the child cannot be stuck on a full
        // pipe while pclose waits for it.
        run.status = pclose(p);
        return run;
    }

    // Gives an empty string if the script wrote no out.cpp, so look at the status first.
    std::string generated() {
        std::ifstream in(dir_ / "out.cpp");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

TEST_F(EmbedScript, BadLinesFailNamingTheLine) {
    struct Case {
        const char *what;
        std::string script;
        const char *message;
    };
    const Case cases[] = {
        {"no file", "// c\nA BITMAP\n", "test.rc:2: expected NAME BITMAP"},
        {"unquoted file", "A BITMAP a.bmp\n", "test.rc:1: expected NAME BITMAP"},
        {"bad name", "\n\n1A BITMAP \"a.bmp\"\n", "test.rc:3: expected NAME BITMAP"},
        {"unknown type", "A CURSOR \"a.bmp\"\n", "test.rc:1: resource type CURSOR"},
        {"unknown flag", "A BITMAP SHINY \"a.bmp\"\n", "test.rc:1: SHINY is not a memory flag"},
        {"missing file", "A BITMAP \"a.bmp\"\nB BITMAP \"gone.bmp\"\n",
         "test.rc:2: B names gone.bmp, which does not exist"},
        {"not a bitmap", "A BITMAP \"not.bmp\"\n", "test.rc:1: not.bmp is not a .bmp file"},
        {"same name twice", "A BITMAP \"a.bmp\"\na RCDATA \"blob.bin\"\n", "test.rc:2: a is named twice"},
        {"stray text", "A BITMAP \"a.bmp\" extra\n", "test.rc:1: expected NAME BITMAP"},
    };
    for (const Case &c : cases) {
        const Outcome run = embed(c.script);
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ":\n" << run.output;
    }
}

TEST_F(EmbedScript, GoodScriptEmbedsEachFile) {
    // One script with what must be skipped or tolerated: comments of both kinds, an include,
    // leading spaces, a memory flag, a type in lower case and a carriage return at the end.
    const Outcome run = embed(
        "// resources\n#include \"resource.h\"\n/* one */\n"
        "  A BITMAP DISCARDABLE \"a.bmp\"  // the picture\n"
        "Blob rcdata \"blob.bin\"\r\n");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string cpp = generated();
    // A bitmap loses its 14-byte file header; other data is kept whole.
    EXPECT_NE(cpp.find("0x44,0x49,0x42,0x21,"), std::string::npos) << cpp;  // "DIB!"
    // Finding DIB! alone would not show that the header was dropped; the absence of BM does.
    EXPECT_EQ(cpp.find("0x42,0x4d,"), std::string::npos) << cpp;            // "BM"
    EXPECT_NE(cpp.find("0x78,0x79,0x7a,"), std::string::npos) << cpp;       // "xyz"
    EXPECT_NE(cpp.find("{u\"A\", u\"BITMAP\", data0}"), std::string::npos) << cpp;
    // Data is numbered in script order. The type comes out in capitals though written rcdata,
    // while the name keeps its case.
    EXPECT_NE(cpp.find("{u\"Blob\", u\"RCDATA\", data1}"), std::string::npos) << cpp;
}

TEST_F(EmbedScript, EmptyScriptGivesAnEmptyTable) {
    const Outcome run = embed("// nothing yet\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(generated().find("return {};"), std::string::npos);
}

}  // namespace
