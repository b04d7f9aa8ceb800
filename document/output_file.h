// Writing an output file: rv520's -o and the editor's Save go through here, so
// both treat links, devices and the old file's mode alike.
#pragma once

#include <string>
#include <string_view>

// Writes bytes to path. Symbolic links are followed to the file they lead to,
// which need not exist yet. A regular file, or a new one, is replaced through
// a temporary file created beside it: the new file takes the old one's mode
// and owner (a new one 0666 less the umask, as creat gives), and on any failure
// the old file stays as it was. A file the user may not write is refused.
// Other hard links to the old file keep the old content. A device or a FIFO is
// opened and written into as it is; opening a FIFO waits for its reader. A
// directory or a socket is an error.
// Returns false with *error naming the file and the reason ("PATH: reason").
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* error);
