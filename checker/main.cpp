// checker INPUT OUTPUT ANSWER: compares the first integer of the contestant's OUTPUT
// with the first integer of the ANSWER file and writes the score line and the verdict.
// The input file is never opened. The exit status is 0 on every path: a write to a
// pipe whose reader has gone fails unreported instead of ending the run by SIGPIPE.

#include <csignal>
#include <fstream>
#include <iostream>

#include "first_integer.h"

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc != 4) {
        std::cout << "Argument error \n";
        return 0;
    }
    std::ifstream output(argv[2]);
    if (!output) {
        std::cout << 0 << std::endl;
        std::cout << "Cannot open output file " << argv[2] << std::endl;
        return 0;
    }
    std::ifstream answer(argv[3]);
    if (!answer) {
        std::cout << 0 << std::endl;
        std::cout << "Cannot open solution file " << argv[3] << std::endl;
        return 0;
    }

    const checker::comparison result = checker::compare_first_integers(output, answer);
    if (result.equal) {
        std::cout << 10 << std::endl;
        std::cout << "Correct solution \n";
    } else {
        std::cout << 0 << std::endl;
        std::cout << "Wrogn output \n";
        std::cout << checker::mismatch_line(result) << std::endl;
    }
    output.close();
    answer.close();
    return 0;
}
