// TApp's life cycle and the three early endings of a run.
#include "app/app.h"

#include <optional>
#include <utility>

#include "app/app_version.h"
#include "cli/generated_docs.h"
#include "cli/help_texts.h"
#include "cli/option_table.h"
#include "console/console.h"
#include "console/output.h"

namespace {
// Init fills in the program's texts and fresh parameters, Run turns the command line into one
// action, and Done frees the two lists. Init has to come before Run, because it creates the Masks
// and Dirs lists. The early endings set the exit code and call Terminate; Run tests Terminated
// after ProcessOptions, so an ended run starts no action.
constexpr std::uint32_t kUtf8CodePage = 65001;

// The program's date, shown in its full name.
TDateTime AppDateOfRelease() { return platform::EncodeDateTime({2018, 3, 19}); }
}  // namespace

TApp::TApp() : TApp(TClpCommandLineInput::FromProcess()) {}

TApp::TApp(TClpCommandLineInput commandLine)
    : TVXConsoleApp("TApp", std::move(commandLine), AppDateOfRelease()) {}

void TApp::Init() {
  const std::string exe = ExeShortName();
  AppName = "Dirscry";
  MajorVersion = kAppMajorVersion;
  MinorVersion = kAppMinorVersion;
  AppDate = AppDateOfRelease();
  AppFullName = "%AppName% %MajorVersion%.%MinorVersion% [%OSShort% %Bits%-bit] (%AppDate%)";
  Description = "Searches for files in the directories specified in the %PATH% environment variable.";
  Author = "The Dirscry developers";
  HomePage = "https://dirscry.example.org/";
  HelpPage = HomePage + "help.html";
  TrimmedUsageHint = TrimmedUsageHintText(exe);
  Usage = UsageText(exe, MoreOptionsSynopsis());
  UsageExamples = UsageExamplesText(exe);

  SetConsoleOutputCodePage(kUtf8CodePage);
  SetOutputTextCodePage(kUtf8CodePage);

  // The whole struct is replaced first; done after the two lists were made, this assignment would
  // destroy them.
  AppParams = TAppParams();
  AppParams.Masks = std::make_unique<TVXStrList>();
  AppParams.Dirs = std::make_unique<TVXStrList>();
  AppParams.CaseSensitive = false;
}

int TApp::Run() {
  RegisterOptions();
  CmdLineParser->Parse();
  ProcessOptions();
  if (Terminated) return ExitCode();
  // The order is the precedence: with both CheckFiles and Explain set, only the checksum check
  // runs. The search is what remains when no other action was asked for.
  if (!AppParams.CheckFiles.empty())
    CheckChecksumFiles();
  else if (AppParams.Explain)
    ExplainNames();
  else if (AppParams.CheckPath)
    CheckPathDirs();
  else if (AppParams.ListDirs) {
    // Quiet is tested inside the branch, so a quiet directory listing does nothing instead of
    // falling through to the search.
    if (!AppParams.Quiet) ListPathDirs();
  } else
    PerformMainAction();
  return ExitCode();
}

void TApp::Done() {
  // After this both pointers are null, so Init must run again before the lists are used.
  AppParams.Masks.reset();
  AppParams.Dirs.reset();
}

void TApp::DisplayHelpAndExit(int exitCode) {
  // Fills ExtraInfo, so it has to precede the display of the sections.
  BuildOptionsHelp();
  DisplaySections(true, true, true, true, false);
  SetExitCode(exitCode);
  Terminate();
}

void TApp::DisplayErrorAndExit(const std::string& message, int exitCode) {
  // The message, the usage and the hint are all a message: standard output
  // stays empty for the next program of a pipe.
  if (!message.empty()) {
    if (exitCode == 1 || exitCode == 2)
      DisplayError(message);
    else
      Messages().WriteLn(message);
  }
  DisplaySections(false, true, false, false, true, Messages());
  SetExitCode(exitCode);
  Terminate();
}

void TApp::DisplayBannerAndExit(int exitCode) {
  DisplayBanner();
  SetExitCode(exitCode);
  Terminate();
}

void TApp::GenerateAndExit(const std::string& kind) {
  // Tests whether a document was returned, not its text: an empty one would still end with code 0.
  if (const std::optional<std::string> document = GeneratedDocument(kind, *this)) {
    Output().Write(*document);
    SetExitCode(0);
    Terminate();
    return;
  }
  // Code 2 makes DisplayErrorAndExit show this through DisplayError; that call also ends the run.
  DisplayErrorAndExit("Invalid value for \"--generate\" option: " + kind +
                          "\r\nAvailable values: " + GenerateKindNames() + ".",
                      2);
}

void TApp::RegisterOptions() { RegisterAppOptions(*CmdLineParser, AppParams, ExeShortName()); }

void TApp::BuildOptionsHelp() { ExtraInfo = OptionsHelpText(*CmdLineParser); }
