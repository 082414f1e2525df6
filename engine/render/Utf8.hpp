#pragma once
// UTF-8 decoding for text drawing. Malformed bytes decode as U+FFFD one byte at a time, so bad
// text shows a replacement mark instead of stopping the line.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  // Decodes the code point at `pos` and moves `pos` past it.
  static char32_t Next(std::string_view text, size_t& pos);
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t c);
};

}  // namespace engine
