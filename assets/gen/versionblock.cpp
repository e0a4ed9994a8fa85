// The version block is a tree of nodes. Every node is laid out the same way:
//   WORD  wLength       bytes of the node, its value and all its children
//   WORD  wValueLength  the value's size: in characters (terminator included) for text,
//                       in bytes for binary values
//   WORD  wType         1 = text value, 0 = binary value
//   key                 UTF-16LE, zero-terminated
//   padding             to the next 32-bit boundary
//   value
//   children            each starting on a 32-bit boundary
// Boundaries count from the start of the block. A node's wLength ends with its last byte
// of content; the padding before a following sibling belongs to neither.
#include "assets/gen/versionblock.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tarnex::gen {

namespace {

enum class ValueType : std::uint16_t { Binary = 0, Text = 1 };

struct Node {
  std::u16string key;
  ValueType type = ValueType::Text;
  Bytes value;                    // the value's bytes
  std::uint16_t valueLength = 0;  // what wValueLength says of them
  std::vector<Node> children;
};

void putText(Bytes& b, const std::u16string& s) {
  for (char16_t c : s) put16(b, c);
  put16(b, 0);
}
void align32(Bytes& b) {
  while (b.size() % 4 != 0) b.push_back(0);
}

void putNode(Bytes& b, const Node& n) {
  align32(b);
  const std::size_t start = b.size();
  put16(b, 0);  // wLength, filled in below
  put16(b, n.valueLength);
  put16(b, static_cast<std::uint16_t>(n.type));
  putText(b, n.key);
  align32(b);
  b.insert(b.end(), n.value.begin(), n.value.end());
  for (const Node& child : n.children) putNode(b, child);
  const std::size_t length = b.size() - start;
  if (length > 0xFFFF) std::abort();  // wLength is 16 bits wide
  b[start] = static_cast<std::uint8_t>(length & 0xFF);
  b[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

Node container(std::u16string key, std::vector<Node> children) {
  return Node{std::move(key), ValueType::Text, {}, 0, std::move(children)};
}

Node text(std::u16string key, const std::u16string& value) {
  Bytes bytes;
  putText(bytes, value);
  const auto chars = static_cast<std::uint16_t>(value.size() + 1);
  return Node{std::move(key), ValueType::Text, std::move(bytes), chars, {}};
}

// VS_FIXEDFILEINFO: thirteen DWORDs.
Bytes fixedFileInfo() {
  constexpr std::uint32_t kSignature = 0xFEEF04BD;
  constexpr std::uint32_t kStrucVersion = 0x00010000;  // layout version 1.0
  constexpr std::uint32_t kVersionMS = 0x00010000;     // 1.0
  constexpr std::uint32_t kVersionLS = 0x00000000;     // .0.0
  constexpr std::uint32_t kFlagsMask = 0x0000003F;     // every flag the layout defines is meaningful
  constexpr std::uint32_t kFlags = 0;                  // a plain release build
  constexpr std::uint32_t kOsWindows32 = 0x00000004;   // the 32-bit Windows API, any base system
  constexpr std::uint32_t kTypeApplication = 0x00000001;
  Bytes b;
  put32(b, kSignature);
  put32(b, kStrucVersion);
  put32(b, kVersionMS);  // file version
  put32(b, kVersionLS);
  put32(b, kVersionMS);  // product version
  put32(b, kVersionLS);
  put32(b, kFlagsMask);
  put32(b, kFlags);
  put32(b, kOsWindows32);
  put32(b, kTypeApplication);
  put32(b, 0);  // no subtype for applications
  put32(b, 0);  // no file date
  put32(b, 0);
  return b;
}

}  // namespace

Bytes makeVersionBlock() {
  constexpr std::uint16_t kGerman = 0x0407;
  constexpr std::uint16_t kUnicode = 0x04B0;  // code page 1200, UTF-16

  Node root;
  root.key = u"VS_VERSION_INFO";
  root.type = ValueType::Binary;
  root.value = fixedFileInfo();
  root.valueLength = static_cast<std::uint16_t>(root.value.size());

  root.children.push_back(
      container(u"StringFileInfo",
                {container(u"040704b0",  // German, Unicode: the same pair as the translation below
                           {
                               text(u"Comments", u"Freeware"),
                               text(u"CompanyName", u"Tarnex"),
                               text(u"FileDescription", u"Tarnex Picture Screen Saver"),
                               text(u"FileVersion", u"1.00"),
                               text(u"InternalName", u"Tarnex Picture Saver"),
                               text(u"LegalCopyright", u"Copyright \u00A9 1996 Tarnex"),
                               text(u"LegalTrademarks", u"Tarnex\u2122 is a trademark of Tarnex"),
                               text(u"OriginalFilename", u"Tarnex Picture Saver.scr"),
                               text(u"ProductName", u"Tarnex Picture Screen Saver"),
                               text(u"ProductVersion", u"1.00"),
                           })}));

  Node translation;
  translation.key = u"Translation";
  translation.type = ValueType::Binary;
  put16(translation.value, kGerman);
  put16(translation.value, kUnicode);
  translation.valueLength = static_cast<std::uint16_t>(translation.value.size());
  root.children.push_back(container(u"VarFileInfo", {translation}));

  Bytes block;
  putNode(block, root);
  return block;
}

}  // namespace tarnex::gen
