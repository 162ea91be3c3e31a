#pragma once
// The documents made from the option table: the manual page and the shell
// completion scripts that --generate writes (and the build installs).
#include <string>

#include "cmdline/cmdline_man_page.h"

class TApp;

// The values of --generate joined by separator ("|" for its value hint).
std::string GenerateKinds(const char* separator);

// The manual page's prose around the option list, for the application as
// Init and RegisterOptions left it.
TClpManPage ManPageOf(const TApp& app);
