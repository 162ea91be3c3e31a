#pragma once
// The option table: the parser's settings and every option in its help
// category, and the options section of the help laid out from them.
#include <string>
#include <utility>
#include <vector>

#include "cli/app_params.h"
#include "cmdline/cmdline_parser.h"

// Configures clp and registers every option; the help texts show the
// defaults in p, and the examples name the program as exeName.
void RegisterAppOptions(TVXCmdLineParser& clp, const TAppParams& p, const std::string& exeName);

// The options section of the help (banner and usage aside), category by
// category, from the options registered in clp.
std::string OptionsHelpText(TVXCmdLineParser& clp);
