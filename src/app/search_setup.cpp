// The search a run makes from its parameters: the directory list, the masks
// (with -x on Windows each also tried with the command extensions), and a
// searcher with every input, the -x test and Ctrl-C. A check of a baseline
// makes its search again this way.
#include "app/app.h"
#include "pathenv/commands.h"
#include "pathenv/dir_list.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "records/file_work.h"
#include "search/dir_listing.h"
#include "support/strings.h"

void TApp::SetUpSearch(TVXFileSearcher& searcher, std::vector<std::string>& extensions) {
  TAppParams& p = AppParams;
  p.Masks->RemoveDuplicates(p.CaseSensitive);
  std::vector<std::string> masks = p.Masks->ToArray();
  p.Dirs->Clear();
  BuildDirList();
  extensions.clear();
  if (p.CommandsOnly && platform::CommandsHaveExtensions()) {
    extensions = CommandExtensions(platform::GetEnvVar("PATHEXT"));
    // Trying a name with each extension is the command search's own rule.
    if (IsCommandSearch(p)) masks = WithCommandExtensions(masks, extensions);
  }
  for (std::int32_t i = 0; i < p.Dirs->Count(); ++i)
    searcher.AddInput(Trim(p.Dirs->GetItems(i)), masks, p.RecurseDepth);
  MasksCaseSensitive = p.CaseSensitive;
  if (p.CommandsOnly)
    searcher.Accept = [&extensions](const std::string& name) {
      return IsCommandFile(name, extensions);
    };
  searcher.Stop = &platform::InterruptFlag();
  searcher.ResultInfoMode = rimNone;
  searcher.Threads = JobCount(p);
}
