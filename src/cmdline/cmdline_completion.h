#pragma once
// Shell completion scripts for a command, made from its registered options:
// every visible option in its short and long forms, the fixed values of the
// options that take them (FixedValueWords in cmdline_doc_options.h), and
// for every other argument the names of the files in the directories of
// PATH. Lines are joined by LF.
#include <string>

#include "cmdline/cmdline_parser.h"

// For bash: the file to source (or to install as
// share/bash-completion/completions/COMMAND). It needs no other package.
std::string BashCompletionScript(const TVXCmdLineParser& parser, const std::string& command);
// For zsh: an autoloaded completion function (share/zsh/vendor-completions/_COMMAND).
std::string ZshCompletionScript(const TVXCmdLineParser& parser, const std::string& command);
// For fish: share/fish/vendor_completions.d/COMMAND.fish.
std::string FishCompletionScript(const TVXCmdLineParser& parser, const std::string& command);
