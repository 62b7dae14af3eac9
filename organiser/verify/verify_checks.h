#pragma once
// What verify checks alike in every format: answers remade by the solver's library,
// line ends, shipped programs (their modes and their linking), and the shipped
// programs run in a scratch directory on the package's files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/package_files.h"
#include "verify/program_run.h"

namespace organiser {

using fault_list = std::vector<std::string>;

// A scratch directory for the runs of one verify, removed with all it holds, also
// when a signal ends verify (cleanup_on_signal.h).
struct scratch_dir {
    std::string path;  // empty when none could be made
    // The first write into it that failed (a full disk, a quota): the machine's fault,
    // not the package's. No program runs after it, and verify says so apart.
    mutable std::string machine_fault;
    int handle = -1;
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
};

// Bytes as a short quoted text for a message: "' 80\n'", cut after 40 bytes.
std::string shown_bytes(std::string_view bytes);

// Empty when `answer` is what the solver answers to `input` (with an LF line end, or
// in its own CR LF, which line_end_fault reports); else how they differ.
std::string remade_answer_fault(const std::string& input, const std::string& answer);
// The same for the solver's answer bytes (CR LF) already made.
std::string answer_fault(const std::string& solver_answer, const std::string& answer);

// The faults of a test and its answer by themselves: an input that is not valid by the
// validator's rules (without bounds), an answer that is not the solver's. The solver
// runs once: a valid test's validation made its answer.
void check_test_and_answer(const package_file& input, const package_file& answer, fault_list& faults);

// A copy of the text with its first integer (as the checker reads it) changed in its
// last digit, so that it is another value; nothing when the text holds no integer.
std::optional<std::string> with_first_integer_changed(const std::string& text);

// Empty when the file holds no CR byte; else where the first one is.
std::string line_end_fault(const package_file& file);

// Empty when the program is statically linked; else why it cannot run in a sandbox.
std::string linkage_fault(const package_file& program);
// Empty when the program's mode lets everyone execute it; else what it is.
std::string run_mode_fault(const package_file& program);

// A shipped program, written into the scratch directory to be run.
struct runnable {
    std::string package_path;  // its path in the package, for messages
    std::string path;          // in the scratch directory; empty when it cannot run
    std::vector<std::string> arguments;
    bool failed = false;       // it could not be started once, or ran past its bound: not tried again
    double wall_seconds = PROGRAM_WALL_SECONDS;  // its bound by the clock (wall_limit_for)
    int misbehaved = 0;        // runs whose outcome was not the one expected
};

// A program that the package ships, checked (statically linked, and for a run file
// executable by everyone) and written into the scratch directory to be run; its
// faults go to `faults`.
runnable shipped_program(const scratch_dir& scratch, const package_file& program, bool run_file, fault_list& faults);

// A fault for each file whose name is no plain relative path (an archive may hold
// "../x" or "/x").
void check_names(const package_files& files, fault_list& faults);

// Writes bytes to a file of the scratch directory; its path. A write that fails is
// recorded as the scratch directory's machine_fault.
std::string scratch_file(const scratch_dir& scratch, const std::string& name, const std::string& bytes);

// Runs the program with its arguments followed by `more`; a fault is added to `faults`
// the first time it cannot be started, and the outcome's `started` is false then. A
// run past the program's wall-clock bound is stopped, and the program not run again.
// After a machine fault nothing runs (`started` false, no fault).
program_outcome run_shipped(runnable& program, const std::vector<std::string>& more, const std::string& input,
                            const scratch_dir& scratch, fault_list& faults);

// How a run ended, for a message: "ends with 43", "is ended by signal 9", "runs past
// its wall-clock limit of 4 s and is stopped".
std::string ending_of(const program_outcome& outcome);

// A run of the program that did not end as expected: the fault is listed for the
// first few runs, and the others are counted, for one line from runs_finished.
void misbehaviour(runnable& program, const std::string& fault, fault_list& faults);
void runs_finished(const runnable& program, fault_list& faults);

// "a message" made one short line for a fault: the first line, cut after 200 bytes.
std::string first_line(std::string_view text);

}  // namespace organiser
