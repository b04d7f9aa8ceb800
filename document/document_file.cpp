#include "document/document_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

FileRead ReadDocumentFile(const char* path, char* text, int* length, int* osError) {
  *length = 0;
  *osError = 0;
  text[0] = '\0';
  const int fd = open(path, O_RDONLY | O_CLOEXEC);  // returns -1 upon failure
  if (fd < 0) {
    *osError = errno;
    return FileRead::CannotOpen;
  }
  // One byte more than allowed tells a file that is too big, also for pipes
  // whose size is not known in advance.
  int total = 0;
  for (;;) {
    const ssize_t got = read(fd, text + total, static_cast<size_t>(kDocumentFileMax + 1 - total));  // -1 upon failure
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *osError = errno;
      close(fd);
      text[0] = '\0';
      return FileRead::CannotRead;
    }
    if (got == 0 || (total += static_cast<int>(got)) > kDocumentFileMax) break;
  }
  close(fd);
  if (total > kDocumentFileMax) {
    text[0] = '\0';
    return FileRead::TooBig;
  }
  text[total] = '\0';
  *length = static_cast<int>(std::strlen(text));
  return FileRead::Good;
}
