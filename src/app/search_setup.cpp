// The search a run makes from its parameters: the directory list, the masks
// (with -x on Windows each also tried with the command extensions), and a
// searcher with every input, the -x test and Ctrl-C. A check of a baseline
// makes its search again this way.
#include "app/app.h"
#include "pathenv/commands.h"
#include "pathenv/dir_list.h"
#include "platform/filesystem.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "records/file_work.h"
#include "console/console.h"
#include "console/output.h"
#include "pathenv/path_list.h"
#include "text/terminal_safe.h"
#include "support/strings.h"

namespace {

// Whether masks match with regard to letter case: under -x as the system's
// command search matches a name (exactly on Linux, ignoring case on
// Windows), else as -cs says.
bool MasksCaseSensitive(const TAppParams& p) {
  return p.CommandsOnly ? !platform::CommandNamesIgnoreCase() : p.CaseSensitive;
}

// Names a --dir directory that cannot be searched, with the system's reason,
// on standard error; the run goes on with the others.
void WarnCannotSearch(const std::string& dir, const std::string& reason) {
  TOutputStream& messages = Messages();
  const std::string shown = OutsideTextNeedsEscaping(messages) ? TerminalSafeText(dir) : dir;
  messages.WriteLn("dirscry: cannot search \"" + shown + "\": " + reason);
}

}  // namespace

std::vector<std::string> TApp::SetUpSearch(TVXFileSearcher& searcher,
                                           std::vector<std::string>& extensions) {
  TAppParams& p = AppParams;
  const bool masksCaseSensitive = MasksCaseSensitive(p);
  p.Masks->RemoveDuplicates(masksCaseSensitive);
  std::vector<std::string> masks = p.Masks->ToArray();
  p.Dirs->Clear();
  BuildDirList();
  // -x: names tried with the command extensions, and only what may run.
  extensions = CommandExtensionsFor(p);
  // Trying a name with each extension is the command search's own rule.
  if (!extensions.empty() && IsCommandSearch(p)) masks = WithCommandExtensions(masks, extensions);
  for (std::int32_t i = 0; i < p.Dirs->Count(); ++i)
    searcher.AddInput(Trim(p.Dirs->GetItems(i)), masks, p.RecurseDepth);
  searcher.MasksCaseSensitive = masksCaseSensitive;
  // -x asks each directory for each plain name, as the shells do.
  searcher.DirectLookup = p.CommandsOnly;
  if (p.CommandsOnly)
    searcher.Accept = [&extensions](const std::string& name) {
      return IsCommandFile(name, extensions);
    };
  // Ctrl-C also ends a long walk through a tree.
  searcher.Stop = &platform::InterruptFlag();
  searcher.ResultInfoMode = rimNone;
  searcher.Threads = JobCount(p);
  return masks;
}

void TApp::WarnAboutGivenDirs(const TVXFileSearcher& searcher) {
  const TAppParams& p = AppParams;
  if (p.GivenDirs.empty()) return;
  for (std::int32_t i = 0; i < p.Dirs->Count(); ++i)
    if (const std::string reason = searcher.DirUseError(i); !reason.empty())
      WarnCannotSearch(WithoutTrailingDelimiter(p.Dirs->GetItems(i)), reason);
}
