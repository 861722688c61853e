#pragma once
// FontCache: DejaVu Sans through SDL2_ttf; lays out and rasterises text into CPU pictures.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/types.h"

typedef struct _TTF_Font TTF_Font;

namespace bolt::render {

/// Text rasterised white on transparent (tinted when drawn), rows top to bottom, RGBA8.
struct TextPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Alignment of lines inside a multi-line picture.
enum class LineAlign { Left, Center, Right };

/// Opens fonts lazily per whole pixel size. Needs no display; when the font file is missing
/// every call still answers (measurements from an estimate, empty pictures) and logs once.
class FontCache {
 public:
  static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// Where problems (no font file, SDL2_ttf not starting) are logged: the engine's log, given
  /// when the renderer is installed. Lines from before that wait for it.
  void setLog(Log& log);

  /// Lines after '\n' breaks and, when maxWidth > 0, word wrapping.
  std::vector<std::string> layout(std::string_view utf8, float size, float maxWidth, bool bold);
  Vec2 measure(std::string_view utf8, float size, float maxWidth, bool bold);
  TextPicture render(std::string_view utf8, float size, float maxWidth, bool bold, LineAlign align);
  /// Height of one line in pixels.
  float lineHeight(float size, bool bold);

  /// `utf8` with every invalid byte sequence replaced by U+FFFD.
  static std::string sanitize(std::string_view utf8);

 private:
  TTF_Font* font(float size, bool bold);
  float width(const std::string& line, float size, bool bold);
  void note(std::string line);

  Log* log_ = nullptr;
  std::vector<std::string> unsaid_;
  bool ttfReady_ = false;
  bool warned_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace bolt::render
