#pragma once
// Reading command lines with a size cap: an endless line must not grow without bound, and the
// caller, who pairs every line with an answer, still gets one for it.
#include <cstddef>
#include <iosfwd>
#include <string>

namespace bolt::app {

/// No real command comes near this; lists of thousands of points still fit.
inline constexpr std::size_t kMaxCommandLineBytes = 1u << 20;

enum class LineRead { Line, TooLong, End };

/// Reads up to the next '\n' (dropped) or the end of input. A line longer than `cap` is read
/// to its end but not kept: `TooLong`, and `line` holds only its first `cap` bytes. `End` when
/// nothing was left to read.
LineRead readCappedLine(std::istream& in, std::string& line, std::size_t cap = kMaxCommandLineBytes);

/// The failure text of an over-long line.
std::string tooLongLineError(std::size_t cap = kMaxCommandLineBytes);

}  // namespace bolt::app
