// Text scanning primitives over 8-bit, NUL-terminated text in fixed buffers.
// Positions are pointers into the caller's buffer; null means "not found".
#pragma once

// Position after the first occurrence of pattern and the blanks behind it
// (a line feed ends the blanks), or null.
const char* GetParam(const char* pattern, const char* text);

// First occurrence of pattern that starts before limit (null: no limit), or null.
const char* FindText(const char* pattern, const char* text, const char* limit);

// As GetParam, for an occurrence preceded by whitespace and with no "/" in
// front of it on its line. buffer is the start of the buffer holding text, so
// that a search starting inside a line still sees that line's start; null
// means text is the buffer start. The buffer's first byte counts as preceded
// by a line end.
const char* GetParam2(const char* keyword, const char* text, const char* buffer = nullptr);

// 1 when no printable byte stands between pos and the end of its line.
int IsLineBlank(const char* pos);

// Copies up to the NUL or line end, then writes a NUL; destination must have room.
void StringCopy(const char* source, char* destination);
// As StringCopy, writing at most n bytes including the NUL (n >= 1).
void StringCopyn(const char* source, char* destination, int n);

// 1 when a is a non-empty prefix of (or equal to) a non-empty b.
int compare2(const char* a, const char* b);

// Upper-cases text in place except the rest of each line after "NAME:".
int Case2upper(char* text);

// Start of the line holding pos; a line feed belongs to the line it ends.
// Never goes in front of buffer.
const char* Backup2BOL(const char* buffer, const char* pos);
// Start of the word at pos (the next position when pos is whitespace).
// Never goes in front of buffer.
const char* Backup2BOW(const char* buffer, const char* pos);
