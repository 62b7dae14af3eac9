// The checker's comparison core in process: what the end-to-end tests cannot make,
// a stream whose reading fails part way through a number.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "first_integer.h"
#include "judgement.h"

namespace {

// Delivers its bytes, then fails the next read as a file stream does on a device error.
class failing_buffer : public std::streambuf {
public:
    explicit failing_buffer(std::string bytes) : bytes_(std::move(bytes)) {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string bytes_;
};

TEST(CheckerCore, AReadThatFailsEndsTheValueAndIsRecorded) {
    failing_buffer failing(" 12");
    std::istream contestant(&failing);
    std::istringstream answer("12");
    const checker::comparison c = checker::compare_first_integers(contestant, answer);
    EXPECT_TRUE(c.contestant.present);
    EXPECT_EQ(c.contestant.digits, 2u);
    EXPECT_TRUE(c.contestant.read_failed);
    EXPECT_FALSE(c.answer.read_failed);
    EXPECT_TRUE(c.equal);  // the checker's rule: the digits read so far
}

TEST(CheckerCore, AnOutputCutShortByAReadErrorIsAWrongAnswer) {
    char name[] = "/tmp/checker-core-test-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "12\n", 3), 3);
    close(fd);
    failing_buffer failing("12");
    std::istream output(&failing);
    const checker::judgement j = checker::judge(output, "output file o", name);
    EXPECT_EQ(j.result, checker::outcome::wrong_answer);
    EXPECT_EQ(j.message, "Cannot read output file o");
    std::istringstream good("12");
    EXPECT_EQ(checker::judge(good, "output file o", name).result, checker::outcome::accepted);
    unlink(name);
}

TEST(CheckerCore, TheDifferenceOfValuesAgreeingInTheirShownDigits) {
    const std::string common(60, '3');
    std::istringstream a(common + "41"), b("+000" + common + "5");
    const checker::comparison c = checker::compare_first_integers(a, b);
    EXPECT_EQ(c.difference.position, 61u);
    EXPECT_EQ(c.difference.before, "3333333333");
    EXPECT_EQ(c.difference.contestant, "41");
    EXPECT_EQ(c.difference.answer, "5");
    const std::string shown = std::string(40, '3') + "...[";
    EXPECT_EQ(checker::mismatch_line(c),
              shown + "62 digits] " + shown + "61 digits] at digit 61: ...3333333333[4]1 vs ...3333333333[5]");
}

}  // namespace
