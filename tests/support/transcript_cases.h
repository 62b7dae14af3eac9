#pragma once
// The solver's transcript: input files, each with the exit status and the output bytes
// of a run of the solver on it, in groups of cases. The committed transcript
// (tests/solver_transcript.txt) is what the native x86-64 build writes; every other
// build, the Windows one above all, must write the same bytes with the same statuses.
//
// One line a case: the environment (87=... or nothing), the input, the exit status,
// the output, as in
//     "12 3\r\n" 0 " 80\r\n"
//     87=N "0 1\r\n" 200 "Runtime error 200 at 0002:003A.\r\n"
// Bytes outside the printable ASCII range, the quote and the backslash are written
// \r, \n, \t or \xHH. The generated groups are drawn by fixed rules from a fixed seed,
// one draw a statement, so that the cases are the same on every machine.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "run_program.h"

namespace solver::testing {

struct transcript_case {
    std::string environment;  // "87=..." or empty
    std::string input;
};

struct transcript_group {
    std::string name;
    std::vector<transcript_case> cases;
};

inline std::string escaped(const std::string& bytes) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string e = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r') {
            e += "\\r";
        } else if (b == '\n') {
            e += "\\n";
        } else if (b == '\t') {
            e += "\\t";
        } else if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') {
            e += "\\x";
            e += HEX[b >> 4];
            e += HEX[b & 15];
        } else {
            e += c;
        }
    }
    return e + "\"";
}

// The transcript line of one run of `solver` on the case.
inline std::string transcript_line(const std::string& solver, const transcript_case& c) {
    run_options o;
    o.input_bytes = c.input;
    if (!c.environment.empty()) o.environment = {c.environment};
    const run_result r = run_program(solver, o);
    const std::string status = r.signal ? "signal " + std::to_string(r.signal) : std::to_string(r.exit_status);
    return (c.environment.empty() ? "" : c.environment + " ") + escaped(c.input) + " " + status + " " +
           escaped(r.output);
}

namespace detail {

// splitmix64: the same words from a seed on every machine, in explicit unsigned
// arithmetic; draws use no library distribution, whose algorithms differ.
struct draws {
    uint64_t state;
    uint64_t word() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // In [0, bound); the bias of the modulo is immaterial to the choice of test cases.
    uint64_t below(uint64_t bound) { return word() % bound; }
    // In [lo, hi) with every bit length of the distance from lo equally likely, so that
    // small and large values both come up; hi - lo below 2^63.
    uint64_t spread(uint64_t lo, uint64_t hi) {
        const uint64_t span = hi - lo;
        uint64_t bits = 0;
        while ((span >> bits) != 0) ++bits;
        const uint64_t top = uint64_t{1} << below(bits + 1);
        return lo + below(top < span ? top : span);
    }
};

inline std::string digits(draws& d, int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += char('0' + d.below(10));
    return s;
}

}  // namespace detail

inline std::vector<transcript_group> transcript_groups() {
    using detail::draws;
    std::vector<transcript_group> groups;
    const auto group = [&groups](const std::string& name) -> std::vector<transcript_case>& {
        groups.push_back({name, {}});
        return groups.back().cases;
    };
    const auto lines = [](std::vector<transcript_case>& into, std::initializer_list<const char*> tests) {
        for (const char* t : tests) into.push_back({"", std::string(t) + "\r\n"});
    };

    // The tests of the task's own table: answers, the wrap of n, the errors.
    auto& acceptance = group("acceptance");
    lines(acceptance, {"12 3", "6 0", "6 -5", "6 1", "6 2", "6 32767", "6 70000", "6 65536", "6 100000",
                       "1 32767", "4 32767", "27 1000", "3125 5", "8 27", "8 28", "2.5 0", "2.5 1", "6.00001 1",
                       "0.5 0", "0.5 1", "0 1", "-4 0", "-4 1", "1e400 3", "abc 3"});
    acceptance.push_back({"", ""});
    acceptance.push_back({"", "6"});

    // The reading rules, byte by byte.
    auto& reading = group("reading");
    const std::string zeros64(64, '0'), zeros33(33, '0');
    for (const std::string& t :
         {std::string("6 1"), std::string("  6\t2\r\n"), std::string("6\r\n\r\n2\r\n"), std::string("6\n1\n"),
          std::string("6 1 7 z\r\n9"), std::string("\0\0 6\0\0" "1\0", 8), std::string("6\x1A" "1"),
          std::string("\x1A" "6 1"), std::string("6 1\r"), std::string("6 1\r\x1A"), std::string("\r"),
          std::string("\x1A\x1A"), std::string("\xFF" "6 1"), std::string("6\x80 1"), std::string("6 1 \xFF\xFE"),
          "1" + zeros64 + " 3\r\n", "6 " + zeros33 + "5\r\n"})
        reading.push_back({"", t});
    lines(reading, {"6e0 1", "-6 1", "+6 1", ".5 1", "5. 1", ". 1", "-0 1", "1E$10 1", "1e4932 1", "1e4933 1",
                    "1e4999 1", "0e4999 1", "1e-4998 1", "1e 1", "12abc 1", "6,5 1", "0x10 1", "- 1", "6 -1",
                    "6 32768", "6 2147483647", "6 -2147483648", "6 2147483648", "6 $10", "6 $FFFFFFFF",
                    "6 -$FFFFFFFF", "6 $100000000", "6 1.5", "6 1abc", "14700823112803185001e-3 0",
                    "2470328229206232721e-342 1"});

    // The answer line of values read and written unchanged (n = 0).
    auto& writing = group("writing");
    lines(writing, {"0 0", "-0 0", "999 0", "1000 0", "-1000 0", "0.49999999999999994 0", "1.5 0", "3.5 0",
                    "99.5 0", "999.5 0", "-0.4 0", "-0.5 0", "-2.5 0", "1e-300 0", "-1e-300 0", "1e15 0",
                    "123456789012345678 0", "1e18 0", "1e19 0", "9223372036854775808 0",
                    "18446744073709551616 0", "6706545576833957494784 0", "1e35 0",
                    "999999999999999894846684784341549056 0", "-999999999999999894846684784341549056 0",
                    "1e36 0", "-1e36 0", "1e300 0", "1.7976931348623157e308 0"});

    // The two arithmetic modes where they differ, and where they agree; the long
    // search of 8 28 (93 million candidates) once, under the emulator's rules.
    auto& modes = group("modes");
    for (const char* env : {"87=N", "87=", "87=Y", "87=y"})
        for (const char* t : {"0 1", "2147483659 1", "1e19 1", "0.5 1", "12 3"})
            modes.push_back({env, std::string(t) + "\r\n"});
    modes.push_back({"87=N", "8 28\r\n"});

    // Whole numbers of every size below 2^24, a few applications each.
    auto& whole = group("whole");
    draws d{20231};
    for (int k = 0; k < 120; ++k) {
        const uint64_t x = d.spread(1, uint64_t{1} << 24);
        const uint64_t n = d.below(9);
        whole.push_back({"", std::to_string(x) + " " + std::to_string(n) + "\r\n"});
    }

    // Larger whole numbers, up to 2^44, whose searches go by factoring; and some just
    // below 2^46, whose searches pass up to 8 million candidates each (the task's 8 28
    // passes 93 million). Searches of 10^8 candidates and more are the divisor search's
    // own tests.
    auto& large = group("large");
    for (int k = 0; k < 60; ++k) {
        const uint64_t x = d.spread(uint64_t{1} << 24, uint64_t{1} << 44);
        const uint64_t n = 1 + d.below(2);
        large.push_back({"", std::to_string(x) + " " + std::to_string(n) + "\r\n"});
    }
    for (int k = 0; k < 6; ++k) {
        const uint64_t x = (uint64_t{1} << 46) - 1 - d.below(uint64_t{1} << 20);
        large.push_back({"", std::to_string(x) + " 1\r\n"});
    }
    lines(large, {"285311670611 3"});

    // Reals: digits with a point somewhere, a sign, an exponent.
    auto& reals = group("reals");
    for (int k = 0; k < 60; ++k) {
        std::string m = detail::digits(d, 1 + int(d.below(12)));
        const auto point = std::ptrdiff_t(d.below(m.size() + 1));
        m.insert(m.begin() + point, '.');
        const uint64_t sign = d.below(5);
        std::string t = (sign == 0 ? "-" : sign == 1 ? "+" : "") + m;
        if (d.below(2)) {
            // One draw a statement: the operands of one expression are evaluated in an
            // order that differs between compilers.
            t += d.below(2) ? "e" : "E";
            t += std::to_string(int64_t(d.below(30)) - 10);
        }
        reals.push_back({"", t + " " + std::to_string(d.below(4)) + "\r\n"});
    }

    // Pieces that the reading rules tell apart (numbers, separators, the end mark, bytes
    // that belong to a token), in any order.
    auto& bytes = group("bytes");
    static const char* const PIECES[] = {"6", "12", "-", "+", ".", "5", "e3", "E-2", "$1F", "$", "0",
                                         " ", " ", "\t", "\r\n", "\n", "\r", "\x1A", "\xFF", "x"};
    for (int k = 0; k < 60; ++k) {
        std::string t;
        for (uint64_t n = 1 + d.below(7); n > 0; --n) t += PIECES[d.below(std::size(PIECES))];
        if (d.below(6) == 0) t.insert(d.below(t.size() + 1), 1, '\0');
        bytes.push_back({"", t});
    }

    return groups;
}

}  // namespace solver::testing
