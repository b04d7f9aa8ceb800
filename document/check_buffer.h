// 8-bit text that is not read from a document file (downloaded or built-in
// documents) to editor line breaks and into the check buffer; document files
// go through text_encoding.h.
#pragma once

// Copies source (length bytes) to destination, turning every "\r\n", lone "\r"
// and lone "\n" into one "\n", and ends it with a NUL. Returns the new length,
// or -1 when it does not fit into capacity bytes (destination is then empty).
int ConvertLineBreaks(const char* source, int length, char* destination, int capacity);

// Puts one blank and text (NUL-terminated editor text) into cEditBuff.
// 0 when done; 1 when the text is longer than the buffer holds (cEditBuff
// then holds only the blank).
int FillCheckBuffer(const char* text);
