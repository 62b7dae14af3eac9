// derivative-judge list: the entries of a package with their modes, as a judging
// system will see them, without unzip (which a minimal system lacks).

#include <algorithm>
#include <cstdio>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"
#include "package/package_io.h"

namespace organiser {

namespace {

// Reads a package through read_package, turns each directory entry and file into a finished line
// keyed by its path, sorts the lines and prints them with a closing count. The text is gathered
// whole before printing, so a package that cannot be read leaves standard output empty.
const char* const PROGRAM = "derivative-judge list";

const char* const USAGE =
    "usage: derivative-judge list PACKAGE\n"
    "\n"
    "Lists the entries of a package, a zip archive or a directory (a Kattis problem\n"
    "package or a CMS task), in the order of their paths: for each file its permission\n"
    "bits in octal and as ls shows them (none when a zip entry records no Unix mode),\n"
    "its size in bytes and its path; a zip's directory entries as \"directory\". A last\n"
    "line counts them.\n"
    "Exit status: 0 when PACKAGE is read, 1 when it cannot be, 2 for a bad command line.\n";

// "0755  -rwxr-xr-x", or the words for an entry that records no mode.
std::string mode_text(uint32_t mode) {
    // Tested before any masking, which would otherwise print the marker's low bits as if they were
    // permissions.
    if (mode == NO_MODE) return "(no mode)        ";
    char octal[8];
    // The mask drops the file type: 0100755 prints as 0755.
    std::snprintf(octal, sizeof octal, "%04o", unsigned(mode & 07777));
    std::string bits = "-";
    const char* const LETTERS = "rwxrwxrwx";
    // Goes from bit 8, the owner's read, down to bit 0: 0644 gives rw-r--r--. Bits above these
    // nine, such as setuid, show only in the octal figure.
    for (int k = 0; k < 9; ++k) bits += (mode >> (8 - k) & 1) ? LETTERS[k] : '-';
    return std::string(octal) + "  " + bits;
}

}  // namespace

int list_command(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") return print_text(USAGE);
    if (args.size() != 1 || args[0].empty()) return bad_command_line(PROGRAM, "give one package: list PACKAGE");
    package_files files;
    package_form form;
    std::vector<std::string> directories;
    if (const std::string why = read_package(args[0], files, form, &directories); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, why.c_str());
        return 1;
    }
    // The path is kept beside its line because the line starts with the mode, so sorting the lines
    // alone would order them by mode.
    std::vector<std::pair<std::string, std::string>> lines;  // by path
    uint64_t bytes = 0;
    for (const std::string& d : directories)
        lines.emplace_back(d, "directory                     " + d + (d.ends_with("/") ? "\n" : "/\n"));
    for (const package_file& f : files) {
        char size[24];
        std::snprintf(size, sizeof size, "%10zu", f.bytes.size());
        lines.emplace_back(f.path, mode_text(f.mode) + "  " + size + "  " + f.path + "\n");
        bytes += f.bytes.size();
    }
    // Mixes directories and files into one order by path; the line's text decides only between
    // equal paths.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& [path, line] : lines) text += line;
    text += std::to_string(files.size()) + (files.size() == 1 ? " file, " : " files, ") + std::to_string(bytes) +
            " bytes";
    // Directory entries are counted only for a zip, where they are records of the archive itself.
    if (form == package_form::zip)
        text += ", " + std::to_string(directories.size()) +
                (directories.size() == 1 ? " directory entry" : " directory entries");
    return print_text(text + "\n");
}

}  // namespace organiser
