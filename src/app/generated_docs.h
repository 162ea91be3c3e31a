#pragma once
// The documents made from the option table: the manual page and the shell
// completion scripts that --generate writes (and the build installs).
#include <string>

#include "cmdline/cmdline_man_page.h"

class TApp;

// The values of --generate, one help line each ("man - the manual page ..."),
// in the form the completions read fixed values from.
std::string GenerateKindsInfo();

// The manual page's prose around the option list, for the application as
// Init and RegisterOptions left it.
TClpManPage ManPageOf(const TApp& app);
