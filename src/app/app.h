#pragma once
// The application: its life cycle (Init, Run, Done), the option table, the
// processing of the parsed options, the early endings (help, banner,
// errors), the directory list from PATH and the list-dirs action.
#include <string>
#include <vector>

#include "checksums/checksum_list.h"
#include "cli/app_params.h"
#include "report/result_output.h"
#include "search/file_searcher.h"
#include "framework/console_app.h"

class TApp : public TVXConsoleApp {
 public:
  TApp();
  // Reads the given command line instead of the process's own (tests).
  explicit TApp(TClpCommandLineInput commandLine);

  TAppParams AppParams;

  // Stores the application information, switches the output to UTF-8,
  // creates the two lists and sets the parameter defaults.
  void Init();
  // Registers the options, parses, processes the options and, unless the
  // run was ended there, lists the directories (-ld) or searches. Returns
  // the exit code.
  int Run();
  // Releases Masks and Dirs; a second call does nothing.
  void Done();

  // Configures the parser and registers every option.
  void RegisterOptions();
  // Lays out the options section of the help (ExtraInfo) from the registered
  // options: only a run that shows the help needs it.
  void BuildOptionsHelp();
  // Writes what the command line came to (cli/read_params.h): routes the
  // output as it asks, shows its hints, then ends the run (help, versions,
  // web pages, --generate, usage errors) or fills AppParams with the
  // parameters and the masks.
  void ProcessOptions();
  // The search run: builds the directory list (BuildDirList), searches,
  // orders, limits and displays the results with summary and error list.
  void PerformMainAction();
  // The two ways of listing what the searcher finds: written while the
  // search goes on, or collected first (sorts, last-N limits, conflicts).
  // False when the run ended there (Ctrl-C, or -q with --conflicts).
  bool StreamFileList(TVXFileSearcher& searcher, report::ShownTotals& totals);
  bool CollectFileList(TVXFileSearcher& searcher, report::ShownTotals& totals);
  // After Ctrl-C: what was written stays, the colours are reset and the run
  // ends with the interrupt's exit code (true); false when no Ctrl-C came.
  bool Interrupted();
  // Fills Dirs from PATH (and, with -c, the current directory first), each
  // with a trailing delimiter, duplicates removed.
  void BuildDirList();
  // The -ld action: PATH's directories, numbered, sorted and coloured.
  void ListPathDirs();
  // The --path-check action: every PATH piece with what is wrong with it;
  // exit code 0 when nothing is, 2 otherwise.
  void CheckPathDirs();
  // Makes the search the parameters ask for: BuildDirList (Dirs emptied
  // first), the masks (duplicates removed; with -x on Windows also tried
  // with the command extensions, kept in extensions for the searcher's -x
  // test, which refers to it) and searcher's inputs and settings. Returns
  // the masks the searcher was given.
  std::vector<std::string> SetUpSearch(TVXFileSearcher& searcher,
                                       std::vector<std::string>& extensions);
  // Names each --dir directory the searcher cannot search, with the system's
  // reason, on standard error.
  void WarnAboutGivenDirs(const TVXFileSearcher& searcher);

  // The --check action: verifies every checksum file's files and, for a
  // baseline, tells what changed; exit code 0 when every file verified, 1
  // otherwise, 2 when a checksum file cannot be read as one.
  void CheckChecksumFiles();
  // Reads every --check file into lists; false (the run ended with its
  // command-line error) when one cannot be read or holds no checksum line.
  bool ReadChecksumFiles(std::vector<checksums::ChecksumList>& lists);
  // The paths the query's search finds now, in listing order (AppParams
  // takes the query's search).
  std::vector<std::string> FindQueryFiles(const checksums::SearchQuery& query);
  // The --explain action: each name's command search step by step; exit
  // code 0 when every name runs, 2 otherwise.
  void ExplainNames();

  // Banner, usage, options and examples; then the exit code and Terminate.
  void DisplayHelpAndExit(int exitCode);
  // The message (error colours for codes 1 and 2, plain otherwise), the
  // usage and the short hint, all on Messages(); then the exit code and
  // Terminate.
  void DisplayErrorAndExit(const std::string& message, int exitCode);
  // The banner; then the exit code and Terminate.
  void DisplayBannerAndExit(int exitCode);
  // --generate: writes the manual page or a completion script of that kind
  // (one of GenerateKindsInfo, cli/generated_docs.h) made from the option
  // table, exit code 0; an unknown kind is a command-line error.
  void GenerateAndExit(const std::string& kind);
  // --home (home) or -hh: opens the page, exit code 0, or says why it could
  // not, exit code 1; then Terminate.
  void OpenPageAndExit(bool home);
};
