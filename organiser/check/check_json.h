#pragma once
// The report of a set of tests as JSON, for scripts, and read back: reading what
// report_json wrote gives the same report.
//
//   {"seconds_per_candidate": 2.1e-09,
//    "tests": [{"name": "t/001-sample.in", "x": "12", "n": "3", "valid": true, "reason": "",
//               "answer": "80", "candidates": 5, "literal_seconds": 1.05e-08, "class": "sample"}, ...],
//    "bounds": [{"quantity": "x", "least": "2", "greatest": "97", "allowed_least": "",
//                "allowed_greatest": "100", "least_reached": true, "greatest_reached": false}, ...],
//    "classes": {"sample": 1, ...}, "classes_absent": ["heavy", ...], "all_valid": true}

#include <string>
#include <string_view>

#include "check/set_check.h"

namespace organiser {

// One JSON document, with a line end.
std::string report_json(const set_report& report);

// Empty, with the report read into `report`; else why the text is no such report.
std::string report_from_json(std::string_view text, set_report& report);

}  // namespace organiser
