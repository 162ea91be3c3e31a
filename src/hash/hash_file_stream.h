#pragma once
// The file stream the hashing functions read through: mode 0x44 (read once
// from start to end, so the system may read further ahead;
// others may read and write), and ordinary files only. A FIFO, socket or
// device would block or never end, so such names are refused before they
// are opened, and the opened handle is checked again in case the name was
// replaced in between.
#include <string>

#include "hash/file_stream.h"

class THashFileStream : public TM_FileStream {
 public:
  // Raises EFOpenError for a file that cannot be opened or is not ordinary.
  explicit THashFileStream(const std::string& fileName);
};
