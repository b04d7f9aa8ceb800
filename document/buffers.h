// The shared edit buffer and the error report of the document check.
#pragma once

constexpr int kEditBuffSize = 33000;
constexpr int kSingleSize = 10000;
constexpr int kErrorMessageSize = 10000;

// One sentinel blank, then the document text, then a NUL.
extern char cEditBuff[kEditBuffSize];
// One sentinel line feed, then the text of one section, then a NUL.
extern char cSingle[kSingleSize];

extern char cErrorMessage[kErrorMessageSize];
// One plus the index in cEditBuff of the marked byte.
extern int iErrorIx;
// 1: mark the whole line; 0: mark the word at the position.
extern int iWholeLine;
