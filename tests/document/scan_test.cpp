#include <gtest/gtest.h>

#include <string>

#include "document/scan.h"

#include "print_case.h"

namespace {

// Offset of GetParam's result in text, -1 for null.
int Offset(const char* text, const char* result) { return result ? static_cast<int>(result - text) : -1; }

struct FindCase {
  const char* pattern;
  const char* text;
  int expected;  // offset of the result, -1 for null
};

void PrintTo(const FindCase& c, std::ostream* os) {
  PrintCaseText(c.text, os);
}

class GetParam2Table : public testing::TestWithParam<FindCase> {};

TEST_P(GetParam2Table, FindsOnlyUncommentedKeywordsAfterWhitespace) {
  const FindCase& c = GetParam();
  EXPECT_EQ(Offset(c.text, GetParam2(c.pattern, c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GetParam2Table,
    testing::Values(FindCase{"A4:", "\nA4: 440\n", 5},             // value position
                    FindCase{"A4:", "\n// A4: 440\n", -1},         // commented out
                    FindCase{"A4:", "\nX A4: 440 / comment\n", 7},  // slash behind the keyword
                    FindCase{"4:", "\nA4: 440\n", -1},             // inside a word
                    FindCase{"E:", "\nNAME: X\n", -1},             // end of NAME:
                    FindCase{"NAME:", "\nNAME:   \nX", 9},         // blank value: the line feed
                    FindCase{"A4:", "\n/ x\nA4: 1\n", 9},          // the slash's line only
                    FindCase{"A4:", "A4:\t 5", 5},                 // buffer start counts as a line start
                    FindCase{"C:", "\nC#: 1\nC: 2\n", 10}, FindCase{"", "\nX", -1}, FindCase{"A4:", "", -1}));

TEST(GetParam2, SearchFromInsideLineSeesEarlierSlash) {
  const char buffer[] = "\n/ BASS: O BASS: T\n";
  const char* from = buffer + 9;  // inside the commented line
  EXPECT_EQ(GetParam2("BASS:", from, buffer), nullptr);
  EXPECT_NE(GetParam2("BASS:", from), nullptr) << "without the buffer the line starts at from";
}

TEST(GetParam, DashesAreNotBlanks) {
  const char text[] = "--------END--------\n";
  EXPECT_EQ(Offset(text, GetParam("-END-", text)), 12);
  const char blanks[] = "x-END- \t\r\ny";
  EXPECT_EQ(Offset(blanks, GetParam("-END-", blanks)), 9) << "stops at the line feed";
  EXPECT_EQ(GetParam("-END-", "no marker"), nullptr);
}

TEST(FindText, LimitBoundsTheStartOfAMatch) {
  const char text[] = "ab-END-";
  EXPECT_EQ(Offset(text, FindText("-END-", text, text + 3)), 2);
  EXPECT_EQ(FindText("-END-", text, text + 2), nullptr);
}

TEST(IsLineBlank, PrintableBytesOnly) {
  EXPECT_EQ(IsLineBlank(" \t \nX"), 1);
  EXPECT_EQ(IsLineBlank(" \r+0.0"), 1);
  EXPECT_EQ(IsLineBlank("  +0.0\n"), 0);
  EXPECT_EQ(IsLineBlank("\x01\x80\xff\n"), 1);
  EXPECT_EQ(IsLineBlank(nullptr), 1);
}

TEST(StringCopy, StopsAtLineEndAndBoundsN) {
  char out[40];
  StringCopyn("Guitar Standard\n", out, 9);
  EXPECT_STREQ(out, "Guitar S");
  StringCopyn("Drop D \r\nx", out, 9);
  EXPECT_STREQ(out, "Drop D ");
  StringCopyn("abc", out, 1);
  EXPECT_STREQ(out, "");
  StringCopy("line one\nline two", out);
  EXPECT_STREQ(out, "line one");
  StringCopy(nullptr, out);
  EXPECT_STREQ(out, "");
}

TEST(Compare2, PrefixTest) {
  EXPECT_EQ(compare2("ABC", "ABCD"), 1);
  EXPECT_EQ(compare2("ABCD", "ABC"), 0);
  EXPECT_EQ(compare2("ABC", "ABC"), 1);
  EXPECT_EQ(compare2("", "ABC"), 0);
  EXPECT_EQ(compare2("ABC", ""), 0);
}

struct UpperCase {
  const char* in;
  const char* out;
};

void PrintTo(const UpperCase& c, std::ostream* os) {
  PrintCaseText(c.in, os);
}

class Case2upperTable : public testing::TestWithParam<UpperCase> {};

TEST_P(Case2upperTable, SparesNames) {
  std::string text = GetParam().in;
  EXPECT_EQ(Case2upper(text.data()), 1);
  EXPECT_EQ(text, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, Case2upperTable,
                         testing::Values(UpperCase{"Mode: guit\nName: Drop d\nx", "MODE: GUIT\nNAME: Drop d\nX"},
                                         UpperCase{"nname: ab\n", "NNAME: AB\n"},
                                         UpperCase{"xname: ab\r\nb", "XNAME: ab\r\nB"},
                                         UpperCase{"// name: kept\n", "// NAME: kept\n"},
                                         UpperCase{"na\xe9me: \xe9", "NA\xe9ME: \xe9"}));

TEST(Backup, LineAndWordStarts) {
  const char text[] = "ab\ncd ef\n\nx";
  EXPECT_EQ(Offset(text, Backup2BOL(text, text + 7)), 3);
  EXPECT_EQ(Offset(text, Backup2BOL(text, text + 8)), 3) << "a line feed belongs to the line it ends";
  EXPECT_EQ(Offset(text, Backup2BOL(text, text + 9)), 9) << "an empty line";
  EXPECT_EQ(Offset(text, Backup2BOL(text, text + 1)), 0);
  EXPECT_EQ(Offset(text, Backup2BOW(text, text + 7)), 6);
  EXPECT_EQ(Offset(text, Backup2BOW(text, text + 5)), 6) << "at whitespace: the next position";
  EXPECT_EQ(Offset(text, Backup2BOW(text, text + 1)), 0) << "never in front of the buffer";
}

}  // namespace
