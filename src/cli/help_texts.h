#pragma once
// The fixed texts of the help screen. exe is the program's file name as the
// user runs it, shown as it stands whatever markup it looks like; lines are
// joined by CR LF and may hold colour tags.
#include <string>
#include <utility>
#include <vector>

std::string UsageText(const std::string& exe, const std::string& moreOptions);
std::string UsageExamplesText(const std::string& exe);
std::string TrimmedUsageHintText(const std::string& exe);
// The part of the options section before the option listings...
std::string ExtraInfoHeader();
// ... and the attribute legend after them.
std::string ExtraInfoFooter();
// The legend's lines alone (also on the manual page).
std::string AttributeLegend();
// The help's option categories in order: key and title ("main", "Main options:").
std::vector<std::pair<std::string, std::string>> OptionCategories();
