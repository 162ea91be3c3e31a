/*
 * Assembles the help, banner and error texts of a console program and writes them line by line.
 * The constructors lead to the one that takes a date, which counts the arguments, builds the
 * parser and logger, and derives the usage hint from the executable's name. The banner has its
 * placeholders expanded first; each help section then goes through the colour-tag writer, whereas
 * errors and hints get one fixed colour and no tag processing. Terminate only sets a flag and
 * calls a hook, so ending the run is left to the caller.
 */
#include "framework/console_app.h"

#include <utility>
#include <vector>

#include "console/color_parser.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "support/strings.h"

namespace {

// Two is a minimum, not a limit: 3 becomes "03", while 2018 stays as it is.
std::string TwoDigits(int value) { return PadLeft(std::to_string(value), 2, '0'); }

// The count of arguments the runtime sees, the program name not counted.
int ArgumentCount(const TClpCommandLineInput& input) {
  // The first entry is the program name. The size is unsigned, so an empty list must be caught
  // before subtracting 1.
  const std::size_t n = input.RuntimeArgs.size();
  return n > 1 ? static_cast<int>(n - 1) : 0;
}

// A section's lines through the colour-tag writer (it writes a line without
// tags as it stands).
void WriteSection(const std::string& text, TOutputStream& to) {
  // A trailing line break adds no empty line, and an empty section writes nothing at all.
  for (const std::string& line : SplitStr(text, "\r\n")) WriteTaggedTextLn(line, to);
}

}  // namespace

TVXConsoleApp::TVXConsoleApp(std::string className)
    : TVXConsoleApp(std::move(className), TClpCommandLineInput::FromProcess()) {}

TVXConsoleApp::TVXConsoleApp(std::string className, TClpCommandLineInput commandLine)
    : TVXConsoleApp(std::move(className), std::move(commandLine), platform::LocalNow()) {}

TVXConsoleApp::TVXConsoleApp(std::string className, TClpCommandLineInput commandLine,
                             TDateTime appDate)
    : AppName(std::move(className)), AppDate(appDate), argCount_(ArgumentCount(commandLine)) {
  // The input may be moved only here, after the initializer list has counted its arguments.
  CmdLineParser = std::make_unique<TVXCmdLineParser>(std::move(commandLine));
  Logger = std::make_unique<TVXSimpleLogger>();
  const std::string path = platform::GetOwnExePath();
  // Cuts after the last separator or drive colon, so "C:\Tools\d.exe" gives "d.exe". A path with
  // none of them is kept whole.
  const std::size_t cut = path.find_last_of("\\/:");
  exeShortName_ = cut == std::string::npos ? path : path.substr(cut + 1);
  // The hint is later written through the colour-tag writer, so the file name goes in as a literal
  // and cannot be taken for a tag.
  TrimmedUsageHint = "Try \"" + UntaggedLiteral(exeShortName_) + " --help\" for more info.";
}

TVXConsoleApp::~TVXConsoleApp() {
  RestoreConsoleOutputCodePage();
  Logger.reset();
  CmdLineParser.reset();
}

std::string TVXConsoleApp::ExpandPlaceholders(const std::string& text) const {
  // The order matters, since each step works on the result of the one before. An AppName
  // containing %Author% gets it expanded, but an Author containing %AppName% keeps it, as that
  // step has passed.
  const std::pair<const char*, std::string> steps[] = {
      {"%AppName%", AppName},
      {"%MajorVersion%", std::to_string(MajorVersion)},
      {"%MinorVersion%", std::to_string(MinorVersion)},
      {"%OSShort%", platform::OSShortName()},
      {"%OS%", platform::OSName()},
      {"%Bits%", std::to_string(Bits)},
      {"%AppDate%", AppDateStr()},
      {"%ENDL%", "\r\n"},
      {"%Description%", Description},
      {"%Author%", Author},
      {"%HomePage%", HomePage},
      {"%HelpPage%", HelpPage},
  };
  std::string result = text;
  for (const auto& [placeholder, value] : steps) result = ReplaceAll(result, placeholder, value, true);
  return result;
}

std::string TVXConsoleApp::AppFullNameStr() {
  AppFullName = RemoveAll(AppFullName, "%AppFullName%", true);
  return ExpandPlaceholders(AppFullName);
}

std::string TVXConsoleApp::BannerStr() {
  const std::string banner = ExpandPlaceholders(BannerFormat);
  // The full name goes in after the expansion, which leaves %AppFullName% alone. It arrives
  // already expanded, so its text is not searched for the other placeholders again.
  return ReplaceAll(banner, "%AppFullName%", AppFullNameStr(), true);
}

std::string TVXConsoleApp::AppDateStr() const {
  const TDateTimeParts parts = platform::DecodeDateTime(AppDate);
  // The year is not padded to four digits: 987 gives "987.01.02".
  return TwoDigits(parts.Year) + "." + TwoDigits(parts.Month) + "." + TwoDigits(parts.Day);
}

std::string TVXConsoleApp::VersionStr(bool full) const {
  // Appended piece by piece (GCC 12 misreads a chain of + here as overlapping copies).
  std::string result = std::to_string(MajorVersion);
  result.append(".").append(std::to_string(MinorVersion));
  if (full) {
    result.append(".").append(std::to_string(Release));
    result.append(".").append(std::to_string(Build));
  }
  return result;
}

std::string TVXConsoleApp::ExeShortName() const { return exeShortName_; }

int TVXConsoleApp::ArgCount() const { return argCount_; }

void TVXConsoleApp::DisplaySections(bool banner, bool usage, bool extraInfo, bool examples,
                                    bool trimmedUsageHint, TOutputStream& to) {
  if (banner) WriteSection(BannerStr(), to);
  if (usage) WriteSection(Usage, to);
  if (extraInfo) WriteSection(ExtraInfo, to);
  if (examples) WriteSection(UsageExamples, to);
  if (trimmedUsageHint) WriteSection(TrimmedUsageHint, to);
}

void TVXConsoleApp::DisplayBanner() { DisplaySections(true, false, false, false, false); }
void TVXConsoleApp::DisplayUsage() { DisplaySections(false, true, false, false, false); }
void TVXConsoleApp::DisplayExtraInfo() { DisplaySections(false, false, true, false, false); }
void TVXConsoleApp::DisplayExamples() { DisplaySections(false, false, false, true, false); }
void TVXConsoleApp::DisplayTrimmedUsageHint() {
  DisplaySections(false, false, false, false, true, Messages());
}

// Each line is coloured by itself, so no colour runs across a line break. An empty message writes
// nothing.
void TVXConsoleApp::DisplayColoredMessage(const std::string& message, TConsoleColors colors) {
  // No tag processing here: a message may quote user input verbatim.
  for (const std::string& line : SplitStr(message, "\r\n"))
    WriteColoredTextLn(line, colors, Messages());
}

void TVXConsoleApp::DisplayError(const std::string& message) {
  DisplayColoredMessage(message, ErrorColors);
}

void TVXConsoleApp::DisplayHint(const std::string& message) {
  DisplayColoredMessage(message, HintColors);
}

void TVXConsoleApp::Terminate() {
  // Set before the call so that the hook can see it. A second Terminate would call the hook again.
  Terminated = true;
  if (OnExit) OnExit();
}

bool TVXConsoleApp::GoToHomePage(std::string& reason) const {
  return platform::OpenWebPage(HomePage, reason);
}

bool TVXConsoleApp::GoToHelpPage(std::string& reason) const {
  return platform::OpenWebPage(HelpPage, reason);
}
