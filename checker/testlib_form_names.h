#pragma once
// The first part of the checker's single source in testlib's form (testlib_form_main.cpp):
// testlib.h declares a global object named checker, which the namespace of the
// comparison core would clash with. So, in that file, the namespace bears another name
// until testlib.h is included. (A program may define a macro of any name that no
// standard header declares before it includes them.)

#define checker checker_core_of_testlib_form
