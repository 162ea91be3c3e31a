#pragma once
// Every setting the command line can change, with its default. One record
// per application, embedded in TApp as AppParams; Init creates the two
// lists and sets the defaults, Done releases the lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/app_enums.h"
#include "console/console.h"
#include "support/str_list.h"

struct TAppParams {
  std::unique_ptr<TVXStrList> Masks;  // file names and masks, command-line order
  std::unique_ptr<TVXStrList> Dirs;   // directories to search
  bool ShowFileSizeBytes = false;       // -s
  bool ShowFileSize = false;            // -S
  bool ShowFileCreationTime = false;    // -dc
  bool ShowFileAttrs = false;           // -a
  bool ShowFileLastWriteTime = false;   // -dw
  bool ShowFileLastAccessTime = false;  // -da
  bool ShowFileNumbers = false;         // -n
  bool ShowLinkTargets = false;         // -l: "name -> target" for a symbolic link
  bool CaseSensitive = false;           // -cs: masks, sorting and directory spellings
  bool SearchCurrentDir = false;        // -c
  bool ShowSummary = false;             // -u
  bool CalcCrc32 = false;               // --crc
  bool CalcMd5 = false;                 // --md5
  bool CalcSha1 = false;                // --sha1
  bool CalcSha2 = false;                // --sha2
  TLimitMode LimitMode = lmNone;        // -lm
  std::int32_t LimitCount = 0;          // -lm
  TSortDirection SortDirection = sdAscending;  // -sd
  TSortBy SortBy = sbNone;                     // -sb
  bool ListDirs = false;                       // -ld
  std::string ListSeparator = " | ";           // -sl
  std::string DateTimeSeparator = " - ";       // -sdt
  bool ShowErrors = true;                      // -err
  bool ShowVersionInfo = false;                // -vi
  std::int32_t Jobs = 0;                       // -j; 0: one per usable processor
  TColorMode ColorMode = TColorMode::Auto;     // --color
  TListingFormat ListingFormat = lfText;       // --json, -0, --sums
  std::vector<std::string> CheckFiles;         // --check, in order ("-": standard input)
  bool CommandsOnly = false;                   // -x: what the system runs as a command
  bool ShowConflicts = false;                  // --conflicts: names found more than once
  bool CheckPath = false;                      // --path-check
  bool Explain = false;                        // --explain: why each name runs what it runs
  std::string HighlightStr;                    // -hus
  std::string HighlightStr2;                   // -hus2
  bool HighlightStrCaseSensitive = false;      // -husc
  TConsoleColors HighlightStrColors{15, 9};    // white on blue
  TConsoleColors HighlightStr2Colors{0, 10};   // black on green
  bool HighlightExe = true;                    // -he, -hn
  bool HighlightDll = true;                    // -hd, -hn
  bool HighlightBat = true;                    // -hb, -hn
  bool HighlightCmd = true;                    // -hc, -hn
  bool HighlightBpl = true;                    // -hp, -hn
  TConsoleColors ExeColors{10, NoColor};       // green
  TConsoleColors DllColors{11, NoColor};       // cyan
  TConsoleColors BatColors{14, NoColor};       // yellow
  TConsoleColors CmdColors{6, NoColor};        // dark yellow
  TConsoleColors BplColors{15, 8};             // white on dark gray
  // Where to search, and how deep.
  std::string DirsVarName = "PATH";            // --var
  std::vector<std::string> GivenDirs;          // --dir, in order; empty: the variable's
  std::uint16_t RecurseDepth = 0;              // --depth
  bool Quiet = false;                          // -q
};
