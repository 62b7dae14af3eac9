#include "first_integer.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "digit_scan.h"

namespace checker {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }  // the "C" locale's white space

// Where the bytes go. Each page touched for the first time costs a fault, some
// microseconds, as much as reading a small file: so the first read of a stream takes
// a few bytes into a small buffer in the comparison's frame (a number of an answer
// file ends there), and only the reads after it touch the blocks. The blocks are in
// static storage, whose pages cost only where they are touched; memory mapped afresh,
// or a frame this large on the stack (probed page by page), would cost all its pages
// in every run.
//
// A read copies from the file's pages at full speed only when the bytes land at the
// same offset within a page as they have in the file (otherwise it can take several
// times as long): so every byte of the blocks goes to the page offset of its position
// in the stream, which is its position in the file when the stream starts there.
constexpr std::size_t PAGE_SIZE = 4096;
static_assert(READ_BLOCK_SIZE % PAGE_SIZE == 0 && READ_BLOCK_SIZE > PAGE_SIZE);
struct alignas(PAGE_SIZE) read_block {
    char bytes[READ_BLOCK_SIZE];
};
read_block blocks[2];

// Holds the blocks for one comparison: both programs are single-threaded, so a second
// comparison at the same time is a fault of the caller, caught in debug builds.
struct blocks_claim {
    static inline bool claimed = false;
    blocks_claim() {
        assert(!claimed);
        claimed = true;
    }
    ~blocks_claim() { claimed = false; }
    blocks_claim(const blocks_claim&) = delete;
    blocks_claim& operator=(const blocks_claim&) = delete;
};

struct first_read {
    char bytes[256];
};

// A stream's bytes, read in bulk through its buffer. A failing read (a directory, a
// device error) ends the bytes, as it ends a formatted extraction.
struct block_source {
    std::streambuf& buffer;
    first_read& first;
    read_block& block;
    uint64_t received = 0;  // bytes read from the stream so far
    const char* next = nullptr;  // the first byte not yet consumed
    const char* end = nullptr;
    bool failed = false;
    bool drained = false;  // the stream has ended, or its reading failed

    // The bytes in memory from the first not consumed on, reading more when all are
    // consumed; empty only at the stream's end.
    std::string_view bytes() {
        if (next == end && !drained) {
            const std::size_t at = std::size_t(received % PAGE_SIZE);
            char* const to = received == 0 ? first.bytes : block.bytes + at;
            const auto room = std::streamsize(received == 0 ? sizeof first.bytes : READ_BLOCK_SIZE - at);
            std::streamsize got = 0;
            try {
                // What the buffer holds already comes alone, so that a read failing
                // after it cannot take those bytes with it.
                const std::streamsize held = buffer.in_avail();
                got = std::max<std::streamsize>(buffer.sgetn(to, held > 0 ? std::min(held, room) : room), 0);
            } catch (...) {
                failed = true;
            }
            received += uint64_t(got);
            next = to;
            end = to + got;
            drained = got == 0;
        }
        return {next, std::size_t(end - next)};
    }
};

// Appends to text the first of `from` until text holds `limit` bytes.
void append_up_to(std::string& text, std::string_view from, std::size_t limit) {
    if (text.size() < limit) text.append(from.substr(0, limit - text.size()));
}

// One stream's first integer: white space, sign and leading zeros consumed at once,
// then its significant digits as they come, block by block.
struct integer_reader {
    block_source in;
    first_integer value;
    bool ended = false;  // the byte after the last digit has been seen, or the stream has ended

    integer_reader(std::istream& stream, first_read& first, read_block& block) : in{*stream.rdbuf(), first, block} {
        while (!in.bytes().empty() && is_space(*in.next)) ++in.next;
        bool minus = false;
        if (!in.bytes().empty() && (*in.next == '+' || *in.next == '-')) {
            minus = *in.next == '-';
            ++in.next;
        }
        while (!in.bytes().empty() && *in.next == '0') {
            value.present = true;
            ++in.next;
        }
        const bool digit_follows = !in.bytes().empty() && is_digit(*in.next);
        value.present = value.present || digit_follows;
        value.negative = minus && digit_follows;  // after the zeros: a non-zero value follows
        ended = !digit_follows;
    }

    // The bytes in memory from the next significant digit on (not all of them digits);
    // empty after the last digit.
    std::string_view pending() {
        if (ended) return {};
        const std::string_view b = in.bytes();
        ended = b.empty();
        return b;
    }

    // Consumes n digits, the first of pending(), and returns them. The byte after them
    // ends the number when it is in memory and not a digit; at the end of the block,
    // the next pending() tells.
    std::string_view consume(std::size_t n) {
        const std::string_view taken(in.next, n);
        append_up_to(value.head, taken, SHOWN_DIGITS_MAX);
        value.digits += n;
        in.next += n;
        if (in.next != in.end) ended = !is_digit(*in.next);
        return taken;
    }
};

}  // namespace

comparison compare_first_integers(std::istream& contestant, std::istream& answer) {
    const blocks_claim claim;
    first_read firsts[2];  // not initialised: each is read into before it is looked at
    integer_reader a(contestant, firsts[0], blocks[0]), b(answer, firsts[1], blocks[1]);
    comparison r;
    digit_difference& d = r.difference;
    std::string common_tail;  // the last CONTEXT_DIGITS common digits, at most
    uint64_t common = 0;      // significant digits the same in both, so far

    // Side by side while the digits agree: as many at once as both blocks hold.
    for (;;) {
        const std::string_view pa = a.pending(), pb = b.pending();
        if (pa.empty() && pb.empty()) break;  // both ended at the same digit count: no difference
        const std::size_t n = std::min(pa.size(), pb.size());
        const std::size_t same = n == 0 ? 0 : common_leading_digits(pa.data(), pb.data(), n);
        const std::string_view taken = a.consume(same);
        b.consume(same);
        common += same;
        common_tail.append(taken.substr(taken.size() - std::min(taken.size(), CONTEXT_DIGITS)));
        common_tail.erase(0, common_tail.size() - std::min(common_tail.size(), CONTEXT_DIGITS));
        if (same == n && n != 0) continue;  // a block is used up: read on
        if (a.ended && b.ended) break;      // both ended after the same digits
        // A digit differs, or one value has ended and the other has not.
        d.position = common + 1;
        d.before = common_tail;
        break;
    }

    // After the first difference: the rest of each value is only counted, keeping the
    // digits from the difference on for the mismatch line.
    if (d.position != 0) {
        for (auto [reader, context] : {std::pair{&a, &d.contestant}, std::pair{&b, &d.answer}}) {
            for (std::string_view p; !(p = reader->pending()).empty();)
                append_up_to(*context, reader->consume(leading_digits(p.data(), p.size())), CONTEXT_DIGITS);
        }
    }

    r.contestant = a.value;
    r.contestant.read_failed = a.in.failed;
    r.answer = b.value;
    r.answer.read_failed = b.in.failed;
    r.equal = a.value.present && b.value.present && d.position == 0 && a.value.negative == b.value.negative;
    return r;
}

std::string shown_value(const first_integer& value) {
    if (!value.present) return "none";
    if (value.digits == 0) return "0";
    std::string text = value.negative ? "-" : "";
    text += value.head;
    if (value.digits > value.head.size()) text += "...[" + std::to_string(value.digits) + " digits]";
    return text;
}

std::string mismatch_line(const comparison& result) {
    std::string line = shown_value(result.contestant) + " " + shown_value(result.answer);
    const digit_difference& d = result.difference;
    if (d.position <= SHOWN_DIGITS_MAX) return line;  // the shown digits tell where (or no digit differs)
    const auto around = [&d](const std::string& from, uint64_t digits) {
        std::string text = d.position - 1 > d.before.size() ? "..." : "";
        text += d.before;
        text += '[';
        text += from.substr(0, 1);
        text += ']';
        if (!from.empty()) text += from.substr(1);
        if (digits > d.position - 1 + from.size()) text += "...";
        return text;
    };
    line += " at digit " + std::to_string(d.position) + ": " + around(d.contestant, result.contestant.digits) +
            " vs " + around(d.answer, result.answer.digits);
    return line;
}

}  // namespace checker
