#pragma once
// The minimal byte stream the file hashing reads through. Every operation is
// virtual, so that a derived stream overrides only what it can do; the base
// class raises for the rest.
#include <cstdint>
#include <string>

// Seek origins.
enum : std::uint16_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TM_Stream {
 public:
  TM_Stream() = default;
  virtual ~TM_Stream() = default;
  TM_Stream(const TM_Stream&) = delete;
  TM_Stream& operator=(const TM_Stream&) = delete;

  // The name the error messages give the stream's class.
  virtual const char* ClassName() const { return "TM_Stream"; }

  // Raises EStreamError "Invalid stream operation <class>.Seek".
  virtual void InvalidSeekError();
  // A seek by 0 from the current position.
  virtual std::int64_t GetPosition();
  // A seek from the beginning.
  virtual void SetPosition(std::int64_t pos);
  // Seeks to the end and back to where the stream was.
  virtual std::int64_t GetSize();
  // The 64-bit entry used by callers; goes to the 64-bit SetSize.
  virtual void SetSize64(std::int64_t newSize);
  // The base class cannot change a size and raises EStreamError.
  virtual void SetSize(std::int32_t newSize);
  // Range-checked (ERangeError) and passed on to the 32-bit form.
  virtual void SetSize(std::int64_t newSize);
  // The base class raises EStreamError for both.
  virtual std::int32_t Read(void* buffer, std::int32_t count);
  virtual std::int32_t Write(const void* buffer, std::int32_t count);
  // Passes on to the 64-bit Seek when a derived class provides one, and
  // raises EStreamError "<class>.Seek not implemented" otherwise.
  virtual std::int32_t Seek(std::int32_t offset, std::uint16_t origin);
  // Range-checked (ERangeError) and passed on to the 32-bit form.
  virtual std::int64_t Seek(std::int64_t offset, std::uint16_t origin);

  // Read returns 0 both at the end of the data and when the system refuses:
  // this tells them apart. After a Read that gave 0 bytes, why it failed in
  // the system's words; empty at the end of the data. The base class only
  // ever reaches an end.
  virtual std::string LastReadError() const { return {}; }

 private:
  // Set while the 32-bit Seek tries the 64-bit one: reaching the base 64-bit
  // Seek then means no derived class provides either.
  bool tryingWideSeek_ = false;
};
