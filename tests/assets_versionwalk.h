/*
 * Turns a binary version resource into a tree of nodes and compares its fields with the values
 * expected of the program. A walker is set on the caller's bytes, root() descends recursively, and
 * the checks then read values through the same walker at the offsets the tree holds. Malformed
 * structure leaves the walker as an exception, which the checking function turns into a fatal test
 * failure, while wrong contents show as ordinary expectations. The bytes are viewed and not
 * copied, so they must outlive the walker.
 */
#pragma once
// An independent reader of the binary version block (VS_VERSIONINFO) and the checks that
// the program's block must pass. The reader is strict: every node must start on a 32-bit
// boundary of the block, its key must end inside it, its value and children must fill it
// exactly, and every padding byte must be zero. Anything else throws, with the offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnex::testing {

struct VersionNode {
  std::size_t offset = 0;  // from the start of the block
  std::uint16_t length = 0;
  std::uint16_t valueLength = 0;
  // 1 marks text, with valueLength in 16-bit characters; 0 marks binary data, with valueLength in
  // bytes.
  std::uint16_t type = 0;
  std::u16string key;
  std::size_t valueOffset = 0;
  std::size_t valueBytes = 0;
  std::vector<VersionNode> children;
};

class VersionWalker {
 public:
  explicit VersionWalker(std::span<const std::uint8_t> block) : b_(block) {}

  // The node at the block's start, with everything below it.
  VersionNode root() { return node(0, b_.size()); }

  // Joins the bytes by hand, low byte first, so neither the host's byte order nor the alignment of
  // the span matters. The bound is the whole block; node() checks the tighter limits.
  std::uint16_t word(std::size_t at) const {
    need(at + 2 <= b_.size(), at, "word beyond the block");
    return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8));
  }
  std::uint32_t dword(std::size_t at) const {
    return word(at) | (static_cast<std::uint32_t>(word(at + 2)) << 16);
  }
  // The value of a text node, without its terminator.
  std::u16string text(const VersionNode& n) const {
    // The loop stops before the last character, which node() has found to be zero. For "1.00"
    // valueBytes is 10 and i takes 0, 2, 4 and 6; an empty value gives an empty string.
    std::u16string s;
    for (std::size_t i = 0; i + 2 < n.valueBytes; i += 2)
      s.push_back(static_cast<char16_t>(word(n.valueOffset + i)));
    return s;
  }

 private:
  static void need(bool ok, std::size_t at, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + " at offset " + std::to_string(at));
  }
  // Rounds up to a multiple of four, counted from the start of the block: 38 becomes 40, and 40
  // stays 40.
  static std::size_t up4(std::size_t v) { return (v + 3) & ~std::size_t{3}; }
  // Indexes without a bounds check of its own; both callers pass a range that ends within the
  // node.
  void zeros(std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) need(b_[i] == 0, i, "padding byte not zero");
  }

  // Reads header, key, value and children in that order, since each part's place follows from the
  // one before. limit is the parent's end, so a child cannot reach into its sibling.
  VersionNode node(std::size_t at, std::size_t limit) {
    need(at % 4 == 0, at, "node not on a 32-bit boundary");
    VersionNode n;
    n.offset = at;
    n.length = word(at);
    n.valueLength = word(at + 2);
    n.type = word(at + 4);
    need(n.length >= 6 && at + n.length <= limit, at, "wLength runs past its parent");
    need(n.type == 0 || n.type == 1, at, "wType neither 0 nor 1");
    const std::size_t end = at + n.length;
    std::size_t p = at + 6;
    for (;;) {
      need(p + 2 <= end, p, "key not terminated inside the node");
      const std::uint16_t c = word(p);
      p += 2;
      if (c == 0) break;
      n.key.push_back(static_cast<char16_t>(c));
    }
    const std::size_t valueAt = up4(p);
    need(valueAt <= end || n.valueLength == 0, p, "no room for the value");
    zeros(p, std::min(valueAt, end));
    n.valueOffset = valueAt;
    // Brings both units to bytes: a text length of 5 gives 10, a binary length of 52 stays 52.
    n.valueBytes = n.type == 1 ? std::size_t{n.valueLength} * 2 : n.valueLength;
    need(n.valueOffset + n.valueBytes <= end, valueAt, "value runs past the node");
    if (n.type == 1 && n.valueBytes > 0)
      need(word(n.valueOffset + n.valueBytes - 2) == 0, valueAt, "text value not terminated");
    p = n.valueOffset + n.valueBytes;
    // A node's length leaves out the padding behind it, so p is rounded up before each child. A
    // child takes at least 8 bytes, header and key terminator, so the loop moves on and the
    // recursion ends.
    while (p < end) {
      const std::size_t childAt = up4(p);
      need(childAt < end, p, "padding at the end of a node");
      zeros(p, childAt);
      n.children.push_back(node(childAt, end));
      p = childAt + n.children.back().length;
    }
    need(p == end, p, "children do not end where wLength ends");
    return n;
  }

  std::span<const std::uint8_t> b_;
};

// For messages and keys, which are expected in ASCII. Any other character becomes a question mark,
// so values are compared in UTF-16 and not through this.
inline std::string narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Every field of the program's version block.
inline void expectProgramVersionBlock(std::span<const std::uint8_t> block) {
  VersionWalker w(block);
  VersionNode root;
  // FAIL returns from this function alone; the calling test goes on.
  try {
    root = w.root();
  } catch (const std::exception& e) {
    FAIL() << "malformed version block: " << e.what();
  }
  EXPECT_EQ(root.length, block.size()) << "the root spans the whole block";
  EXPECT_EQ(narrow(root.key), "VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  // Fatal, because the reads below count on these 52 bytes and lie outside the try block.
  ASSERT_EQ(root.valueLength, 52) << "VS_FIXEDFILEINFO is thirteen DWORDs";
  EXPECT_EQ(root.valueOffset, 40u) << "6 bytes of header, 32 of key, 2 of padding";

  const std::size_t f = root.valueOffset;
  EXPECT_EQ(w.dword(f + 0), 0xFEEF04BDu) << "signature";
  EXPECT_EQ(w.dword(f + 4), 0x00010000u) << "structure version";
  EXPECT_EQ(w.dword(f + 8), 0x00010000u) << "file version 1.0";
  EXPECT_EQ(w.dword(f + 12), 0x00000000u) << "file version .0.0";
  EXPECT_EQ(w.dword(f + 16), 0x00010000u) << "product version 1.0";
  EXPECT_EQ(w.dword(f + 20), 0x00000000u) << "product version .0.0";
  EXPECT_EQ(w.dword(f + 28) & ~w.dword(f + 24), 0u) << "flags outside the flags mask";
  EXPECT_EQ(w.dword(f + 28), 0u) << "no debug, prerelease, patched or special build";
  EXPECT_EQ(w.dword(f + 32), 0x00000004u) << "OS: 32-bit Windows";
  EXPECT_EQ(w.dword(f + 36), 0x00000001u) << "file type: application";
  EXPECT_EQ(w.dword(f + 40), 0u) << "no subtype";

  ASSERT_EQ(root.children.size(), 2u);
  const VersionNode& sfi = root.children[0];
  const VersionNode& vfi = root.children[1];
  EXPECT_EQ(narrow(sfi.key), "StringFileInfo");
  EXPECT_EQ(sfi.valueLength, 0);
  EXPECT_EQ(sfi.type, 1);
  ASSERT_EQ(sfi.children.size(), 1u) << "one string table";
  const VersionNode& table = sfi.children[0];
  EXPECT_EQ(narrow(table.key), "040704b0") << "German, Unicode code page";
  EXPECT_EQ(table.valueLength, 0);
  EXPECT_EQ(table.type, 1);

  // Keyed by name, so the order of the strings in the table does not matter.
  std::map<std::string, std::u16string> strings;
  for (const VersionNode& s : table.children) {
    EXPECT_EQ(s.type, 1) << narrow(s.key);
    EXPECT_TRUE(s.children.empty()) << narrow(s.key);
    const std::u16string value = w.text(s);
    EXPECT_EQ(s.valueLength, value.size() + 1)
        << narrow(s.key) << ": wValueLength counts characters and the terminator";
    EXPECT_EQ(s.valueOffset + s.valueBytes, s.offset + s.length)
        << narrow(s.key) << ": the value ends the node";
    EXPECT_TRUE(strings.emplace(narrow(s.key), value).second) << "duplicate key " << narrow(s.key);
  }
  const std::map<std::string, std::u16string> expected = {
      {"FileVersion", u"1.00"},
      {"ProductVersion", u"1.00"},
      {"FileDescription", u"Tarnex Picture Screen Saver"},
      {"ProductName", u"Tarnex Picture Screen Saver"},
      {"InternalName", u"Tarnex Picture Saver"},
      {"OriginalFilename", u"Tarnex Picture Saver.scr"},
      {"Comments", u"Freeware"},
      {"CompanyName", u"Tarnex"},
      {"LegalCopyright", u"Copyright \u00A9 1996 Tarnex"},
      {"LegalTrademarks", u"Tarnex\u2122 is a trademark of Tarnex"},
  };
  // Comparing whole maps catches a missing or an extra string as well as a wrong value.
  EXPECT_EQ(strings, expected);

  EXPECT_EQ(narrow(vfi.key), "VarFileInfo");
  EXPECT_EQ(vfi.valueLength, 0);
  EXPECT_EQ(vfi.type, 1);
  ASSERT_EQ(vfi.children.size(), 1u);
  const VersionNode& tr = vfi.children[0];
  EXPECT_EQ(narrow(tr.key), "Translation");
  EXPECT_EQ(tr.type, 0);
  ASSERT_EQ(tr.valueLength, 4) << "one language and code page pair, in bytes";
  EXPECT_EQ(w.word(tr.valueOffset), 0x0407) << "German";
  EXPECT_EQ(w.word(tr.valueOffset + 2), 0x04B0) << "Unicode";
  EXPECT_TRUE(tr.children.empty());
}

}  // namespace tarnex::testing
