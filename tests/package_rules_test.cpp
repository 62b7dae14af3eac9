// The parts of the packages that need no process, in-process: the linking read from
// ELF headers, the organiser's names and their escapes, the YAML fields verify reads,
// the answer changed for the output validator, and a package written whole or not at
// all and read back in either form.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "crafted_zip.h"
#include "package/elf_linkage.h"
#include "package/name_uuid.h"
#include "package/package_tests.h"
#include "package/statement_html.h"
#include "package/statement_pdf.h"
#include "package/statement_source.h"
#include "package/task_statement.h"
#include "emulator.h"
#include "package/cleanup_on_signal.h"
#include "package/package_io.h"
#include "verify/package_verify.h"
#include "scratch_folder.h"
#include "package/task_text.h"
#include "verify/verify_checks.h"
#include "verify/yaml_fields.h"
#include "package/zip_archive.h"

namespace organiser {
namespace {

namespace fs = std::filesystem;

// A minimal ELF executable: the header, its program headers, and bytes after them.
struct elf_segment {
    // The ELF segment kind, written as p_type; the tests below use 1 for a loaded part, 2 for the
    // dynamic section and 3 for the interpreter's path.
    uint32_t type;
    // The offset counts from the start of the whole file, so it includes the headers; the size is
    // the size in the file, written as p_filesz. p_memsz stays zero.
    uint64_t offset, address, size;
};

// The type is e_type: 1 relocatable, 2 executable, 3 shared object or position-independent
// executable. The tail follows the last program header directly, so with n segments it starts at
// 64 + 56n in a wide file and at 52 + 32n in a narrow one. A caller must work out its segment
// offsets from that.
std::string elf(bool wide, bool big_endian, uint16_t type, const std::vector<elf_segment>& segments,
                const std::string& tail) {
    // These are the fixed sizes of the ELF header and of one program header in the 64-bit and
    // 32-bit formats.
    const size_t header = wide ? 64 : 52, entry = wide ? 56 : 32;
    // Filling with zeros first means that each header field not set below reads as zero.
    std::string bytes(header + segments.size() * entry, '\0');
    // Writes the low `size` bytes of the value in the file's byte order. With value 3 and size 2,
    // a little-endian file gets 03 00 and a big-endian one 00 03.
    const auto put = [&](size_t at, uint64_t value, unsigned size) {
        for (unsigned k = 0; k < size; ++k)
            bytes[at + (big_endian ? size - 1 - k : k)] = char(value >> (8 * k) & 0xFF);
    };
    // The literal is split because a hex escape takes all hex digits that follow it: unsplit, the
    // E of ELF would become part of the escape.
    bytes.replace(0, 4, "\x7F" "ELF");
    // Byte 4 is the class (2 for 64-bit), byte 5 the byte order (2 for big-endian) and byte 6 the
    // format version. A reader needs the first two before it can decode any wider field.
    bytes[4] = wide ? 2 : 1;
    bytes[5] = big_endian ? 2 : 1;
    bytes[6] = 1;
    put(16, type, 2);
    put(wide ? 32 : 28, header, wide ? 8 : 4);  // e_phoff
    put(wide ? 54 : 42, entry, 2);              // e_phentsize
    put(wide ? 56 : 44, segments.size(), 2);    // e_phnum
    // The two layouts differ in more than field width: the 64-bit header has its flags right after
    // the type, so its offset starts at 8, while the 32-bit one has the offset at 4 and the flags
    // near the end.
    for (size_t k = 0; k < segments.size(); ++k) {
        const size_t at = header + k * entry;
        const elf_segment& s = segments[k];
        put(at, s.type, 4);
        if (wide) {
            put(at + 8, s.offset, 8), put(at + 16, s.address, 8), put(at + 32, s.size, 8);
        } else {
            put(at + 4, s.offset, 4), put(at + 8, s.address, 4), put(at + 16, s.size, 4);
        }
    }
    return bytes + tail;
}

// Dynamic entries, each a tag and a value of the file's word size.
std::string dynamic_entries(bool wide, bool big_endian, const std::vector<std::pair<uint64_t, uint64_t>>& entries) {
    // Nothing is added at the end: a caller gives the closing {0, 0} entry itself, and can leave
    // it out to make a broken section. An entry takes 16 bytes in a wide file and 8 in a narrow
    // one.
    std::string bytes;
    const unsigned size = wide ? 8 : 4;
    for (const auto& [tag, value] : entries)
        for (const uint64_t word : {tag, value})
            for (unsigned k = 0; k < size; ++k)
                bytes += char(word >> (8 * (big_endian ? size - 1 - k : k)) & 0xFF);
    return bytes;
}

TEST(ElfLinkage, ProgramHeadersOfEachKind) {
    // The p_type values of the ELF standard.
    constexpr uint32_t LOAD = 1, DYNAMIC = 2, INTERP = 3;
    // 64-bit: header 64 + 2 program headers of 56: the tail starts at 176.
    const std::string interpreter = "/lib64/ld-linux-x86-64.so.2";
    // The segment's size is one more than the path's length, as the closing NUL belongs to the
    // string in the file.
    const std::string with_interpreter =
        elf(true, false, 3, {{LOAD, 0, 0, 1000}, {INTERP, 176, 176, interpreter.size() + 1}}, interpreter + '\0');
    // 32-bit big-endian: header 52 + 2 of 32 = 116; strings at 116, dynamic entries after.
    const std::string strings = std::string("\0libzip.so.4\0", 13);
    // The strings take 13 bytes, so the dynamic entries start at 116 + 13 = 129 and their three
    // pairs of 4-byte words take 24. Tag 1 (a needed library) holds 1, the name's offset in the
    // string table. Tag 5 gives that table by address, not by file offset: 0x1000 + 116 must be
    // mapped back through the LOAD segment, which puts offset 0 at 0x1000, to find offset 116.
    const std::string needed_32 =
        elf(false, true, 2, {{LOAD, 0, 0x1000, 400}, {DYNAMIC, 129, 0x1000 + 129, 24}},
            strings + dynamic_entries(false, true, {{1, 1}, {5, 0x1000 + 116}, {0, 0}}));
    // A dynamic section alone does not make a file dynamically linked: this one has a string table
    // entry and the end entry, but no needed library, and no interpreter segment goes with it.
    const std::string static_pie =
        elf(true, false, 3, {{LOAD, 0, 0, 1000}, {DYNAMIC, 176, 176, 32}}, dynamic_entries(true, false, {{5, 0}, {0, 0}}));
    // An empty fault means statically linked. The cut files end inside the part they are named
    // for: 100 bytes stop within the one program header that spans 64 to 120, and 40 bytes stop
    // within the 64-byte header. The cut dynamic section is declared at 176 to 240 in a file of
    // 120 + 12 = 132 bytes.
    const struct {
        std::string name, bytes, fault;
    } cases[] = {
        {"static", elf(true, false, 2, {{LOAD, 0, 0, 120}}, ""), ""},
        {"static-pie", static_pie, ""},
        {"interpreter", with_interpreter, "needs the program interpreter " + interpreter},
        {"needed, 32-bit big-endian", needed_32, "needs the shared library libzip.so.4"},
        {"not ELF", "#!/bin/sh\nexec checker-kattis \"$@\"\n", "not an ELF file"},
        {"empty", "", "not an ELF file"},
        {"relocatable", elf(true, false, 1, {{LOAD, 0, 0, 120}}, ""), "an ELF file that is not an executable"},
        {"no program headers", elf(true, false, 2, {}, ""), "an ELF file without program headers"},
        {"program headers cut off", elf(true, false, 2, {{LOAD, 0, 0, 120}}, "").substr(0, 100),
         "a program header beyond the end of the file"},
        {"header cut off", elf(true, false, 2, {}, "").substr(0, 40), "a truncated ELF header"},
        {"dynamic section cut off",
         elf(true, false, 3, {{DYNAMIC, 176, 176, 64}}, dynamic_entries(true, false, {{1, 0}}).substr(0, 12)),
         "a dynamic section beyond the end of the file"},
    };
    // The whole message is compared, so a change of wording in static_linkage_fault has to be made
    // here too.
    for (const auto& c : cases) EXPECT_EQ(static_linkage_fault(c.bytes), c.fault) << c.name;
}

// The test program itself: linked dynamically on the build machine, statically in
// the cross builds.
TEST(ElfLinkage, ThisTestProgram) {
    // On Linux this link leads to the running executable, so the test needs no path to its own
    // binary.
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string fault = static_linkage_fault(bytes.str());
    // For the dynamic build just the start of the message is checked, since either the interpreter
    // or a shared library may be the one reported. Calling rfind with position 0 tests for a
    // prefix without searching the rest.
    if (SOLVER_TEST_EMULATED) EXPECT_EQ(fault, "");
    else EXPECT_EQ(fault.rfind("needs the ", 0), 0u) << fault;
}

// The digest and the name-based UUID against the published vectors: FIPS 180's "abc"
// and two blocks, and RFC 9562's uuid5(DNS namespace, "python.org") as Python's
// documentation gives it.
TEST(NameUuid, PublishedVectors) {
    const auto hex = [](const std::array<uint8_t, 20>& d) {
        std::string text;
        // The high half of the byte goes first, which gives the usual two lower-case digits for
        // each byte.
        for (const uint8_t b : d) text += "0123456789abcdef"[b >> 4], text += "0123456789abcdef"[b & 15];
        return text;
    };
    EXPECT_EQ(hex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The empty message still has one block to digest, made of padding alone.
    EXPECT_EQ(hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // This message is 56 bytes long. The padding needs at least one byte and then 8 for the
    // length, and 56 + 9 exceeds 64, so the digest has to run over a second block.
    EXPECT_EQ(hex(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // The namespace goes into the digest as 16 raw bytes in the order they are written in its text
    // form, not as that text.
    const std::array<uint8_t, 16> dns = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                         0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    // The 5 that opens the third group is the version, and the 9 that opens the fourth carries the
    // variant bits; both replace bits of the digest.
    EXPECT_EQ(name_uuid(dns, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    // A problem's identity depends on its short name: the same name has to give the same UUID on
    // each call, and another name another UUID.
    EXPECT_EQ(problem_uuid("derivative"), problem_uuid("derivative"));
    EXPECT_NE(problem_uuid("derivative"), problem_uuid("derivative2"));
}

// The statement's HTML is made from its LaTeX: every command of the task's text has
// an HTML form, so that no LaTeX is left for a reader of the HTML.
TEST(StatementHtml, TheTasksTextWhole) {
    test_bounds bounds;
    // This bound has to come through to the page: the "n ≤ 5" looked for below is made from it.
    bounds.n_max = 5;
    std::string unknown;
    // The title holds markup characters on purpose. It reaches the page both as the title argument
    // and through the LaTeX source, and must arrive escaped.
    const std::string html = statement_html("A <b>", default_statement("A <b>", bounds), unknown);
    EXPECT_EQ(unknown, "");
    // Just the body is searched for LaTeX, so braces or other such characters in the head do not
    // fail the test.
    const std::string body = html.substr(html.find("<body>"));
    for (const char* latex : {"\\", "$", "{", "}"}) EXPECT_EQ(body.find(latex), std::string::npos) << latex;
    // Each fragment stands for one conversion: escaped titles, headings, a numbered list, italic
    // variables, mathematical signs, superscripts, code and displayed formulas.
    for (const char* shown :
         {"<title>A &lt;b&gt;</title>", "<h1>A &lt;b&gt;</h1>", "<h2>Input</h2>", "<h3>The sample</h3>", "<ol>",
          "<i>D</i>(12) = <i>D</i>(4) \u00B7 3 + <i>D</i>(3) \u00B7 4", "2 \u2264 <i>d</i> \u2264 \u221A<i>y</i>",
          "10<sup>18</sup>", "<i>n</i> \u2264 5",
          "<code>d.dddddddddddddddddE+dddd</code>", "<p class=\"display\">"})
        EXPECT_NE(html.find(shown), std::string::npos) << shown;
    // The first command is known and passes silently; the second is reported by its name,
    // backslash included.
    statement_html("T", "\\emph{x} and \\foo", unknown);
    EXPECT_EQ(unknown, "\\foo");
    // `unknown` still holds "\foo" from the call before, so this also shows that a call replaces
    // the report instead of adding to it. An unknown environment is reported with its \begin and
    // name.
    statement_html("T", "\\begin{tabular}{ll} a & b \\end{tabular}", unknown);
    EXPECT_EQ(unknown, "\\begin{tabular}");
    // The text of the head is left out, tags vanish, and entities are decoded back to their
    // characters.
    EXPECT_EQ(html_text("<html><head><title>x</title></head><body><p>a &lt; b &amp; c</p></body></html>"),
              "a < b & c");
}

// The source's reading into blocks, which both the PDF and the HTML draw: the task's
// text whole, without a command the subset does not know, and each kind of block.
TEST(StatementSource, BlocksOfTheSubset) {
    // Starting from a value that is not empty proves that the call clears it when all commands are
    // known.
    std::string unknown = "x";
    const auto task = statement_blocks(task_statement_source("T", {}, {}).text, &unknown);
    EXPECT_EQ(unknown, "");
    // A loose lower bound, so that the task's text can be reworded without a change here.
    EXPECT_GT(task.size(), 20u);
    // The input gives six blocks: the section, the paragraph with the formula, the paragraph after
    // the blank line, two list items and the display. The display follows the list without a blank
    // line, so the end of the list alone must close the last item.
    const auto blocks = statement_blocks(
        "\\section*{In} A  $x^{2} \\le y_1$\n\nB \\texttt{t} \\{\\}\n\\begin{enumerate}\\item one\\item two\\end{enumerate}"
        "\\[ D(y) \\]",
        &unknown);
    EXPECT_EQ(unknown, "");
    // This has to stop the test on failure, because the lines below index the blocks up to 5.
    ASSERT_EQ(blocks.size(), 6u);
    const block_kind kinds[] = {block_kind::section, block_kind::paragraph, block_kind::paragraph,
                                block_kind::list_item, block_kind::list_item, block_kind::display};
    for (size_t k = 0; k < blocks.size(); ++k) EXPECT_EQ(blocks[k].kind, kinds[k]) << k;
    std::string second;
    // The runs are joined without separators, so a blank lost or doubled between two runs shows up
    // in the comparison.
    for (const text_run& r : blocks[1].runs) second += r.text;
    EXPECT_EQ(second, "A x2 \u2264 y1");  // blanks single; super- and subscript runs
    // A change of style starts a new run: "A " is plain, x is italic as a variable, and 2 is
    // raised.
    EXPECT_TRUE(blocks[1].runs[0].text == "A " && blocks[1].runs[1].italic && blocks[1].runs[2].superscript);
    // List items are numbered from 1, so block 4, the second item, has number 2.
    EXPECT_EQ(blocks[4].number, 2);
    // The \problemname command goes together with its argument, and the line break after it stays.
    EXPECT_EQ(latex_statement_source("T", "\\problemname{X}\nbody", {}).text, "\nbody");
}

// The PDF of the task's text and of a plain text, in-process (the sanitizers' build
// runs this; the packages' end-to-end test reads a PDF back with poppler).
TEST(StatementPdf, MadeInProcess) {
    if (!statement_pdf_supported()) GTEST_SKIP() << "this build makes no PDF (no Cairo and Pango)";
    // The second source stresses the layout: a title with markup characters, a word of 3000
    // letters with no place to break a line, and a sample whose input and output are both empty.
    for (const statement_source& source :
         {task_statement_source("Derivative", {}, {{"12 3\n", " 80\n"}}),
          plain_statement_source("A <b> & c", std::string(3000, 'w') + "\n\nsecond", {{"", ""}, {"1 1\n", " 1\n"}})}) {
        std::string pdf;
        ASSERT_EQ(statement_pdf(source, pdf), "");
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        // The end mark must start within the last eight bytes: five for the mark itself and up to
        // three after it, such as line breaks. The ASSERT above stops the test before a failed PDF
        // reaches this.
        EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
        EXPECT_NE(pdf.find("DejaVu"), std::string::npos);  // the fonts, embedded
    }
}

TEST(PackageTests, NamesThatEveryFormatTakes) {
    // A digit or an underscore may open a name, and dots and dashes may stand inside it.
    for (const char* good : {"038-heavy", "a", "A_1.b-2", "_x"}) EXPECT_EQ(test_name_fault(good), "") << good;
    // Refused are the empty name, a dash or dot in front, a blank, a slash, a letter beyond ASCII
    // and a length of 251.
    for (const std::string& bad : std::vector<std::string>{"", "-a", ".a", "a b", "a/b", "\xC3\xA9", std::string(251, 'a')})
        EXPECT_NE(test_name_fault(bad), "") << bad;
}

TEST(TaskText, ShortNamesAndTitles) {
    // With the 65 letters refused below, the 64 here fix the greatest length exactly.
    const std::string good_names[] = {"derivative", "A", "task_2-b", std::string(64, 'x')};
    for (const std::string& name : good_names) EXPECT_EQ(short_name_fault(name), "") << name;
    // The rule is stricter than that for test names: a dot is refused anywhere, as in "x.y", which
    // rules out "../x" as well.
    const std::string bad_names[] = {"", "../x", "a/b", "a b", "d\xC3\xA9riv\xC3\xA9", "x.y", "a\\b", std::string(65, 'x')};
    for (const std::string& name : bad_names) EXPECT_NE(short_name_fault(name), "") << name;
    for (const std::string title : {"Derivative", "D\xC3\xA9riv\xC3\xA9" "e \"x\" \\ {y} 100% $5", "\xF0\x9F\x98\x80"})
        EXPECT_EQ(title_fault(title), "") << title;
    // After the empty, multi-line, tabbed and overlong titles come five kinds of malformed UTF-8:
    // a lead byte with nothing after it, an overlong form of "/", the surrogate U+D800, the value
    // 0x110000 just past the last character, and a continuation byte alone.
    const std::string bad_titles[] = {"", "two\nlines", "tab\there", std::string(201, 'x'), "\xC3", "\xC0\xAF",
                                      "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"};
    for (const std::string& title : bad_titles) EXPECT_NE(title_fault(title), "") << title;
}

TEST(TaskText, Escapes) {
    EXPECT_EQ(yaml_quoted("Derivative"), "\"Derivative\"");
    // Without quotes a YAML 1.1 reader would take this title for the boolean true.
    EXPECT_EQ(yaml_quoted("yes"), "\"yes\"");
    // Inside double quotes just the quote and the backslash need an escape; the colon and the #
    // have no meaning there.
    EXPECT_EQ(yaml_quoted("a \"b\" \\ c: #d"), "\"a \\\"b\\\" \\\\ c: #d\"");
    // Control characters are written as two-digit hex escapes, since a YAML file may not hold all
    // of them raw.
    EXPECT_EQ(yaml_quoted(std::string("\t\x7F", 2)), "\"\\x09\\x7F\"");
    // The commands that stand for a character end in {}, so that LaTeX does not swallow the blank
    // after them or read a following letter as part of the name, as in "\textless{}a".
    EXPECT_EQ(latex_escaped("100% of $5 & #1_x {y} ~ ^ \\ <a|b>"),
              "100\\% of \\$5 \\& \\#1\\_x \\{y\\} \\textasciitilde{} \\textasciicircum{} \\textbackslash{} "
              "\\textless{}a\\textbar{}b\\textgreater{}");
    // A Windows line end becomes a plain newline, and UTF-8 letters pass through unchanged.
    EXPECT_EQ(latex_escaped("line\r\nnext \xC3\xA9"), "line\nnext \xC3\xA9");
}

// This must be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave the helper and let the test run on.
#define SKIP_WITHOUT_YAML() \
    if (!yaml_supported()) GTEST_SKIP() << "this build has no libyaml (a cross build)"

TEST(YamlFields, TheFormsPackagesUse) {
    SKIP_WITHOUT_YAML();
    yaml_fields f;
    // One document gathers the forms: a byte order mark, comments, a document start, quoted, block
    // and flow values, an anchor with its alias, and a merge.
    ASSERT_EQ(read_yaml_fields("\xEF\xBB\xBF# made by hand\n---\nname: \"D\\xE9 \\\"x\\\" \\\\\"\nvalidation: custom # a comment\n"
                               "limits:\n  time_limit: 2.5\n  memory: 1024\nkeywords:\n  - one\n  - two\n"
                               "text: |\n  a: b\n  c\nquoted: 'it''s'\nempty: \"\"\nurl: http://x#y\n"
                               "inline: {validation: custom, time_limit: -5}\nbase: &b {x: 1, y: 2}\ncopy: *b\n"
                               "merged:\n  <<: *b\n  y: 3\n",
                               f),
              "");
    EXPECT_EQ(f["name"].text, "D\xC3\xA9 \"x\" \\");  // \xE9 is the character U+00E9, in UTF-8
    EXPECT_TRUE(f["name"].quoted);
    EXPECT_EQ(f["validation"].text, "custom");
    EXPECT_FALSE(f["validation"].quoted);
    EXPECT_EQ(f["limits"].kind, yaml_kind::mapping);
    // A nested value is reached by a path of its keys joined with dots, and a list item by its
    // index from 0 in brackets.
    EXPECT_EQ(f["limits.time_limit"].value, "2.5");
    EXPECT_EQ(f["limits.time_limit"].kind, yaml_kind::real);
    EXPECT_EQ(f["limits.time_limit"].line, 6);
    EXPECT_EQ(f["limits.memory"].kind, yaml_kind::integer);
    EXPECT_EQ(f["keywords"].kind, yaml_kind::sequence);
    EXPECT_EQ(f["keywords[1]"].text, "two");
    // The block's indentation is removed and its line breaks are kept, the last one included.
    EXPECT_EQ(f["text"].text, "a: b\nc\n");
    // The "a: b" inside the block text is plain text, and must not turn up as a key.
    EXPECT_EQ(f.count("a"), 0u);
    EXPECT_EQ(f["quoted"].text, "it's");
    // An empty quoted value is a string; left without quotes it would be null.
    EXPECT_EQ(f["empty"].kind, yaml_kind::string);
    EXPECT_EQ(f["empty"].text, "");
    // A # opens a comment just after a blank, so the one inside this address belongs to the value.
    EXPECT_EQ(f["url"].text, "http://x#y");
    EXPECT_EQ(f["inline.time_limit"].value, "-5");
    // An alias is expanded: the fields of the anchored mapping appear again under the path of the
    // key that refers to it.
    EXPECT_EQ(f["copy.y"].value, "2");
    EXPECT_EQ(f["merged.x"].value, "1");  // PyYAML's merge key: the explicit key wins
    EXPECT_EQ(f["merged.y"].value, "3");

    const struct {
        std::string text, error;
    } bad[] = {
        {"name: \"open\n", "line 2: found unexpected end of stream while scanning a quoted scalar"},
        {"name: \"a\\q\"\n", "line 1: found unknown escape character while parsing a quoted scalar"},
        {"a: 1\njust text\n", "line 3: could not find expected ':' while scanning a simple key"},
        {"a: 1\na: 2\n", "line 2: the key a a second time"},
        {"limits: {t: 1}\nlimits:\n  t: 2\n", "line 2: the key limits a second time"},
        {"limits:\n\ttime_limit: 2\n", "line 2: found character that cannot start any token while scanning for the next token"},
        {std::string("name: a\0b\n", 10), "byte 7: control characters are not allowed"},
        {"name: \xFF\n", "byte 6: invalid leading UTF-8 octet"},
        {"a: *x\n", "line 1: an alias of no anchor before it"},
        {"a: 1\n---\nb: 2\n", "line 2: a second document; the judging tools read a file of one"},
        {"- a\n", "line 1: the document is a list, not a mapping of keys"},
        {"just text\n", "line 1: the document is a single value, not a mapping of keys"},
        {"? [a]\n: 1\n", "line 1: a key that is not a scalar; the keys of a package's file are names"},
        {"a: !!python/object x\n", "line 1: the tag tag:yaml.org,2002:python/object, which the judging tools' safe loaders refuse"},
        {"a: !!int x\n", "line 1: tag:yaml.org,2002:int on 'x', which is not one"},
        {"a:\n  <<: 5\n", "line 2: a merge (<<) of a value that is not a mapping"},
    };
    for (const auto& b : bad) {
        yaml_fields g;
        // Just the start of the message is compared, so more detail may follow it. A text that is
        // wrongly accepted gives an empty reason, which fails as well.
        EXPECT_EQ(read_yaml_fields(b.text, g).substr(0, b.error.size()), b.error) << b.text;
    }
    // What yaml_quoted writes, read_yaml_fields reads back as that string.
    for (const std::string text : {"Derivative", "a \"b\" \\ c: #d", "yes", "010", "\t\x7F", ""}) {
        // Several of these texts would change type without quotes: "yes" to a boolean, "010" to
        // the integer 8 and the empty one to null.
        yaml_fields g;
        ASSERT_EQ(read_yaml_fields("title: " + yaml_quoted(text) + "\n", g), "") << text;
        EXPECT_EQ(g["title"].text, text);
        EXPECT_EQ(g["title"].kind, yaml_kind::string);
    }
}

// Each plain scalar as each schema resolves it: PyYAML's YAML 1.1 (problemtools, CMS)
// and YAML 1.2's core schema (BAPCtools).
TEST(YamlFields, ScalarsResolvedAsEachToolReadsThem) {
    using k = yaml_kind;
    // The values are normalised: integers to decimal, booleans to true or false, null to nothing,
    // while strings keep their text. The schemas part on forms such as 010, which is octal 8 in
    // YAML 1.1 but 10 in 1.2, and 1:30, which 1.1 reads in base 60 as 1 * 60 + 30 = 90. A decimal
    // integer of any length keeps its digits; one in another base that does not fit 64 bits stays
    // an integer with an empty value.
    const struct {
        const char* text;
        yaml_kind kind_1_1;
        const char* value_1_1;
        yaml_kind kind_1_2;
        const char* value_1_2;
    } cases[] = {
        {"010", k::integer, "8", k::integer, "10"},
        {"0o17", k::string, "0o17", k::integer, "15"},
        {"0x1F", k::integer, "31", k::integer, "31"},
        {"-0x1F", k::integer, "-31", k::string, "-0x1F"},
        {"0b101", k::integer, "5", k::string, "0b101"},
        {"1_000", k::integer, "1000", k::string, "1_000"},
        {"1:30", k::integer, "90", k::string, "1:30"},
        {"1:30.5", k::real, "90.5", k::string, "1:30.5"},
        {"09", k::string, "09", k::integer, "9"},
        {"0", k::integer, "0", k::integer, "0"},
        {"-0", k::integer, "0", k::integer, "0"},
        {"+12", k::integer, "12", k::integer, "12"},
        {"18446744073709551616", k::integer, "18446744073709551616", k::integer, "18446744073709551616"},
        {"0x10000000000000000", k::integer, "", k::integer, ""},  // beyond 64 bits in another base
        {"2.5", k::real, "2.5", k::real, "2.5"},
        {"2.", k::real, "2.", k::real, "2."},
        {"-.5", k::string, "-.5", k::real, "-.5"},
        {".5", k::real, ".5", k::real, ".5"},
        {"1e5", k::string, "1e5", k::real, "1e5"},
        {"1.0e+5", k::real, "1.0e+5", k::real, "1.0e+5"},
        {"1.0e5", k::string, "1.0e5", k::real, "1.0e5"},
        {".inf", k::real, ".inf", k::real, ".inf"},
        {"-.Inf", k::real, "-.inf", k::real, "-.inf"},
        {".NaN", k::real, ".nan", k::real, ".nan"},
        {"yes", k::boolean, "true", k::string, "yes"},
        {"Off", k::boolean, "false", k::string, "Off"},
        {"TRUE", k::boolean, "true", k::boolean, "true"},
        {"~", k::null, "", k::null, ""},
        {"Null", k::null, "", k::null, ""},
        {"custom", k::string, "custom", k::string, "custom"},
        {"12 3", k::string, "12 3", k::string, "12 3"},
    };
    for (const auto& c : cases) {
        // The same string serves both calls, so each must overwrite it, also when there is no
        // value: for "~" the second call has to leave it empty.
        std::string value;
        EXPECT_EQ(resolve_scalar(c.text, yaml_schema::yaml_1_1, value), c.kind_1_1) << c.text;
        EXPECT_EQ(value, c.value_1_1) << c.text;
        EXPECT_EQ(resolve_scalar(c.text, yaml_schema::yaml_1_2, value), c.kind_1_2) << c.text;
        EXPECT_EQ(value, c.value_1_2) << c.text;
    }
    // A plain return and not a skip, because the checks above need no libyaml and have already
    // run.
    if (!yaml_supported()) return;
    // Through the reader: the schema chosen, quotes and tags.
    yaml_fields f, g;
    // The same digits come plain, quoted and tagged as a string, next to a word that one schema
    // reads as a boolean and an integer tag on a hex number.
    const std::string text = "n: 010\ns: '010'\nt: !!str 010\nm: yes\ni: !!int 0x10\n";
    // Without a third argument the reader resolves by YAML 1.1, as the 8 expected for f["n"]
    // shows.
    ASSERT_EQ(read_yaml_fields(text, f), "");
    ASSERT_EQ(read_yaml_fields(text, g, yaml_schema::yaml_1_2), "");
    EXPECT_EQ(f["n"].value, "8");
    EXPECT_EQ(g["n"].value, "10");
    // Quotes or a !!str tag settle the type before the schema is consulted, so the leading zero
    // survives.
    for (const char* key : {"s", "t"}) {
        EXPECT_EQ(f[key].kind, yaml_kind::string) << key;
        EXPECT_EQ(f[key].value, "010") << key;
    }
    EXPECT_EQ(f["m"].kind, yaml_kind::boolean);
    EXPECT_EQ(g["m"].kind, yaml_kind::string);
    EXPECT_EQ(f["i"].value, "16");
}

// Memory stays linear in the file: nested long keys (each path repeats its parents)
// and aliases of aliases are refused once they would expand past the bound.
TEST(YamlFields, ExpansionIsBounded) {
    SKIP_WITHOUT_YAML();
    std::string nested;
    // The file is about 4 MB, but the path at depth d repeats d + 1 keys of 1000 letters: all 2000
    // paths together would take about 2 GB.
    for (int depth = 0; depth < 2000; ++depth) nested += std::string(size_t(depth), ' ') + std::string(1000, 'k') + ":\n";
    std::string laughs = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    // Each line refers ten times to the line before it. As a holds 10 items, b stands for 100 and
    // j for 10^10, from a file of a few hundred bytes.
    for (char c = 'b'; c <= 'j'; ++c) {
        const std::string p(1, char(c - 1));
        laughs += std::string(1, c) + ": &" + c + " [*" + p + ", *" + p + ", *" + p + ", *" + p + ", *" + p + ", *" + p +
                  ", *" + p + ", *" + p + ", *" + p + ", *" + p + "]\n";
    }
    for (const std::string& text : {nested, laughs}) {
        yaml_fields f;
        const std::string why = read_yaml_fields(text, f);
        // The bound itself is left out of the comparison, so it can be changed without touching
        // this test.
        EXPECT_NE(why.find("expand to more than"), std::string::npos) << why;
    }
}

TEST(VerifyChecks, TheFirstIntegerChanged) {
    // The last digit of the first integer goes up by one and 9 becomes 0 without a carry, so the
    // answer keeps its width: "  9" gives "  0". Blanks, sign and the rest of the text stay. In a
    // real number the integer ends at the point, so 1.0… becomes 2.0…. No result comes from an
    // answer whose first token does not start with an integer.
    const struct {
        std::string answer;
        std::optional<std::string> changed;
    } cases[] = {
        {" 80\n", " 81\n"}, {"  9\n", "  0\n"}, {" -0\n", " -1\n"}, {"3125\n", "3126\n"},
        {" 1.00000000000000004E+0036\n", " 2.00000000000000004E+0036\n"}, {"\t+7", "\t+8"},
        {"", std::nullopt}, {"  \n", std::nullopt}, {"x 80", std::nullopt}, {"-\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(with_first_integer_changed(c.answer), c.changed) << c.answer;
}

// A count of tests beyond the files of the task: one fault, in bounded memory and time,
// not a line (and a path) for each of its tests.
TEST(VerifyCms, ACountBeyondTheTasksFiles) {
    SKIP_WITHOUT_YAML();
    // The count claims a hundred million tests, while one input and one output are present;
    // task.yaml itself is the third file in the message.
    const package_files files{{"task.yaml", "n_input: 100000000\n", 0644},
                              {"input/input0.txt", "12 3\n", 0644},
                              {"output/output0.txt", " 80\n", 0644}};
    const organiser::verify_result r = organiser::verify_cms(files);
    // The fault may stand among others, such as those for missing fields, but its text must match
    // in full.
    EXPECT_NE(std::find(r.faults.begin(), r.faults.end(), "task.yaml: n_input 100000000, but the task holds only 3 files"),
              r.faults.end());
}

class PackageFiles : public solver::testing::scratch_folder {
protected:
    // The second file begins with a NUL, so its length is given explicitly; a plain literal would
    // end there. The three modes differ, and the last file is empty and lies two directories deep.
    // expect_same compares by position, so the order of this list matters.
    const package_files files{
        {"a.txt", "text\n", 0644}, {"bin/run", std::string("\0\x7F" "ELF", 5), 0755}, {"d/e/f", "", 0600}};

    static package_files read(const std::string& path, package_form expected) {
        package_files back;
        package_form form;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function
        // has to return the files.
        EXPECT_EQ(read_package(path, back, form), "");
        EXPECT_EQ(form, expected);
        return back;
    }
    static void expect_same(const package_files& a, const package_files& b) {
        // The sizes must agree before b is indexed by a's positions. A failure here leaves this
        // helper, not the test that called it.
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].path, b[k].path);
            EXPECT_EQ(a[k].bytes, b[k].bytes) << a[k].path;
            EXPECT_EQ(a[k].mode, b[k].mode) << a[k].path;
        }
    }
    // Nothing but `names` in the scratch folder: no temporary left beside them.
    void expect_only(const std::vector<std::string>& names) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
        // A directory lists its entries in no fixed order, hence the sort; a caller must give its
        // names sorted as well.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, names);
    }
};

TEST_F(PackageFiles, ADirectoryWithItsModes) {
    const std::string path = dir + "/task";
    // Reading back makes sense just after a successful write, so a failure ends the test here.
    ASSERT_EQ(write_package(files, path, package_form::directory), "");
    expect_same(read(path, package_form::directory), files);
    expect_only({"task"});
}

TEST_F(PackageFiles, AZipWithItsModes) {
    if (!zip_supported()) GTEST_SKIP() << "this build has no libzip";
    const std::string path = dir + "/task.zip";
    ASSERT_EQ(write_package(files, path, package_form::zip), "");
    expect_same(read(path, package_form::zip), files);
    expect_only({"task.zip"});
}

// Each archive that a judge's unzip would unpack otherwise than the reader reads it,
// broken in one place, is refused with a reason that names it; the sound one, with
// the directory entries that `zip -r` writes, is read whole.
TEST(ZipReading, EachArchiveAJudgeWouldReadOtherwise) {
    if (!zip_supported()) GTEST_SKIP() << "this build has no libzip";
    using namespace solver::testing;
    // (write_zip adds each directory's entry, as zip -r does.)
    const package_files sound = {
        {"data/secret/001.in", "12 3\n", 0644},
        {"data/secret/002.in", "6 1\n", 0644},
        {"problem.yaml", "name: D\nvalidation: custom\n", 0644},
        {"problem.yamk", "name: D\nvalidation: default\n", 0644},
        {"aa/evil", "x", 0644},
        {"large", std::string(1000, '7'), 0644},
    };
    const auto zip_of = [](const package_files& files) {
        const std::string path = ::testing::TempDir() + "/crafted.zip";
        // write_package refuses a path that exists, and this helper is called twice with the same
        // name, so the archive of the earlier call is removed first.
        std::remove(path.c_str());
        EXPECT_EQ(write_zip(files, path), "");
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    // Each case below edits its own copy of these bytes, so the faults do not add up.
    const std::string base = zip_of(sound);
    using change = std::function<void(std::string&, const zip_entry_headers&)>;
    // Every new name has the length of the one it replaces, so the archive's offsets stay right
    // and just the named fault remains; "problem.yamk" is there to become a second "problem.yaml".
    // The size 0xFFFFFFFF is ZIP's mark for a size kept in a ZIP64 field, which this entry does
    // not have, so the directory counts as malformed.
    const struct {
        const char* what;
        const char* entry;
        change edit;
        std::string fault;  // the start of the reason
    } cases[] = {
        {"a bad CRC", "data/secret/001.in",
         [](std::string& z, const zip_entry_headers& h) { set_zip_crc(z, h, zip_crc(z, h) ^ 1); },
         "data/secret/001.in: CRC error"},
        {"a declared size short of the data", "large",
         [](std::string& z, const zip_entry_headers& h) { set_zip_size(z, h, 5); },
         "large: holds more bytes than the 5 it declares"},
        {"a declared size beyond the data", "data/secret/002.in",
         [](std::string& z, const zip_entry_headers& h) { set_zip_size(z, h, 200u << 20); },
         "data/secret/002.in: holds 4 bytes, not the 209715200 it declares"},
        {"a declared size of 2^32 - 1", "data/secret/002.in",
         [](std::string& z, const zip_entry_headers& h) { set_zip_size(z, h, 0xFFFFFFFF); }, "a malformed central directory"},
        {"a second entry of a name", "problem.yamk",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "problem.yaml"); },
         "two entries of one name (File already exists)"},
        {"a symbolic link", "problem.yamk",
         [](std::string& z, const zip_entry_headers& h) { set_zip_unix_mode(z, h, S_IFLNK | 0777); },
         "problem.yamk: a symbolic link"},
        {"a FIFO", "problem.yamk",
         [](std::string& z, const zip_entry_headers& h) { set_zip_unix_mode(z, h, S_IFIFO | 0644); },
         "problem.yamk: not a regular file by its mode"},
        {"backslashes", "data/secret/001.in",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "data\\secret\\001.in"); },
         "data\\secret\\001.in: a backslash in the name"},
        {"a name that climbs out", "aa/evil",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "../evil"); },
         "../evil: a name that is not a plain relative path"},
        {"an absolute name", "aa/evil",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "/a/evil"); },
         "/a/evil: a name that is not a plain relative path"},
        {"an empty part", "aa/evil",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "a//evil"); },
         "a//evil: a name that is not a plain relative path"},
        {"a file and a directory of one name", "aa/evil",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "large/e"); },
         "large: both a file and the directory of large/e"},
    };
    const std::string path = ::testing::TempDir() + "/broken.zip";
    for (const auto& c : cases) {
        std::string bytes = base;
        // The edit gets the whole archive together with where the headers of the named entry are.
        change_zip_entry(bytes, c.entry, c.edit);
        package_files files;
        const std::string why = read_zip_bytes(bytes, files);
        EXPECT_NE(why, "") << c.what;
        EXPECT_EQ(why.substr(0, c.fault.size()), c.fault) << c.what;
        // The same from a file, with its path first.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // The temporary stream above is closed at the end of its statement, so the bytes are in
        // the file before read_zip opens it.
        files.clear();
        EXPECT_EQ(read_zip(path, files), path + ": " + why) << c.what;
    }
    package_files back;
    std::vector<std::string> directories;
    ASSERT_EQ(read_zip_bytes(base, back, &directories), "");
    EXPECT_EQ(back.size(), sound.size());  // the directory entries left out of the files
    // The directories come without a closing slash, and a parent is listed as well as its child.
    EXPECT_EQ(directories, (std::vector<std::string>{"aa", "data", "data/secret"}));

    // Declared sizes past the caps are refused before anything is inflated.
    std::string huge = base;
    change_zip_entry(huge, "large", [](std::string& z, const zip_entry_headers& h) {
        set_zip_size(z, h, uint32_t(MAX_ENTRY_SIZE + 1));
    });
    // The cap for one entry is 268435456 bytes, or 2^28, so this size is the first one past it.
    // The 30 characters compared end in the middle of "bytes".
    EXPECT_EQ(read_zip_bytes(huge, back).substr(0, 30), "large: declares 268435457 byte");
    // Four entries of 2^28 bytes come to exactly 2^30, which is still allowed; the fifth, z4, goes
    // past the total and is the one named.
    package_files bomb;
    for (int k = 0; k < 5; ++k) bomb.push_back({"z" + std::to_string(k), "0", 0644});
    std::string bomb_zip = zip_of(bomb);
    for (int k = 0; k < 5; ++k)
        change_zip_entry(bomb_zip, "z" + std::to_string(k), [](std::string& z, const zip_entry_headers& h) {
            set_zip_size(z, h, uint32_t(MAX_ENTRY_SIZE));  // 5 * 2^28 > 2^30
        });
    EXPECT_EQ(read_zip_bytes(bomb_zip, back),
              "its entries declare more than a package can hold (1073741824 bytes) from z4 on; nothing is unpacked");
}

// A signal during the write of a zip (libzip's own temporary being written inside the
// package's) ends the process by that signal and leaves nothing beside the path; a
// registered tree goes with it, its links removed, never followed.
TEST_F(PackageFiles, ASignalDuringTheWriteLeavesNothing) {
    if (!zip_supported()) GTEST_SKIP() << "this build has no libzip";
    if (SOLVER_TEST_EMULATED) GTEST_SKIP() << "fork under qemu-user";
    // Bytes that deflate slowly: a second or more of compression.
    std::string noise(size_t{48} << 20, '\0');
    uint64_t state = 1;
    // The byte is taken from the top of the generator's 64-bit state, because the low bits of such
    // a generator repeat after short periods and would compress well.
    for (char& c : noise) c = char((state = state * 6364136223846793005u + 1442695040888963407u) >> 56);
    // This file lies outside the tree that will be removed, and a link inside the tree points to
    // it: should the removal follow links, it would be lost.
    const std::string out = dir + "/out", kept = file("kept", "kept");
    fs::create_directories(dir + "/tree/a/b");
    fs::create_symlink(kept, dir + "/tree/a/link");
    file("tree/a/b/c", "c");
    fs::create_directory(out);
    const pid_t child = fork();
    if (child == 0) {
        // The registration has to happen in the child, the process that will receive the signal.
        remove_on_signal(dir + "/tree");
        write_package({{"noise", noise, 0644}}, out + "/task.zip", package_form::zip);
        // Reached when the write ends before the signal. _exit leaves without running the test
        // framework's exit code or the fixture's clean-up in the child, which shares the scratch
        // folder with the parent.
        _exit(0);
    }
    // A failed fork returns -1, and kill with -1 would signal every process this user may signal,
    // so the test must stop here.
    ASSERT_GT(child, 0);
    // Until libzip's temporary appears in the partial directory (or the write is done).
    bool seen = false;
    // Up to 20000 looks with 500 microseconds between them, which is at least 10 seconds, before
    // giving up.
    for (int k = 0; k < 20000 && !seen; ++k) {
        for (const auto& e : fs::recursive_directory_iterator(out, fs::directory_options::skip_permission_denied))
            seen = seen || e.path().filename().string().starts_with("task.zip.");
        if (!seen) usleep(500);
    }
    // A failure here does not end the test: the child still has to be signalled and waited for.
    EXPECT_TRUE(seen) << "libzip's temporary never appeared";
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must die by the signal itself, so that its parent sees the interruption; an
    // ordinary exit code would fail here, also when the write finished first.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_FALSE(fs::exists(dir + "/tree"));
    // The file still has the four bytes of "kept", so the link was removed and not its target.
    EXPECT_EQ(fs::file_size(kept), 4u);
}

TEST_F(PackageFiles, NothingIsReplacedAndNothingLeftHalfWritten) {
    const std::string existing = file("task.zip", "mine");
    fs::create_directory(dir + "/task");
    // Both kinds of path are refused, even the empty directory. The zip row has no skip, so the
    // refusal has to come in a build without libzip too.
    for (const auto& [path, form] : {std::pair{existing, package_form::zip}, {dir + "/task", package_form::directory}}) {
        const std::string why = write_package(files, path, form);
        EXPECT_NE(why.find(path + " exists"), std::string::npos) << why;
    }
    // The refusal alone is not enough: the file's content is read back to show that it was not cut
    // or overwritten.
    std::ifstream in(existing);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "mine");
    EXPECT_TRUE(fs::is_empty(dir + "/task"));

    // A write that fails half-way (a file where a directory must go, a name twice in
    // an archive) leaves nothing at the path and no temporary; a name that would leave
    // the package is refused before anything is written.
    const struct {
        // The first two rows fail after earlier files have been taken in, as the extra file comes
        // last: "a.txt/x" needs a directory where a.txt is already a file, and a second "a.txt"
        // repeats a name. The last two have paths that lead out of the package.
        const char* name;
        package_form form;
        package_file extra;
    } failing[] = {
        {"new", package_form::directory, {"a.txt/x", "x", 0644}},
        {"new.zip", package_form::zip, {"a.txt", "again", 0644}},
        {"new", package_form::directory, {"../escape", "x", 0644}},
        {"new.zip", package_form::zip, {"/etc/escape", "x", 0644}},
    };
    for (const auto& f : failing) {
        if (f.form == package_form::zip && !zip_supported()) continue;
        package_files more = files;
        more.push_back(f.extra);
        EXPECT_NE(write_package(more, dir + "/" + f.name, f.form), "") << f.name << " " << f.extra.path;
    }
    // With the package at "new" in the scratch folder, "../escape" would land beside it, which
    // expect_only covers; this looks one level higher still.
    EXPECT_FALSE(fs::exists(dir + "/../escape"));
    // Neither "new" nor "new.zip" may exist after the failures; what remains is the two entries
    // made at the start of the test.
    expect_only({"task", "task.zip"});
}

}  // namespace
}  // namespace organiser
