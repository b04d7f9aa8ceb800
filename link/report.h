// How the link speaks: diagnostic lines (standard output unless redirected)
// and the few message boxes it shows itself.
#pragma once

#include <cstdio>

[[gnu::format(printf, 1, 2)]] void Diag(const char* format, ...);
// Where diagnostic lines go; a tool that writes a document to standard output
// sends them to standard error instead.
void SetDiagStream(FILE* stream);
// Called with the stream before each diagnostic line is written, so that a
// progress line on the terminal can end first. Null for none (the default).
using DiagHook = void (*)(FILE* stream);
void SetDiagHook(DiagHook hook);

enum class BoxIcon { Error, Warning, Information };
using LinkMessageBoxHook = void (*)(const char* text, const char* caption, BoxIcon icon);
void LinkMessageBox(const char* text, const char* caption, BoxIcon icon);
// The window replaces the default, which prints one line to standard error.
void SetLinkMessageBoxHook(LinkMessageBoxHook hook);
// The default: "caption: text" on standard error.
void PrintLinkMessageBox(const char* text, const char* caption, BoxIcon icon);
