// Reading a tuner document file the way the editor's Open does.
#pragma once

constexpr int kDocumentFileMax = 32000;

enum class FileRead { Good, TooBig, CannotOpen, CannotRead };

// Reads the file at path into text (kDocumentFileMax + 1 bytes) and ends it
// with a NUL; the text ends at the file's first NUL byte, as in the editor.
// *length receives the text's length, *osError the errno of a failure.
FileRead ReadDocumentFile(const char* path, char* text, int* length, int* osError);
