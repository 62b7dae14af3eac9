// The checker's comparison core in process: what the end-to-end tests cannot make,
// a stream whose reading fails part way through a number or that delivers its bytes
// in pieces, and the block-wise reading against a whole-file model over values that
// cross the reading's block boundaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "digit_scan.h"
#include "first_integer.h"
#include "first_integer_model.h"
#include "judgement.h"
#include "test_scale.h"

namespace {

using namespace checker::testing;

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
    // An answer file of the system's temporary folder (this test links nothing of the
    // solver's test support, whose helper makes one).
    const std::string name = (std::filesystem::temp_directory_path() /
                              ("checker-core-test-" + std::to_string(std::random_device{}()))).string();
    std::ofstream(name, std::ios::binary) << "12\n";
    failing_buffer failing("12");
    std::istream output(&failing);
    const checker::judgement j = checker::judge(output, "output file o", name);
    EXPECT_EQ(j.result, checker::outcome::wrong_answer);
    EXPECT_EQ(j.message, "Cannot read output file o");
    std::istringstream good("12");
    EXPECT_EQ(checker::judge(good, "output file o", name).result, checker::outcome::accepted);
    std::filesystem::remove(name);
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

// Delivers its bytes in pieces of random sizes, each visible to in_avail() only once
// it is the get area, as a pipe delivers what its writer has written so far.
class piecewise_buffer : public std::streambuf {
public:
    piecewise_buffer(std::string bytes, uint64_t seed) : bytes_(std::move(bytes)), rng_(seed) { setg(nullptr, nullptr, nullptr); }

protected:
    int_type underflow() override {
        if (given_ == bytes_.size()) return traits_type::eof();
        const size_t sizes[] = {1, 7, 255, 4096, 65537, size_t(1) << 20};
        const size_t piece = std::min(bytes_.size() - given_, 1 + rng_() % sizes[rng_() % 6]);
        setg(bytes_.data() + given_, bytes_.data() + given_, bytes_.data() + given_ + piece);
        given_ += piece;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string bytes_;
    size_t given_ = 0;
    std::mt19937_64 rng_;
};

// The scans against a byte loop: every byte value at every position of short
// spans (the word and vector tails included), for the fast scans and the portable ones.
TEST(DigitScan, EveryByteAtEveryPositionEndsTheDigits) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t n = 0; n <= 70; ++n) {
        std::string a(n, '7');
        for (size_t i = 0; i < n; ++i) a[i] = char('0' + i % 10);
        for (size_t at = 0; at < std::max<size_t>(n, 1); ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string p = a, q = a;
                if (at < n) p[at] = char(byte);
                size_t digits = 0;
                while (digits < n && digit(p[digits])) ++digits;
                size_t common = 0;
                while (common < n && p[common] == q[common] && digit(p[common])) ++common;
                ASSERT_EQ(checker::leading_digits(p.data(), n), digits) << n << " " << at << " " << byte;
                ASSERT_EQ(checker::leading_digits_portable(p.data(), n), digits) << n << " " << at << " " << byte;
                ASSERT_EQ(checker::common_leading_digits(p.data(), q.data(), n), common) << n << " " << at << " " << byte;
                ASSERT_EQ(checker::common_leading_digits(q.data(), p.data(), n), common) << n << " " << at << " " << byte;
                ASSERT_EQ(checker::common_leading_digits_portable(p.data(), q.data(), n), common) << n << " " << at << " " << byte;
            }
        }
    }
}

// Pairs of values whose lengths, differences and ends fall just before, at and just
// after the boundaries of the reading (the first small read, the blocks, with the
// blocks shifted by leading blanks, signs and zeros), through a string stream and a
// stream that delivers pieces, against the whole-file model.
TEST(CheckerCore, BlockWiseReadingAgreesWithTheWholeFileModel) {
    std::mt19937_64 rng(2026);
    const size_t block = checker::READ_BLOCK_SIZE;
    const size_t edges[] = {0, 1, 40, 255, 256, 257, block - 1, block, block + 1, 2 * block + 255, 3 * block};
    const auto near_edge = [&] {
        const size_t e = edges[rng() % std::size(edges)];
        const size_t moved = e + (rng() % 5) - 2;
        return moved > 4 * block ? e : moved;  // no wrap below zero
    };
    const auto digits_of = [&](size_t n) {
        std::string d(n, '0');
        for (char& c : d) c = char('0' + rng() % 10);
        return d;
    };
    const char* const prefixes[] = {"", " ", "-", "+", "00", "\r\n -000"};
    const std::string suffixes[] = {"", "\r\n", " 7", "x", ".5", std::string(1, '\0')};
    uint64_t beyond_first_block = 0, equal_beyond_first_block = 0;
    for (uint64_t n = 0; n < solver::testing::scaled(150); ++n) {
        std::string lead = std::string(rng() % 3 == 0 ? near_edge() : rng() % 4, ' ') + prefixes[rng() % 6];
        std::string value = digits_of(near_edge());
        if (!value.empty()) value[0] = char('1' + rng() % 9);
        std::string other = value;
        switch (rng() % 4) {
            case 0: break;  // the same digits
            case 1:         // one digit differs, near a boundary
                if (!other.empty()) {
                    const size_t at = std::min(other.size() - 1, near_edge());
                    other[at] = char('0' + (other[at] - '0' + 1 + rng() % 9) % 10);
                }
                break;
            case 2: other.resize(std::min(other.size(), near_edge())); break;  // ends early
            default: other += digits_of(1 + rng() % 3); break;                 // goes on
        }
        const std::string a = lead + value + suffixes[rng() % 6];
        const std::string b = std::string(rng() % 3 == 0 ? near_edge() : 0, '\n') + prefixes[rng() % 6] + other +
                              suffixes[rng() % 6];
        const model_integer ma = model(a), mb = model(b);
        for (const bool piecewise : {false, true}) {
            std::istringstream whole_a(a), whole_b(b);
            piecewise_buffer pieces_a(a, n), pieces_b(b, ~n);
            std::istream stream_a(&pieces_a), stream_b(&pieces_b);
            const checker::comparison r = piecewise ? checker::compare_first_integers(stream_a, stream_b)
                                                    : checker::compare_first_integers(whole_a, whole_b);
            const std::string what = "case " + std::to_string(n) + (piecewise ? " in pieces" : "");
            ASSERT_EQ(r.equal, model_equal(ma, mb)) << what;
            ASSERT_EQ(checker::shown_value(r.contestant), model_shown(ma)) << what;
            ASSERT_EQ(checker::shown_value(r.answer), model_shown(mb)) << what;
            ASSERT_EQ(r.contestant.digits, ma.digits.size()) << what;
            ASSERT_EQ(r.answer.digits, mb.digits.size()) << what;
            if (!r.equal) {
                ASSERT_EQ(checker::mismatch_line(r), model_mismatch(ma, mb)) << what;
            }
            beyond_first_block += !piecewise && r.difference.position > block;
            equal_beyond_first_block += !piecewise && r.equal && ma.digits.size() > block;
        }
    }
    // The generator must reach past the first block, with and without a difference.
    EXPECT_GE(beyond_first_block, solver::testing::scaled(150) / 20);
    EXPECT_GE(equal_beyond_first_block, solver::testing::scaled(150) / 20);
}

}  // namespace
