#include "document/error_report.h"

#include <cstdio>

#include "document/buffers.h"

int ReportError(int code, int position, int wholeLine, const char* message, const char* arg) {
  if (arg) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(cErrorMessage, sizeof cErrorMessage, message, arg);
#pragma GCC diagnostic pop
  } else {
    std::snprintf(cErrorMessage, sizeof cErrorMessage, "%s", message);
  }
  iErrorIx = position;
  iWholeLine = wholeLine;
  return code;
}
