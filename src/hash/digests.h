#pragma once
// MD5, SHA-1 and SHA-256 digests of streams and files.
#include <cstdint>
#include <string>

#include "hash/hash_types.h"
#include "hash/stream.h"

// The digest of the stream from StartPos to the end of its data, read in
// blocks of DIGEST_BUFFER_SIZE, into Result (StreamSize: the bytes read; the
// size reported, minus StartPos, when stopped). False when OnProgress asked
// to stop or the cryptographic library failed (the texts then stay empty).
// Raises EStreamError when a read fails.
bool GetStreamMd5(TM_Stream& stream, THashResultRec& result, std::int64_t startPos,
                  THashProgressFunc onProgress = nullptr);
bool GetStreamSha1(TM_Stream& stream, THashResultRec& result, std::int64_t startPos,
                   THashProgressFunc onProgress = nullptr);
bool GetStreamSha256(TM_Stream& stream, THashResultRec& result, std::int64_t startPos,
                     THashProgressFunc onProgress = nullptr);

// The same over an ordinary file; EFOpenError and read errors pass to the caller.
bool GetFileMd5(const std::string& fileName, THashResultRec& result,
                THashProgressFunc onProgress = nullptr);
bool GetFileSha1(const std::string& fileName, THashResultRec& result,
                 THashProgressFunc onProgress = nullptr);
bool GetFileSha256(const std::string& fileName, THashResultRec& result,
                   THashProgressFunc onProgress = nullptr);
