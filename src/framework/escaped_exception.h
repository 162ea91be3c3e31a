#pragma once
// What the main program does with an exception that escaped the run: one
// line "ClassName: message" on standard error (Messages()), and the exit code to end
// with. A mask error (EConvertError) comes from the user's command line and
// gives 2, like every other command-line error; anything else gives 1, so a
// failed run never reports success.
#include <exception>

int ReportEscapedException(std::exception_ptr escaped);
