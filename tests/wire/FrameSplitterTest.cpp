// The splitter fed bytes: whole, and one byte at a time, must give the same frames.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "wire/FrameSplitter.h"

namespace kov::wire {
namespace {

using Status = FrameSplitter::Status;

// One row of the shared table, run by both parameterized tests below. The expected frames are in
// the order next() must hand them out.
struct SplitCase {
    const char* name;
    QByteArray input;
    // The bound counts the line without its line feed, and a CR just before that is not counted
    // either. With a bound of 10, ["123456"] fits exactly, while the same value followed by a
    // space is 11 bytes and is refused.
    qsizetype maxBytes;
    QList<QByteArray> frames;
    Status last;  // what next() says once the frames are out
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name.
void PrintTo(const SplitCase& input, std::ostream* out) {
    *out << input.name;
}

std::vector<SplitCase> splitCases() {
    // The rows with no line feed show two outcomes: {"a":[1]} is within its bound and waits, but
    // 12345678901 is already 11 bytes against 10 and is refused without waiting for the line's
    // end.
    return {
        {"OneLine", "{\"a\":1}\n", 100, {"{\"a\":1}"}, Status::NeedMore},
        {"TwoLines", "{\"a\":1}\n[2]\n", 100, {"{\"a\":1}", "[2]"}, Status::NeedMore},
        {"ValuesBackToBackAreOneLine",
         "{\"a\":1}{\"b\":[2,{}]}[3]\n",
         100,
         {"{\"a\":1}{\"b\":[2,{}]}[3]"},
         Status::NeedMore},
        {"GarbageAfterAValueStaysInItsLine",
         "{\"a\":1} x\n{}]\n[2]\n",
         100,
         {"{\"a\":1} x", "{}]", "[2]"},
         Status::NeedMore},
        {"BracketsAndQuotesInStrings",
         "{\"a\":\"}]\\\"{[\\\\\"}\n{}\n",
         100,
         {"{\"a\":\"}]\\\"{[\\\\\"}", "{}"},
         Status::NeedMore},
        {"WhitespaceAndCrLfAround",
         " \r\n\t{} \r\n  \n[]\r\n",
         100,
         {"{}", "[]"},
         Status::NeedMore},
        {"BlankLinesAreNoFrames", "\n  \r\n\t\n\n", 100, {}, Status::NeedMore},
        {"CompleteValueWaitsForItsLineFeed", "{\"a\":[1]}", 100, {}, Status::NeedMore},
        {"LineFeedEndsAnUnclosedFrame",
         "{\"a\":\n{\"b\":2}\n",
         100,
         {"{\"a\":", "{\"b\":2}"},
         Status::NeedMore},
        {"ScalarRunsToLineFeed", "42 \n\"x\"\n", 100, {"42", "\"x\""}, Status::NeedMore},
        {"ExactlyTheBound", "[\"123456\"]\n", 10, {"[\"123456\"]"}, Status::NeedMore},
        {"ExactlyTheBoundWithCrLf", "[\"123456\"]\r\n", 10, {"[\"123456\"]"}, Status::NeedMore},
        {"WhitespaceAfterTheValueCounts", "[\"123456\"] \n", 10, {}, Status::TooLong},
        {"CompleteFrameOverTheBound", "[\"1234567\"]\n", 10, {}, Status::TooLong},
        {"UnfinishedFrameOverTheBound", "[\"1234567890", 10, {}, Status::TooLong},
        {"UnfinishedLineOverTheBound", "12345678901", 10, {}, Status::TooLong},
        {"FramesBeforeAnOverlongOne", "[1]\n[\"1234567890\"]\n[2]\n", 10, {"[1]"}, Status::TooLong},
    };
}

// Takes frames until next() reports anything other than Frame, and hands that final status back
// through last.
QList<QByteArray> drain(FrameSplitter& splitter, Status* last) {
    QList<QByteArray> frames;
    for (;;) {
        FrameSplitter::Result result = splitter.next();
        if (result.status != Status::Frame) {
            *last = result.status;
            return frames;
        }
        frames.append(result.frame);
    }
}

class FrameSplitterTest : public testing::TestWithParam<SplitCase> {};

TEST_P(FrameSplitterTest, WholeInput) {
    const SplitCase& input = GetParam();
    FrameSplitter splitter(input.maxBytes);
    splitter.append(input.input);
    // Starts as Frame, a status drain() can never leave behind, so the check below can't pass on
    // the initial value.
    Status last = Status::Frame;
    EXPECT_EQ(drain(splitter, &last), input.frames);
    EXPECT_EQ(last, input.last);
}

TEST_P(FrameSplitterTest, OneByteAtATime) {
    const SplitCase& input = GetParam();
    FrameSplitter splitter(input.maxBytes);
    QList<QByteArray> frames;
    Status last = Status::NeedMore;
    for (char byte : input.input) {
        splitter.append(QByteArrayView(&byte, 1));
        // Draining after each byte makes the splitter resume in the middle of strings, escapes and
        // CR LF pairs. The frames of all rounds are collected, while last keeps only the latest
        // status.
        frames += drain(splitter, &last);
        // Too long is final, so the rest of the input is not fed.
        if (last == Status::TooLong) break;
    }
    EXPECT_EQ(frames, input.frames);
    EXPECT_EQ(last, input.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameSplitterTest, testing::ValuesIn(splitCases()),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

// The first line has 7 bytes against a bound of 4. The [1] after it would fit, yet the second
// next() must not skip ahead to it.
TEST(FrameSplitterStateTest, StaysFailedAfterAnOverlongMessage) {
    FrameSplitter splitter(4);
    splitter.append("[12345]\n[1]\n");
    EXPECT_EQ(splitter.next().status, Status::TooLong);
    EXPECT_EQ(splitter.next().status, Status::TooLong);
}

}  // namespace
}  // namespace kov::wire
