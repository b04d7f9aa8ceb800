// Filling the document error report (cErrorMessage, iErrorIx, iWholeLine).
#pragma once

// Sets the report and returns code. message may hold one "%s", replaced by arg.
int ReportError(int code, int position, int wholeLine, const char* message, const char* arg = nullptr);
