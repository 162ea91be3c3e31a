#include "console/output_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_testing.h"

namespace {

using console_testing::ScopedConsole;

TEST(RouteOutput, EachTextStreamTakesColoursAndEscapesFromWhereItGoes) {
  // NO_COLOR or TERM=dumb in the test's environment turns Auto's colours off.
  const bool autoColours = ResolveAutoColorMode(TColorMode::Auto) == TColorMode::Auto;
  struct Case {
    TStdOutContent content;
    TColorMode colors;
    bool stdOutTerminal;
    bool stdErrTerminal;
    bool textColours;
    bool messageColours;
    bool textEscapes;
    bool messageEscapes;
  };
  using C = TStdOutContent;
  using M = TColorMode;
  const Case cases[] = {
      // A listing into a pipe, messages on the terminal.
      {C::Everything, M::Auto, false, true, false, autoColours, false, true},
      // A listing on the terminal, messages into a log file.
      {C::Everything, M::Auto, true, false, autoColours, false, true, false},
      // Colours asked for (less -R): escapes as on a terminal, messages too.
      {C::Everything, M::Always, false, false, true, true, true, true},
      {C::Everything, M::Never, true, true, false, false, true, true},
      // --json or -0: the texts go to standard error and follow it; the
      // data's bytes stay exact, colours or not.
      {C::DataOnly, M::Auto, true, true, autoColours, autoColours, true, true},
      {C::DataOnly, M::Always, false, false, true, true, false, false},
      {C::Nothing, M::Auto, false, true, autoColours, autoColours, true, true},
  };
  for (const Case& c : cases) {
    ScopedConsole out(TOutputTarget::StdOut, c.stdOutTerminal);
    ScopedConsole err(TOutputTarget::StdErr, c.stdErrTerminal);
    RouteOutput(c.content, c.colors);
    const std::string shown = ::testing::PrintToString(
        std::vector<int>{static_cast<int>(c.content), static_cast<int>(c.colors),
                         c.stdOutTerminal, c.stdErrTerminal});
    EXPECT_EQ(ConsoleAvailable(Output()), c.textColours) << shown;
    EXPECT_EQ(ConsoleAvailable(Messages()), c.messageColours) << shown;
    EXPECT_EQ(OutsideTextNeedsEscaping(Output()), c.textEscapes) << shown;
    EXPECT_EQ(OutsideTextNeedsEscaping(Messages()), c.messageEscapes) << shown;
    EXPECT_EQ(Messages().Target(), TOutputTarget::StdErr) << shown;
  }
  RouteOutput(TStdOutContent::Everything, TColorMode::Auto);
}

}  // namespace
