/*
 * Checks a content folder by building scene, template and level files in throwaway scenes of one
 * shared engine, and reading sound and animation files directly. Failures become lines in one
 * report and the run goes on, so one bad file does not hide the next. A level's first load
 * collects its component types and navmeshes; later loads measure its objects against those
 * meshes. The level rules run last of the level steps, once the numbered levels are all known.
 */
#include "tools/content_checker.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <functional>
#include <memory>
#include <set>
#include <system_error>

#include "platform/anim/anim_clip.h"
#include "platform/audio/clip_library.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "tools/level_rules_check.h"
#include "tools/navmesh_check.h"

namespace bolt::tools {

namespace fs = std::filesystem;

namespace {

/// The .json files under `dir` (relative to the content root), sorted so reports are stable.
std::vector<std::string> jsonFiles(const fs::path& root, const std::string& dir, bool recursive) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path base = root / dir;
  // A folder that does not exist gives an empty list, not a problem, so content without sounds/,
  // say, passes that step.
  if (!fs::is_directory(base, ec)) return out;
  auto take = [&](const fs::directory_entry& e) {
    // The path keeps its folder in front and has forward slashes on every platform; callers match
    // prefixes such as "levels/level_" on it.
    if (e.is_regular_file(ec) && e.path().extension() == ".json")
      out.push_back(e.path().lexically_relative(root).generic_string());
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  } else {
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void collectTypes(const Object& o, std::set<std::string, std::less<>>& types) {
  for (const auto& c : o.components()) types.insert(c->type().name);
  for (const Object* child : o.children()) collectTypes(*child, types);
}

/// Loads one file into a scratch dormant scene and removes what it built again; `types`, when
/// given, receives the type names of the components it built.
Result<void> loadScratch(Engine& engine, data::SceneLibrary& library, const std::string& rel,
                         const data::LoadOptions& options, std::set<std::string, std::less<>>* types = nullptr,
                         const std::function<void(const Object&)>& look = {}) {
  Scene scratch(engine, rel, true);
  auto r = library.loadFile(engine, scratch, rel, options);
  // Types are gathered even when the load failed, from whatever was built by then; `look` below
  // runs only after a successful load.
  if (types)
    for (const Object* root : scratch.roots()) collectTypes(*root, *types);
  // Has to come before the roots are destroyed, so `look` must keep no pointer to the objects it
  // is shown.
  if (r && look)
    for (const Object* root : scratch.roots()) look(*root);
  while (!scratch.roots().empty()) engine.destroyNow(scratch.roots().back());
  return r;
}

/// A clip address names a sound definition or an animation clip (or both).
Result<void> checkClip(const fs::path& root, std::string_view address) {
  auto sound = audio::soundFileFor(address);
  if (!sound) return Error{sound.error()};
  auto motion = anim::animationFileFor(address);
  if (!motion) return Error{motion.error()};
  std::error_code ec;
  // One of the two files is enough, and a lookup error counts as not found.
  if (fs::is_regular_file(root / *sound, ec) || fs::is_regular_file(root / *motion, ec)) return {};
  return fail(fmt::format("{}: no file {} or {}", address, *sound, *motion));
}

}  // namespace

ContentReport checkContent(const fs::path& contentRoot, std::span<const base::LevelRule> rules) {
  ContentReport report;
  std::error_code ec;
  if (!fs::is_directory(contentRoot, ec)) {
    report.problems.push_back(fmt::format("{}: no such content folder", contentRoot.string()));
    return report;
  }
  Engine engine;
  engine.log().echo = false;
  data::SceneLibrary library(contentRoot);

  data::LoadOptions options;
  // Holds the library by reference, so the library must outlive both option sets. Kinds other than
  // template and clip pass here.
  options.checkAsset = [&library](std::string_view kind, std::string_view address) -> Result<void> {
    if (kind == "template")
      if (auto f = library.templateFile(address); !f) return Error{f.error()};
    if (kind == "clip") return checkClip(library.root(), address);
    return {};
  };
  // A copy, so that scenes and templates stay strict about references leaving the file while
  // levels may have them.
  data::LoadOptions levelOptions = options;
  levelOptions.outsideRefsAllowed = true;

  ++report.files;
  if (auto list = library.readBuildList(); !list)
    report.problems.push_back(list.error());
  else if (list->empty())
    // The game starts with the first scene of the list and refuses to start without one.
    report.problems.push_back("build.json: /scenes: the build list is empty; the game starts with its first scene");

  for (const std::string& rel : jsonFiles(library.root(), "scenes", false)) {
    ++report.files;
    if (auto r = loadScratch(engine, library, rel, options); !r) report.problems.push_back(r.error());
  }
  for (const std::string& rel : jsonFiles(library.root(), "templates", true)) {
    ++report.files;
    auto r = loadScratch(engine, library, rel, options);
    // The prototype is tried only after a good load, so a template gives at most one problem. The
    // 15 is the 10 characters of "templates/" plus the 5 of ".json": "templates/a/b.json" has 18,
    // which leaves the 3 of "a/b".
    if (r) {
      // templates/a/b.json is "template:a/b"; as a prototype it must also hold one root.
      const std::string name = rel.substr(std::string("templates/").size(), rel.size() - 15);
      if (auto p = library.prototype(engine, "template:" + name); !p) r = Error{p.error()};
    }
    if (!r) report.problems.push_back(r.error());
  }
  std::map<int, LevelContents> levels;
  std::vector<std::shared_ptr<nav::NavMesh>> cityMeshes;
  for (const std::string& rel : jsonFiles(library.root(), "levels", true)) {
    ++report.files;
    LevelContents contents{.file = rel, .componentTypes = {}};
    std::vector<std::shared_ptr<nav::NavMesh>> own;
    auto build = [&](const Object& root) {
      for (auto& m : buildLevelMeshes(root, rel, report.problems)) own.push_back(std::move(m));
    };
    if (auto r = loadScratch(engine, library, rel, levelOptions, &contents.componentTypes, build); !r)
      report.problems.push_back(r.error());
    // A level with its own surface walks that; the numbered levels walk the city's.
    auto placements = [&](const std::vector<std::shared_ptr<nav::NavMesh>>& meshes) {
      return [&, meshes](const Object& root) {
        for (std::string& p : navPlacementProblems(root, rel, meshes)) report.problems.push_back(std::move(p));
      };
    };
    // Placement needs a second load: an object may come before the surface it walks on, and the
    // first load's objects are gone. The result is dropped because `own` fills only when the first
    // load succeeded.
    if (!own.empty()) {
      (void)loadScratch(engine, library, rel, levelOptions, nullptr, placements(own));
      for (auto& m : own) cityMeshes.push_back(std::move(m));
    }
    // Zero means the file is not a numbered level. When two files give the same number, as
    // level_07.json and level_7.json do, emplace keeps the first in sorted order, level_07.json.
    if (const int n = levelNumberOf(rel)) levels.emplace(n, std::move(contents));
  }
  // Waits until the loop above is done, since any level file may add to `cityMeshes`.
  for (const auto& [n, contents] : levels) {
    const std::string& rel = contents.file;
    auto check = [&](const Object& root) {
      for (std::string& p : navPlacementProblems(root, rel, cityMeshes)) report.problems.push_back(std::move(p));
    };
    // With no mesh at all every walking object would be reported, so the step is skipped.
    if (!cityMeshes.empty()) (void)loadScratch(engine, library, rel, levelOptions, nullptr, check);
  }
  for (std::string& p : levelRuleProblems(rules, levels)) report.problems.push_back(std::move(p));
  for (const std::string& rel : jsonFiles(library.root(), "sounds", true)) {
    ++report.files;
    if (auto r = audio::loadSoundFile(library.root() / rel, rel); !r) report.problems.push_back(r.error());
  }
  for (const std::string& rel : jsonFiles(library.root(), "animations", true)) {
    ++report.files;
    if (auto r = anim::loadAnimationFile(library.root() / rel, rel); !r) report.problems.push_back(r.error());
  }
  return report;
}

}  // namespace bolt::tools
