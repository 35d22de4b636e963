#include "Process.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

class ProcessTest : public testsupport::EnvironmentTest {};

TEST_F(ProcessTest, ArgumentsReachTheProgramUnchanged) {
    const std::string out = root() + "/args.txt";
    // A shell metacharacter in an argument is only text: nothing runs it.
    ProgramStart start{{"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(touch x)", ";rm -rf /"}};
    EXPECT_EQ(runProgramAndWait(start), 0);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "a b|$(touch x)|;rm -rf /|");
}

TEST_F(ProcessTest, InputEnvironmentAndExitStatus) {
    const std::string out = root() + "/env.txt";
    ProgramStart start{{"sh", "-c", "read line; echo \"$line $SECRET\" > \"$0\"; exit 3", out}};
    start.environment["SECRET"] = "from-env";
    start.standardInput = "from-stdin\n";
    EXPECT_EQ(runProgramAndWait(start), 3);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "from-stdin from-env");
}

TEST_F(ProcessTest, MissingProgramDoesNotStart) {
    EXPECT_EQ(runProgramAndWait({{"C:\\no\\such.exe"}}), -1);
    EXPECT_EQ(startProgram({{"no-such-program-anywhere"}}), -1);
    EXPECT_EQ(startProgram({}), -1);
}
