// derivative-judge verify: the pre-flight of a package made for a judging system.

#include <csignal>
#include <cstdio>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"
#include "package/package_io.h"
#include "package/task_text.h"
#include "verify/package_verify.h"

namespace organiser {

namespace {

// Reads a package into memory, tells its format by the marker file it holds, and runs the verifier
// for that format. The result keeps faults of the package apart from a failure of the machine: the
// first go to standard output, one a line, the second to standard error. Status 0 needs both to be
// empty.
const char* const PROGRAM = "derivative-judge verify";

const char* const USAGE =
    "usage: derivative-judge verify PATH\n"
    "\n"
    "Checks a package that derivative-judge package made, a Kattis problem package (a\n"
    "zip or a directory, legacy or 2025-09), a CMS task directory or a Polygon package\n"
    "(a zip or a directory), as its judging system would: the names and keys the format\n"
    "needs; LF line ends in the tests; shipped programs statically linked, run files and\n"
    "build scripts executable; the code limit; a zip's directory entries; every answer\n"
    "remade by the solver's library and compared byte for byte; the package's input\n"
    "validator run on every input (42; a Polygon package's, 0), and its output validator\n"
    "(with its group's flags) or checker run on every answer as a contestant's output\n"
    "(accepted) and on a copy with the first integer changed (refused); each run within a\n"
    "wall-clock limit of 4 times the package's time limit (at least 1 s; 60 s where it\n"
    "sets none). A Polygon package's checker and validator are compiled from their\n"
    "sources with the g++ on PATH, beside the package's testlib.h, as its importers\n"
    "compile them. A zip is read as unzip would unpack it, and refused where unzip would\n"
    "unpack it otherwise: a bad CRC or length, a name twice, a symbolic link, a\n"
    "backslash or a name outside the package. Ctrl-C leaves nothing behind.\n"
    "\n"
    "One line on standard output for each fault found. Exit status: 0 when there is none\n"
    "(one line says what was checked), 1 when there are faults or PATH cannot be read\n"
    "(or the machine fails under the checks, a full disk: said on standard error),\n"
    "2 for a bad command line.\n";

}  // namespace

int verify_command(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") return print_text(USAGE);
    // An empty path counts as a bad command line with status 2, not as a package that cannot be
    // read.
    if (args.size() != 1 || args[0].empty()) return bad_command_line(PROGRAM, "give one package: verify PATH");
    const std::string& path = args[0];
    // A write past a file-size limit is a failed write (EFBIG), reported as the
    // machine's, not a death by SIGXFSZ; the programs run get the default back.
    std::signal(SIGXFSZ, SIG_IGN);
    package_files files;
    package_form form;
    // The directory entries of a zip, which the list of files does not show; only the Kattis
    // verifier is given them.
    std::vector<std::string> zip_directories;
    if (const std::string why = read_package(path, files, form, &zip_directories); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, why.c_str());
        return 1;
    }
    // At most one of the three is true, and the order decides: a package with both problem.yaml
    // and task.yaml is taken as Kattis.
    const bool kattis = find_file(files, "problem.yaml");
    const bool cms = !kattis && find_file(files, "task.yaml");
    const bool polygon = !kattis && !cms && find_file(files, "problem.xml");
    // Only a directory stops here. A zip with none of the three files goes on to the Kattis
    // verifier, and what it lacks is reported as faults.
    if (!kattis && !cms && !polygon && form == package_form::directory) {
        std::fprintf(stderr,
                     "%s: %s holds neither problem.yaml (a Kattis problem package), task.yaml (a CMS task) nor "
                     "problem.xml (a Polygon package)\n",
                     PROGRAM, path.c_str());
        return 1;
    }
    // A null pointer tells the Kattis verifier that there are no zip entries to look at, which
    // differs from a zip with an empty list of them.
    verify_result result = cms       ? verify_cms(files)
                           : polygon ? verify_polygon(files)
                                     : verify_kattis(files, form == package_form::zip ? &zip_directories : nullptr);
    // A Kattis problem is named by its zip or directory, as problemtools names it.
    if (!cms && !polygon)
        if (const std::string why = kattis_short_name_fault(kattis_short_name(path)); !why.empty())
            result.faults.insert(result.faults.begin(),
                                 path + ": '" + kattis_short_name(path) + "', the problem's short name: " + why);
    // Printed before the machine's failure is looked at, so faults found up to that point are not
    // lost. A fault in the short name was put at the front and comes out first.
    for (const std::string& fault : result.faults) std::printf("%s\n", fault.c_str());
    // Takes precedence over the count of faults: when the machine failed, the checks are
    // incomplete and no verdict on the package is given.
    if (!result.machine_fault.empty()) {
        std::fprintf(stderr, "%s: %s: not verified: this machine failed, not the package: %s\n", PROGRAM, path.c_str(),
                     result.machine_fault.c_str());
        return 1;
    }
    if (!result.faults.empty()) {
        // The count goes to standard error, which keeps standard output at one line per fault.
        std::fprintf(stderr, "%s: %s: %zu fault%s\n", PROGRAM, path.c_str(), result.faults.size(),
                     result.faults.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: verified, %s\n", path.c_str(), result.summary.c_str());
    return 0;
}

}  // namespace organiser
