// Replays a fuzz target's corpus, its kept findings among it, as a test: a
// broken property ends the process, which fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(Corpus, RV520_FUZZ_NAME) {
  bool any = false;
  for (const auto& entry : std::filesystem::directory_iterator(RV520_FUZZ_CORPUS)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "%s\n", entry.path().c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    any = true;
  }
  EXPECT_TRUE(any) << "no input in " << RV520_FUZZ_CORPUS;
}
