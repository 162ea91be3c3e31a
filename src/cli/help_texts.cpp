/*
 * Builds the fixed pieces of the help screen as strings with CR LF between lines and colour tags
 * inside them. The program's name passes through UntaggedLiteral or TaggedLiteral first, so a file
 * name that looks like a tag is shown as text. The functions keep no state and print nothing; the
 * caller joins the pieces, with the option listings between ExtraInfoHeader and ExtraInfoFooter.
 */
#include "cli/help_texts.h"

#include "console/color_parser.h"
#include "platform/command_line.h"

namespace {
// Holds no line end, so each user adds its own CR LF.
const char* const kRule =
    "--------------------------------------------------------------------------------";
}

// moreOptions is joined directly to "[--home]", so a text that is not empty has to begin with its
// own space.
std::string UsageText(const std::string& exe, const std::string& moreOptions) {
  return "\r\nUsage: " + UntaggedLiteral(exe) +
         " FILES [-c] [-n] [-s] [-S] [-dc] [-dw] [-da] [-a] [-vi] [-u]"
         " [-of=s|l|f] [-l] [-cs=1|0] [-sd=a|d] [-sb=[name|size|dw|dc|da]]"
         " [-hus=STR] [-hus2=STR] [-husc=[1|0]] [-he] [-hd] [-hb] [-hc] [-hp] [-hn]"
         " [-lm=n|X|fX|lX] [--crc] [--md5] [--sha1] [--sha2] [-ld] [-err=[1|0]]"
         " [-h] [-hh] [-V] [-vs] [--home]" +
         moreOptions +
         "\r\n\r\n"
         "Mandatory arguments to long options are mandatory for short options too.\r\n"
         "Options are <color=cyan>case-sensitive</color>. Options in square brackets are optional.\r\n"
         "All parameters that do not start with the " +
         std::string(platform::SlashStartsOptions() ? "\"-\" or \"/\" sign" : "\"-\" sign") +
         " are treated as file names/masks.\r\n"
         "Options and input files can be placed in any order, but -- (double dash)\r\n"
         "indicates the end of parsing options and all subsequent parameters are treated as file names/masks.";
}

std::string UsageExamplesText(const std::string& exe) {
  const std::string shown = UntaggedLiteral(exe);
  return std::string(kRule) +
         "\r\n<color=cyan>Examples:</color>\r\n\r\n"
         "Show all files from directories listed in the %PATH% environment variable:\r\n  " +
         shown + " *\r\n\r\n" +
         "Show the first 10 EXE and/or DLL files from directories listed in the %PATH% environment variable:\r\n  " +
         shown + " *.exe *.dll -lm 10\r\n\r\n" +
         "Display VersionInfo block from the msvcrt.dll file and calculate its CRC32 cheksum:\r\n  " +
         shown + " msvcrt.dll -vi --crc";
}

// The name and " --help" go into one TaggedLiteral call, so the whole command is yellow.
std::string TrimmedUsageHintText(const std::string& exe) {
  return "\r\nTry " + TaggedLiteral(exe + " --help", "yellow") + " for more info.";
}

std::string ExtraInfoHeader() {
  return std::string(kRule) +
         "\r\n<color=yellow>FILES</color> - Any combination of file names / masks.\r\n"
         "        E.g.: picture.png *build*.log \"long file name*\"\r\n" +
         kRule + "\r\n";
}

// Free of colour tags and of a final CR LF, because the man page uses the same text as the footer.
std::string AttributeLegend() {
  return "  H - hidden          S - system\r\n"
         "  R - read only       A - archive\r\n"
         "  L - symbolic link   C - compressed\r\n"
         "  E - encrypted";
}

std::string ExtraInfoFooter() {
  return std::string(kRule) + "\r\n<color=cyan>File attributes:</color>\r\n" + AttributeLegend();
}
