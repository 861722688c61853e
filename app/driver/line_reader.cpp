/*
 * Takes one line off a stream and reads it to its end even past the cap, so the next call starts
 * on a fresh line.
 */
#include "app/driver/line_reader.h"

#include <istream>

#include <fmt/format.h>

namespace bolt::app {

LineRead readCappedLine(std::istream& in, std::string& line, std::size_t cap) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  bool over = false;
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Reading through the buffer bypasses the stream's own state, so the end is marked by hand.
      in.setstate(std::ios::eofbit);
      // A last line without its '\n' still counts as a line.
      if (!any) return LineRead::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < cap)
      line.push_back(static_cast<char>(c));
    else
      over = true;
  }
  return over ? LineRead::TooLong : LineRead::Line;
}

std::string tooLongLineError(std::size_t cap) {
  return fmt::format("the line is longer than {} bytes, the most a command may take; it was not run", cap);
}

}  // namespace bolt::app
