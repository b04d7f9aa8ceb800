#include "app/document_state.h"

#include <cstring>

char cFileName[kFileNameSize] = "-";
int iTextModified = 0;
TextEncoding eDocumentEncoding = TextEncoding::Cp1252;

bool SetFileName(const char* name) {
  const size_t length = std::strlen(name);
  if (length >= kFileNameSize) return false;
  std::memcpy(cFileName, name, length + 1);
  return true;
}

bool HasFile() { return cFileName[0] != '-' && cFileName[0] != '!'; }
