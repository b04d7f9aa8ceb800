#include "document/scan.h"

#include "document/char_class.h"

namespace {

bool MatchesAt(const char* pattern, const char* text) {
  while (*pattern && *pattern == *text) {
    ++pattern;
    ++text;
  }
  return *pattern == '\0';
}

const char* SkipBlanks(const char* p) {
  while (*p != '\n' && IsSpace(*p)) ++p;
  return p;
}

}  // namespace

const char* FindText(const char* pattern, const char* text, const char* limit) {
  if (!pattern || !text || !*pattern) return nullptr;
  for (const char* p = text; *p && (!limit || p < limit); ++p) {
    if (MatchesAt(pattern, p)) return p;
  }
  return nullptr;
}

const char* GetParam(const char* pattern, const char* text) {
  if (!pattern || !text || !*pattern || !*text) return nullptr;
  const char* found = FindText(pattern, text, nullptr);
  if (!found) return nullptr;
  while (*pattern++) ++found;
  return SkipBlanks(found);
}

const char* GetParam2(const char* keyword, const char* text, const char* buffer) {
  if (!keyword || !text || !*keyword || !*text) return nullptr;
  if (!buffer) buffer = text;
  // One forward pass that remembers whether a slash stood earlier on the
  // current line, so that long lines cost no rescans.
  bool slashOnLine = false;
  for (const char* p = Backup2BOL(buffer, text); p < text; ++p) {
    if (*p == '/') slashOnLine = true;
  }
  for (const char* p = text; *p; ++p) {
    const bool afterSpace = (p == buffer) || IsSpace(p[-1]);
    if (afterSpace && !slashOnLine && MatchesAt(keyword, p)) {
      const char* value = p;
      for (const char* k = keyword; *k; ++k) ++value;
      return SkipBlanks(value);
    }
    if (*p == '/') slashOnLine = true;
    if (*p == '\n') slashOnLine = false;
  }
  return nullptr;
}

int IsLineBlank(const char* pos) {
  if (!pos) return 1;
  for (; *pos && *pos != '\n' && *pos != '\r'; ++pos) {
    if (IsPrintable(*pos)) return 0;
  }
  return 1;
}

void StringCopy(const char* source, char* destination) {
  while (source && *source && *source != '\r' && *source != '\n') *destination++ = *source++;
  *destination = '\0';
}

void StringCopyn(const char* source, char* destination, int n) {
  for (int k = 0; k < n - 1 && source && *source && *source != '\r' && *source != '\n'; ++k) {
    *destination++ = *source++;
  }
  *destination = '\0';
}

int compare2(const char* a, const char* b) {
  if (!a || !b || !*a || !*b) return 0;
  return MatchesAt(a, b) ? 1 : 0;
}

int Case2upper(char* text) {
  static const char kName[] = "NAME:";
  int state = 0;
  for (char* p = text; *p; ++p) {
    if (state == 5) {
      if (*p == '\r' || *p == '\n') state = 0;
      continue;
    }
    *p = ToUpper(*p);
    // A byte that breaks a partial match is not taken as a new start.
    state = (*p == kName[state]) ? state + 1 : 0;
  }
  return 1;
}

const char* Backup2BOL(const char* buffer, const char* pos) {
  const char* p = pos;
  while (p > buffer && p[-1] != '\n') --p;
  return p;
}

const char* Backup2BOW(const char* buffer, const char* pos) {
  if (IsSpace(*pos)) return pos + 1;
  const char* p = pos;
  while (p > buffer && !IsSpace(p[-1])) --p;
  return p;
}
