#include "token_match.h"

namespace checker {

namespace {

// The white space of formatted extraction in the "C" locale.
bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The next byte that is not white space, or EOF.
int skip_space(std::streambuf& in) {
    int c = in.sgetc();
    while (c != std::char_traits<char>::eof() && is_space(c)) c = in.snextc();
    return c;
}

}  // namespace

token_match match_tokens(std::istream& output, std::istream& answer) {
    token_match m;
    std::streambuf* out = output.rdbuf();
    std::streambuf* ans = answer.rdbuf();
    if (!out || !ans) return m;
    constexpr int END = std::char_traits<char>::eof();
    try {
        for (;;) {
            int a = skip_space(*ans), o = skip_space(*out);
            if (a == END || o == END) {
                m.equal = a == o;
                if (!m.equal) m.token = m.token + 1;
                return m;
            }
            ++m.token;
            // Both at the start of a token: equal byte for byte up to white space or
            // the end in both at once.
            while (a == o && a != END && !is_space(a)) {
                a = ans->snextc();
                o = out->snextc();
            }
            const bool a_ends = a == END || is_space(a), o_ends = o == END || is_space(o);
            if (!(a_ends && o_ends)) return m;
        }
    } catch (...) {
        // A stream buffer that reports a failed read by throwing (a file that is a
        // directory): the output cannot be read.
        m.read_failed = true;
        return m;
    }
}

}  // namespace checker
