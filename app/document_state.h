// Which document the editor holds: its file name or marker, whether it has
// changed, and the encoding it goes back to disk in.
#pragma once

#include "document/text_encoding.h"

constexpr int kFileNameSize = 512;

// A path, or "-" (untitled), "-*" (downloaded, not saved) or "!" (an error
// text is on display).
extern char cFileName[kFileNameSize];
extern int iTextModified;
// The encoding the document was read in; new documents are Windows-1252.
extern TextEncoding eDocumentEncoding;

// Stores name (bounded, always terminated); false when it needs more than
// 511 bytes (cFileName is then unchanged).
bool SetFileName(const char* name);
// True when Save can write without asking for a name: neither a marker nor
// an error text on display.
bool HasFile();
