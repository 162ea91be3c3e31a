#pragma once
// The base of a console program: its information (name, versions, date,
// author, pages), the texts of the help screen with their %Name%
// placeholders, the banner and help sections, error and hint lines in fixed
// colours, ending a run through Terminate and the exit hook, and opening the
// home or help page. It owns the command-line parser and the logger.
//
// What was asked for (banner, usage, help) goes to Output(); errors, hints
// and the trimmed usage hint are messages and go to Messages() (standard
// error), each in that stream's colours.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cmdline/cmdline_parser.h"
#include "console/console.h"
#include "platform/date_time.h"
#include "support/simple_logger.h"

class TVXConsoleApp {
 public:
  // AppName starts as the class name of the object being built, so a derived
  // class passes its own.
  explicit TVXConsoleApp(std::string className = "TVXConsoleApp");
  // The same, reading the given command line instead of the process's own
  // (both the parser's arguments and ArgCount come from it).
  TVXConsoleApp(std::string className, TClpCommandLineInput commandLine);
  // The same with AppDate given (a program's fixed date), so that starting
  // reads neither the clock nor the time zone.
  TVXConsoleApp(std::string className, TClpCommandLineInput commandLine, TDateTime appDate);
  ~TVXConsoleApp();
  TVXConsoleApp(const TVXConsoleApp&) = delete;
  TVXConsoleApp& operator=(const TVXConsoleApp&) = delete;

  // --- Application information -------------------------------------------
  std::string Author;
  std::string BannerFormat = "%AppFullName%%ENDL%%Description%%ENDL%%Author%, %HomePage%";
  std::unique_ptr<TVXCmdLineParser> CmdLineParser;
  std::string Description;
  std::string UsageExamples;
  std::function<void()> OnExit;  // called by Terminate when set
  std::string HelpPage;
  std::string HomePage;
  std::string License;
  std::string AppName;
  std::string Usage;
  bool Terminated = false;
  std::string TrimmedUsageHint;
  std::string ExtraInfo;
  std::uint16_t MajorVersion = 0;
  std::uint16_t MinorVersion = 0;
  std::uint16_t Release = 0;
  std::uint16_t Build = 0;
  std::uint8_t Bits = 64;
  TDateTime AppDate = 0;  // the local date and time at construction, unless given
  std::string AppFullName =
      "%AppName% %MajorVersion%.%MinorVersion% [%OSShort% %Bits%-bit] (%AppDate%)";
  TConsoleColors ErrorColors{15, 4};  // white on dark red
  TConsoleColors HintColors{15, 2};   // white on dark green
  std::unique_ptr<TVXSimpleLogger> Logger;

  // --- Texts ---------------------------------------------------------------
  // The text with the twelve placeholders replaced, one after the other,
  // all occurrences, letter case ignored.
  std::string ExpandPlaceholders(const std::string& text) const;
  // The expanded full name; "%AppFullName%" is first removed from the
  // template itself (and stays removed), so it cannot recurse.
  std::string AppFullNameStr();
  std::string BannerStr();
  // AppDate as yyyy.mm.dd.
  std::string AppDateStr() const;
  // "Major.Minor", with ".Release.Build" when full.
  std::string VersionStr(bool full = false) const;
  // The running program's file name with its extension (looked up once).
  std::string ExeShortName() const;
  // The number of command-line arguments, the program name not counted.
  int ArgCount() const;

  // --- Output --------------------------------------------------------------
  // Writes the chosen sections to the stream, always in the order banner,
  // Usage, ExtraInfo, UsageExamples, TrimmedUsageHint (a command-line error
  // sends its usage and hint to Messages()).
  void DisplaySections(bool banner, bool usage, bool extraInfo, bool examples,
                       bool trimmedUsageHint, TOutputStream& to = Output());
  void DisplayBanner();
  void DisplayUsage();
  void DisplayExtraInfo();
  void DisplayExamples();
  // The trimmed usage hint, on Messages().
  void DisplayTrimmedUsageHint();
  // Each line of the message in ErrorColors / HintColors on Messages(); the
  // colour covers the text only, not the rest of the console line.
  void DisplayError(const std::string& message);
  void DisplayHint(const std::string& message);
  void DisplayColoredMessage(const std::string& message, TConsoleColors colors);

  // --- Ending a run --------------------------------------------------------
  // The exit code the run ends with: 0 until set. The run returns it and the
  // main program returns that; nothing process-wide holds it.
  int ExitCode() const { return exitCode_; }
  void SetExitCode(int code) { exitCode_ = code; }

  // Sets Terminated, then calls OnExit. Stops nothing and unwinds nothing:
  // the caller returns normally and the driver checks Terminated.
  void Terminate();

  // --- Web pages -----------------------------------------------------------
  // Open HomePage / HelpPage in the default browser; false, with the reason,
  // when no browser could be started.
  bool GoToHomePage(std::string& reason) const;
  bool GoToHelpPage(std::string& reason) const;

 private:
  int exitCode_ = 0;
  int argCount_ = 0;
  std::string exeShortName_;
};
