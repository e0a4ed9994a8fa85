// The version block as it stands in the built executable: found by its key, read back
// field by field, and the same bytes as the block the program embeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "assets/assets.h"
#include "tests/assets_versionwalk.h"

namespace {

std::vector<std::uint8_t> readFile(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(ExecutableVersionBlock, FoundByItsKeyAndReadBack) {
  const char* exe = std::getenv("TARNEX_SAVER_EXE");
  ASSERT_NE(exe, nullptr) << "TARNEX_SAVER_EXE names the built executable";
  const std::vector<std::uint8_t> file = readFile(exe);
  ASSERT_FALSE(file.empty()) << exe;

  // The key in UTF-16LE with its terminator; the block starts with the three header words before it.
  std::vector<std::uint8_t> key;
  for (char c : std::string("VS_VERSION_INFO")) {
    key.push_back(static_cast<std::uint8_t>(c));
    key.push_back(0);
  }
  key.push_back(0);
  key.push_back(0);
  std::vector<std::span<const std::uint8_t>> blocks;
  for (auto it = file.begin(); (it = std::search(it, file.end(), key.begin(), key.end())) != file.end();
       ++it) {
    const std::size_t at = static_cast<std::size_t>(it - file.begin());
    if (at < 6) continue;
    const std::size_t start = at - 6;
    const std::size_t length = static_cast<std::size_t>(file[start] | (file[start + 1] << 8));
    if (length < 6 || start + length > file.size()) continue;
    blocks.emplace_back(file.data() + start, length);
  }
  // The loaded data holds one copy; a build with debug information holds a second one in
  // the description of the constant. Every copy must be the same, whole block.
  ASSERT_FALSE(blocks.empty()) << "no version block in " << exe;
  const tarnex::assets::Bytes embedded = tarnex::assets::versionBlock();
  for (std::span<const std::uint8_t> block : blocks) {
    SCOPED_TRACE(block.data() - file.data());
    tarnex::testing::expectProgramVersionBlock(block);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), embedded.begin(), embedded.end()))
        << "the executable carries the block that the generator made";
  }
}

}  // namespace
