/*
 * Checks the reading of "#!" lines on byte strings alone, with no files. A table pairs a script's
 * first bytes with the interpreter, argument and command expected from them, and one loop compares
 * the fields of each row. A second test goes through beginnings that must give no result.
 */
#include "pathenv/interpreter_line.h"

#include <gtest/gtest.h>

namespace pathenv {
namespace {

struct Case {
  const char* bytes;
  const char* interpreter;
  const char* argument;  // nullptr: none
  bool viaEnv;
  bool splits;
  // Empty when the interpreter is not env.
  const char* command;
  std::vector<std::string> commandArgs;
};

TEST(InterpreterLine, ReadsAsTheSystemAndEnvDo) {
  const Case cases[] = {
      {"#!/bin/sh\necho hi\n", "/bin/sh", nullptr, false, false, "", {}},
      {"#! /bin/bash -e \r\n", "/bin/bash", "-e", false, false, "", {}},
      {"#!/usr/bin/env python3\nprint()\n", "/usr/bin/env", "python3", true, false, "python3", {}},
      // Without -S the kernel's one argument is the command, blank and all.
      {"#!/usr/bin/env python3 -u\n", "/usr/bin/env", "python3 -u", true, false, "python3 -u", {}},
      {"#!/usr/bin/env -S python3 -u -X dev\n", "/usr/bin/env", "-S python3 -u -X dev", true,
       true, "python3", {"-u", "-X", "dev"}},
      {"#!/usr/bin/env -Sperl -w\n", "/usr/bin/env", "-Sperl -w", true, true, "perl", {"-w"}},
      {"#!/usr/bin/env -S -i LANG=C awk -f\n", "/usr/bin/env", "-S -i LANG=C awk -f", true, true,
       "awk", {"-f"}},
      {"#!/usr/bin/env -S -u HOME node\n", "/usr/bin/env", "-S -u HOME node", true, true, "node",
       {}},
  };
  for (const Case& c : cases) {
    // The rows share the checks below, so a failure needs the row's bytes to tell which one it
    // was.
    SCOPED_TRACE(c.bytes);
    const auto line = ParseInterpreterLine(c.bytes);
    // Has to stop the test, as the checks below dereference line.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Interpreter, c.interpreter);
    EXPECT_EQ(line->Argument.has_value(), c.argument != nullptr);
    if (c.argument) {
      EXPECT_EQ(*line->Argument, c.argument);
    }
    EXPECT_EQ(line->ViaEnv, c.viaEnv);
    EXPECT_EQ(line->EnvSplits, c.splits);
    EXPECT_EQ(line->Command, c.command);
    EXPECT_EQ(line->CommandArgs, c.commandArgs);
  }
}

TEST(InterpreterLine, NoneWithoutAProgram) {
  // The last literal is in two parts because E is a hex digit and would otherwise be read as part
  // of the \x7f escape.
  for (const char* bytes : {"", "echo hi\n", "#!\n", "#!   \n", "\x7f" "ELF"})
    EXPECT_FALSE(ParseInterpreterLine(bytes)) << bytes;
}

}  // namespace
}  // namespace pathenv
