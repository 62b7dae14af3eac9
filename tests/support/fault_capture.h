#pragma once
// Runs a computation of the solver's library and tells how it ended: with a value,
// or with the run_fault that would stop the program.

#include <gtest/gtest.h>

#include <optional>

#include "arithmetic_mode.h"
#include "ext80.h"
#include "run_fault.h"

namespace solver::testing {

template <class T>
struct outcome {
    std::optional<T> value;
    std::optional<run_fault> fault;
};

template <class F>
auto capture(F&& f) -> outcome<decltype(f())> {
    try {
        return {f(), std::nullopt};
    } catch (const run_fault& fault) {
        return {std::nullopt, fault};
    }
}

// Puts the working settings in force and restores the unit's rules afterwards.
class working_settings : public ::testing::Test {
protected:
    void SetUp() override {
        ext_init();
        set_arithmetic_mode(arithmetic_mode::unit);
    }
    void TearDown() override {
        set_arithmetic_mode(arithmetic_mode::unit);
        ext_clear_flags();
    }
};

}  // namespace solver::testing
