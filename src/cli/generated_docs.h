#pragma once
// The documents made from the option table: the manual page and the shell
// completion scripts that --generate writes (and the build installs).
#include <optional>
#include <string>

#include "cmdline/cmdline_man_page.h"
#include "framework/console_app.h"

// The values of --generate, one help line each ("man - the manual page ..."),
// in the form the completions read fixed values from.
std::string GenerateKindsInfo();

// The manual page's prose around the option list, for the application as
// Init and RegisterOptions left it.
TClpManPage ManPageOf(const TVXConsoleApp& app);

// The document --generate=kind writes, made from app's option table; none
// for an unknown kind (letter case and blanks around it do not count).
std::optional<std::string> GeneratedDocument(const std::string& kind, const TVXConsoleApp& app);

// The known kinds, for the error message: "man, complete-bash, ...".
std::string GenerateKindNames();
