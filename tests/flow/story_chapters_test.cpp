// The story chapters on the real main menu: each button opens the level select on its section.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/scene_flow_session.h"

namespace bolt::test {
namespace {

TEST(StoryChapters, EachChapterButtonOpensTheLevelSelectOnItsSection) {
  struct Case {
    int chapter;
    bool first, second;  // the sections shown
  };
  const Case cases[] = {{2, false, true}, {1, true, false}};
  FlowSession s;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chapter " << c.chapter);
    s.load("MainMenu");
    s.frames(2);
    s.click("/StoryChapters/Chapter" + std::to_string(c.chapter));
    EXPECT_EQ(s.storedInt("story"), c.chapter);
    s.frames(1);
    EXPECT_EQ(s.scene(), "StorytoLevelManagerLoading");
    s.advance(6.1);
    ASSERT_EQ(s.scene(), "LevelManager");
    s.frames(1);
    EXPECT_EQ(s.activeSelf("/Canvas/Levels20"), c.first);
    EXPECT_EQ(s.activeSelf("/Canvas/Levels40"), c.second);
  }
}

}  // namespace
}  // namespace bolt::test
