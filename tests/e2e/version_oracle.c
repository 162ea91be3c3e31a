/* Test helper for the Windows build under Wine: the system's own answer for
 * each file's version block, asked of the version API directly (never
 * through the program or its PE reader), for tests/e2e/test_version_info.py.
 *
 * Reads Windows file names from standard input, one per line (UTF-8), and
 * writes one JSON object per file to standard output:
 *   {"file": NAME, "block": false}
 *   {"file": NAME, "block": true, "translations": ["040904b0", ...],
 *    "strings": {"040904b0": {"ProductName": "...", ...}, ...}}
 * "translations" is null when the block has no translation table, and
 * "table_bytes" its length as the system gives it; a string the table lacks
 * is left out. */
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const wchar_t* const kNames[] = {
    L"ProductName", L"ProductVersion", L"FileVersion", L"FileDescription",
    L"OriginalFileName", L"InternalName", L"CompanyName", L"LegalCopyright",
    L"LegalTrademarks", L"PrivateBuild", L"SpecialBuild", L"Comments"};

/* TEXT (COUNT UTF-16 units) as a JSON string in UTF-8. */
static void put_json(const wchar_t* text, int count) {
  char utf8[4 * 1024 * 4];
  int n = count > 4096 ? 4096 : count;
  int size = WideCharToMultiByte(CP_UTF8, 0, text, n, utf8, sizeof utf8, NULL, NULL);
  putchar('"');
  for (int i = 0; i < size; ++i) {
    unsigned char c = (unsigned char)utf8[i];
    if (c == '"' || c == '\\') printf("\\%c", c);
    else if (c < 0x20) printf("\\u%04x", c);
    else putchar(c);
  }
  putchar('"');
}

static void put_strings(const void* block, const wchar_t* key) {
  put_json(key, (int)wcslen(key));
  printf(": {");
  int first = 1;
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%ls\\%ls", key, kNames[i]);
    wchar_t* value = NULL;
    UINT length = 0;
    if (!VerQueryValueW(block, path, (void**)&value, &length) || value == NULL) continue;
    if (!first) fputs(", ", stdout);
    first = 0;
    put_json(kNames[i], (int)wcslen(kNames[i]));
    printf(": ");
    put_json(value, (int)wcsnlen(value, length)); /* up to its zero, as the program reads it */
  }
  putchar('}');
}

static void put_file(const wchar_t* name) {
  printf("{\"file\": ");
  put_json(name, (int)wcslen(name));
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(name, &ignored);
  static char block[1 << 20];
  if (size == 0 || size > sizeof block || !GetFileVersionInfoW(name, 0, size, block)) {
    printf(", \"block\": false}\n");
    return;
  }
  fputs(", \"block\": true, \"translations\": ", stdout);
  WORD* table = NULL;
  UINT bytes = 0;
  if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", (void**)&table, &bytes) ||
      table == NULL) {
    fputs("null, \"strings\": {}}\n", stdout);
    return;
  }
  wchar_t keys[256][9];
  UINT count = bytes / 4 > 256 ? 256 : bytes / 4;
  putchar('[');
  for (UINT i = 0; i < count; ++i) {
    swprintf(keys[i], 9, L"%04x%04x", table[2 * i], table[2 * i + 1]);
    if (i) fputs(", ", stdout);
    put_json(keys[i], 8);
  }
  printf("], \"table_bytes\": %u, \"strings\": {", bytes);
  for (UINT i = 0; i < count; ++i) {
    if (i) fputs(", ", stdout);
    put_strings(block, keys[i]);
  }
  printf("}}\n");
}

int main(void) {
  _setmode(_fileno(stdout), _O_BINARY);
  char line[4096];
  while (fgets(line, sizeof line, stdin) != NULL) {
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0') continue;
    wchar_t name[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, line, -1, name, 4096) == 0) continue;
    put_file(name);
  }
  return 0;
}
