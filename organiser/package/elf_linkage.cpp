/*
 * Tells whether an ELF executable needs anything loaded at run time, from its bytes alone. The ELF
 * header leads to the program headers, which are read into a list of segments; an interpreter
 * segment or a needed library in a dynamic segment is then a fault. Every number is read through
 * one bounds-checked reader that knows the file's word size and byte order, so a truncated file
 * gives a message and no read past its end.
 */
#include "package/elf_linkage.h"

#include <cstdint>
#include <vector>

namespace organiser {

namespace {

// The fields of the ELF header and of its tables that the check needs, by their
// offsets in the 32- and the 64-bit layouts (the System V ABI's generic part).
constexpr uint32_t PT_DYNAMIC = 2, PT_INTERP = 3;
constexpr int64_t DT_NULL = 0, DT_NEEDED = 1, DT_STRTAB = 5;
constexpr uint16_t ET_EXEC = 2, ET_DYN = 3;

// Holds a view, not a copy: the file's bytes must outlive the reader.
struct elf_reader {
    std::string_view bytes;
    bool wide;        // ELFCLASS64
    bool big_endian;  // ELFDATA2MSB

    // The unsigned number of `size` bytes at `offset`; false when it lies beyond the file.
    bool number(uint64_t offset, unsigned size, uint64_t& value) const {
        // Compared by subtraction, since offset + size could wrap for a huge offset taken from the
        // file.
        if (offset > bytes.size() || bytes.size() - offset < size) return false;
        value = 0;
        for (unsigned k = 0; k < size; ++k) {
            // Takes the most significant byte first in either order: the little-endian bytes 34 12
            // are read from index 1 down to 0 and give 0x1234.
            const uint64_t byte = static_cast<uint8_t>(bytes[size_t(offset) + (big_endian ? k : size - 1 - k)]);
            value = value << 8 | byte;
        }
        return true;
    }
    // A field that is 4 bytes wide in 32-bit files and 8 in 64-bit ones.
    bool word(uint64_t offset, uint64_t& value) const { return number(offset, wide ? 8 : 4, value); }
};

struct segment {
    uint64_t type, offset, file_size, address;
};

// The two layouts differ in more than width: the 64-bit one has the flags right after the type,
// which puts the file offset at 8, where the 32-bit one has it at 4.
bool read_segment(const elf_reader& r, uint64_t at, segment& s) {
    if (!r.number(at, 4, s.type)) return false;
    if (r.wide) return r.word(at + 8, s.offset) && r.word(at + 16, s.address) && r.word(at + 32, s.file_size);
    return r.word(at + 4, s.offset) && r.word(at + 8, s.address) && r.word(at + 16, s.file_size);
}

// The file offset of a virtual address, through the loadable segment that holds it.
bool file_offset_of(const elf_reader& r, const std::vector<segment>& segments, uint64_t address, uint64_t& offset) {
    constexpr uint64_t PT_LOAD = 1;
    for (const segment& s : segments)
        if (s.type == PT_LOAD && address >= s.address && address - s.address < s.file_size) {
            // A segment at address 0x400000 with file offset 0x1000 maps 0x400300 to 0x1300.
            // Addresses past the segment's file size exist only in memory and have no offset.
            offset = s.offset + (address - s.address);
            return offset < r.bytes.size();
        }
    return false;
}

// Used for messages only: text without a terminating zero ends with the file, and a long name is
// cut at 200 characters.
std::string c_string_at(const elf_reader& r, uint64_t offset) {
    if (offset >= r.bytes.size()) return "?";
    const std::string_view rest = r.bytes.substr(size_t(offset));
    const size_t end = rest.find('\0');
    const std::string_view text = rest.substr(0, end == std::string_view::npos ? rest.size() : end);
    return std::string(text.substr(0, 200));
}

}  // namespace

// Returns an empty string for a statically linked executable, otherwise the reason it is not one,
// worded to be shown.
std::string static_linkage_fault(std::string_view file) {
    if (file.size() < 16 || file.substr(0, 4) != "\x7F" "ELF") return "not an ELF file";
    const uint8_t elf_class = uint8_t(file[4]), data = uint8_t(file[5]);
    if ((elf_class != 1 && elf_class != 2) || (data != 1 && data != 2))
        return "an ELF file of an unknown class or byte order";
    const elf_reader r{file, elf_class == 2, data == 2};

    uint64_t type, table, entry_size, count;
    const uint64_t table_field = r.wide ? 32 : 28, size_field = r.wide ? 54 : 42;
    if (!r.number(16, 2, type) || !r.word(table_field, table) || !r.number(size_field, 2, entry_size) ||
        !r.number(size_field + 2, 2, count))
        return "a truncated ELF header";
    // ET_DYN must pass here because a static position-independent executable has that type too;
    // the segments tell it from a dynamic one.
    if (type != ET_EXEC && type != ET_DYN) return "an ELF file that is not an executable";
    // 56 and 32 bytes are the sizes of one program header in the two layouts. A larger entry is
    // accepted, as the loop below steps by the file's own entry size.
    if (count == 0 || entry_size < (r.wide ? 56u : 32u)) return "an ELF file without program headers";

    std::vector<segment> segments;
    for (uint64_t k = 0; k < count; ++k) {
        segment s;
        if (!read_segment(r, table + k * entry_size, s)) return "a program header beyond the end of the file";
        segments.push_back(s);
    }
    for (const segment& s : segments)
        if (s.type == PT_INTERP) return "needs the program interpreter " + c_string_at(r, s.offset);

    for (const segment& s : segments) {
        if (s.type != PT_DYNAMIC) continue;
        const uint64_t entry = r.wide ? 16 : 8;
        uint64_t strings = 0;
        bool has_strings = false;
        // DT_NEEDED values are offsets into the string table, whose address may come in a later
        // entry, so names are looked up only after the whole section is read.
        std::vector<uint64_t> needed;
        // An entry is a tag and a value of one word each. Only whole entries within the segment
        // are read: with 40 bytes in a 64-bit file, those at 0 and 16.
        for (uint64_t at = s.offset; at - s.offset + entry <= s.file_size; at += entry) {
            uint64_t tag, value;
            if (!r.word(at, tag) || !r.word(at + entry / 2, value)) return "a dynamic section beyond the end of the file";
            if (int64_t(tag) == DT_NULL) break;
            if (int64_t(tag) == DT_NEEDED) needed.push_back(value);
            if (int64_t(tag) == DT_STRTAB) {
                strings = value;
                has_strings = true;
            }
        }
        // A dynamic section alone is no fault, since static position-independent executables have
        // one as well.
        if (needed.empty()) continue;
        uint64_t base = 0;
        const bool named = has_strings && file_offset_of(r, segments, strings, base);
        // Names the first library only; "?" stands in when the string table cannot be located, and
        // the file is still refused.
        return "needs the shared library " + (named ? c_string_at(r, base + needed.front()) : std::string("?"));
    }
    return "";
}

}  // namespace organiser
