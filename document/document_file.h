// Reading a tuner document file the way the editor's Open does.
#pragma once

constexpr int kDocumentFileMax = 32000;

enum class FileRead { Good, TooBig, CannotOpen, CannotRead, NotAFile };

// Reads the file at path into text (kDocumentFileMax + 1 bytes) and ends it
// with a NUL; the text ends at the file's first NUL byte, as in the editor.
// *length receives the text's length, *osError the errno of a failure.
// Anything but a regular file (after links) is refused at once as NotAFile,
// *osError EISDIR for a folder and ENOTSUP for the rest (a FIFO, a socket, a
// device), so that nothing waits for a writer or reads without end.
FileRead ReadDocumentFile(const char* path, char* text, int* length, int* osError);

// The same from an open descriptor (standard input, which may be a pipe), read
// to its end; never NotAFile.
FileRead ReadDocumentStream(int fd, char* text, int* length, int* osError);
