// The subcommands of rv520. Each takes the arguments behind its name and
// returns the exit status.
#pragma once

#include <cstdio>

int RunCheck(int argc, char** argv);
int RunBuiltin(int argc, char** argv);
int RunUpload(int argc, char** argv);
int RunDownload(int argc, char** argv);
int RunIdentify(int argc, char** argv);
int RunPorts(int argc, char** argv);
int RunScala(int argc, char** argv);

// Exit statuses, in the tradition of sysexits.
constexpr int kExitDocumentError = 1;
constexpr int kExitUsage = 64;
constexpr int kExitDataError = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitCannotCreate = 73;
constexpr int kExitIoError = 74;

// Prints the usage text to out; returns kExitUsage.
int PrintUsage(FILE* out);
