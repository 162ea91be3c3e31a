#include "platform/stdout_reader.h"

#include <windows.h>
#include <winternl.h>

#include "platform/windows/system_error.h"

namespace platform {

namespace {

// The named pipe states of FILE_PIPE_LOCAL_INFORMATION (ntifs.h).
constexpr ULONG kPipeDisconnected = 1;
constexpr ULONG kPipeClosing = 4;

}  // namespace

StdOutReader ProbeStdOutReader(std::string* reason) {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE || ::GetFileType(out) != FILE_TYPE_PIPE)
    return StdOutReader::kUnknown;
  // The state of the pipe's own end: the other end closed makes it "closing".
  // PeekNamedPipe would need read access, which a pipe's writing end lacks.
  FILE_PIPE_LOCAL_INFORMATION info{};
  IO_STATUS_BLOCK status{};
  if (!NT_SUCCESS(::NtQueryInformationFile(out, &status, &info, sizeof(info),
                                           FilePipeLocalInformation)))
    return StdOutReader::kUnknown;  // a socket, or a Unix pipe under Wine
  if (info.NamedPipeState != kPipeClosing && info.NamedPipeState != kPipeDisconnected)
    return StdOutReader::kPresent;
  // What WriteFile then fails with.
  if (reason != nullptr) *reason = win::SystemErrorText(ERROR_NO_DATA);
  return StdOutReader::kGone;
}

void RaiseBrokenPipe() {}

}  // namespace platform
