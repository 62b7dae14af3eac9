/*
 * Turns what is wrong with a package's tests, names and programs into fault lines, and runs its
 * programs in a scratch directory. The scratch_dir must exist before a file is written or a
 * program run, and must outlive the runs. Its first write failure is kept in machine_fault and
 * stops later writes and runs. run_shipped marks a program that cannot start or overruns its time
 * as failed and does not run it again. Callers pass wrong endings to misbehaviour and finish with
 * runs_finished, which accounts for those not listed.
 */
#include "verify/verify_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "package/cleanup_on_signal.h"
#include "package/elf_linkage.h"
#include "package/package_io.h"
#include "in_process_run.h"
#include "package/package_tests.h"
#include "validate/validation.h"

namespace organiser {

namespace fs = std::filesystem;

// How many wrong runs of one program are listed singly, so that a broken checker does not give a
// line for each test.
constexpr int MISBEHAVIOURS_LISTED = 3;

// On failure `path` stays empty, which callers must test before using the directory.
scratch_dir::scratch_dir() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "derivative-judge-verify-XXXXXX").string();
    if (error) return;
    hold_signals();  // made and registered together
    // mkdtemp replaces the X characters in place, hence the writable data(). Signals are held so
    // that none can end the process between the making and the registering, which would leave the
    // directory behind.
    if (::mkdtemp(pattern.data())) {
        path = pattern;
        handle = remove_on_signal(path);
    }
    release_signals();
}

scratch_dir::~scratch_dir() {
    std::error_code ignored;
    // Removed before it is forgotten, so that a signal during the removal still finds the
    // directory registered.
    if (!path.empty()) fs::remove_all(path, ignored);
    forget_on_signal(handle);
}

// Puts bytes on one line for a fault: a LF shows as \n and a byte 1 as \x01. Past 40 bytes the
// text is cut and the full size added.
std::string shown_bytes(std::string_view bytes) {
    constexpr size_t SHOWN = 40;
    std::string text = "'";
    for (const char c : bytes.substr(0, SHOWN)) {
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            // The cast matters where char is signed: bytes from 0x80 up would be negative, count
            // as below 0x20 and be escaped, where now they pass unchanged.
            text += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
            text += escape;
        } else {
            text += c;
        }
    }
    text += "'";
    if (bytes.size() > SHOWN) text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

std::string answer_fault(const std::string& solver_answer, const std::string& answer) {
    const std::string remade = answer_with_lf(solver_answer);
    // The solver's own CR LF form is the same answer: its CR is a fault of its own.
    if (remade == answer || solver_answer == answer) return "";
    return "holds " + shown_bytes(answer) + ", the solver answers " + shown_bytes(remade);
}

// Runs the solver directly, for an input that validate_test refused and that therefore has no
// answer in its verdict.
std::string remade_answer_fault(const std::string& input, const std::string& answer) {
    const solver::in_process_outcome o = solver::run_test_in_process(input, solver::arithmetic_mode::unit);
    if (o.end != solver::in_process_end::answer)
        return "the solver has no answer to this test: it ends with " + solver_report(o);
    return answer_fault(o.answer, answer);
}

void check_test_and_answer(const package_file& input, const package_file& answer, fault_list& faults) {
    const verdict v = validate_test(input.bytes, {});
    if (!v.valid) faults.push_back(input.path + ": not valid: " + v.reason);
    // An invalid input does not excuse the answer: it is still compared, so one test can give a
    // fault for each of its files.
    const std::string why = v.valid ? answer_fault(v.answer, answer.bytes) : remade_answer_fault(input.bytes, answer.bytes);
    if (!why.empty()) faults.push_back(answer.path + ": " + why);
}

// Changes the last digit of the first integer, so the value differs while the length stays: "-14
// 3" becomes "-15 3", and "19" becomes "10" with no carry. Empty when the text does not begin,
// after blanks and a sign, with a digit.
std::optional<std::string> with_first_integer_changed(const std::string& text) {
    size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || (text[k] >= '\t' && text[k] <= '\r'))) ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    size_t end = k;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == k) return std::nullopt;
    std::string changed = text;
    char& last = changed[end - 1];
    last = last == '9' ? '0' : char(last + 1);
    return changed;
}

std::string line_end_fault(const package_file& file) {
    const size_t cr = file.bytes.find('\r');
    if (cr == std::string::npos) return "";
    return "a CR byte at offset " + std::to_string(cr) +
           "; judging systems warn about every CR in test data: use LF line ends";
}

std::string linkage_fault(const package_file& program) {
    const std::string why = static_linkage_fault(program.bytes);
    return why.empty() ? "" : "not a statically linked program: " + why + "; a judge's sandbox cannot run it";
}

std::string run_mode_fault(const package_file& program) {
    if (program.mode == NO_MODE)
        return "recorded without a Unix mode; the judging system will not execute it (0755 expected)";
    // All three execute bits are required: 0755 passes, while 0744 gives 0100 under the mask and
    // is a fault.
    if ((program.mode & 0111) == 0111) return "";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(program.mode & 07777));
    return std::string("mode ") + mode + ", not executable; the judging system will not run it (0755 expected)";
}

std::string scratch_file(const scratch_dir& scratch, const std::string& name, const std::string& bytes) {
    const std::string path = scratch.path + "/" + name;
    // Only the first failure is kept. The path is returned even then, and run_shipped refuses to
    // run once machine_fault is set.
    if (scratch.machine_fault.empty())
        if (std::string why = write_file(path, bytes, 0600, true); !why.empty()) scratch.machine_fault = why;
    return path;
}

runnable shipped_program(const scratch_dir& scratch, const package_file& program, bool run_file, fault_list& faults) {
    for (const std::string& why : {run_file ? run_mode_fault(program) : "", linkage_fault(program)})
        if (!why.empty()) faults.push_back(program.path + ": " + why);
    runnable run;
    run.package_path = program.path;
    // Named by a count, never by its path in the package, which verify does not trust.
    static int prepared = 0;
    run.path = scratch_file(scratch, "program-" + std::to_string(++prepared), program.bytes);
    if (::chmod(run.path.c_str(), 0700) != 0) {
        // The empty path makes run_shipped skip the program.
        run.path.clear();
        faults.push_back(program.path + ": cannot be written to be run");
    }
    return run;
}

void check_names(const package_files& files, fault_list& faults) {
    for (const package_file& f : files)
        if (!is_plain_relative_path(f.path)) faults.push_back(f.path + ": a name that is not a plain relative path");
}

program_outcome run_shipped(runnable& program, const std::vector<std::string>& more, const std::string& input,
                            const scratch_dir& scratch, fault_list& faults) {
    // A skipped run looks like one that did not start, but adds no fault; callers must test
    // `started` before judging the exit status.
    if (program.failed || program.path.empty() || !scratch.machine_fault.empty()) return {false, -1, 0, "", "", ""};
    std::vector<std::string> argv{program.path};
    argv.insert(argv.end(), program.arguments.begin(), program.arguments.end());
    argv.insert(argv.end(), more.begin(), more.end());
    const program_outcome o =
        run_program(argv, input, scratch.path + "/stdout", scratch.path + "/stderr", program.wall_seconds);
    if (!o.started) {
        program.failed = true;
        faults.push_back(program.package_path + ": cannot be run: " + o.failure);
    }
    // `started` stays true here, so the caller reports this overrun once, and the flag stops the
    // runs after it.
    if (o.timed_out) program.failed = true;
    return o;
}

std::string ending_of(const program_outcome& outcome) {
    // Tested first, because a stopped program also has exit status -1 and would read as ended by a
    // signal.
    if (outcome.timed_out) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", outcome.wall_seconds);
        return std::string("runs past its wall-clock limit of ") + seconds + " s and is stopped (not run again)";
    }
    return outcome.exit_status >= 0 ? "ends with " + std::to_string(outcome.exit_status)
                                    : "is ended by signal " + std::to_string(outcome.signal);
}

void misbehaviour(runnable& program, const std::string& fault, fault_list& faults) {
    if (++program.misbehaved <= MISBEHAVIOURS_LISTED) faults.push_back(fault);
}

void runs_finished(const runnable& program, fault_list& faults) {
    // With 5 misbehaviours, 3 were listed and this line says 2 more.
    if (program.misbehaved > MISBEHAVIOURS_LISTED)
        faults.push_back(program.package_path + ": " + std::to_string(program.misbehaved - MISBEHAVIOURS_LISTED) +
                         " more runs like these");
}

std::string first_line(std::string_view text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    return std::string(line.substr(0, 200));
}

}  // namespace organiser
