/*
 * Serves reads from a hash map filled once at open, and tracks which entries differ from what the
 * back-end last accepted. A write updates the map and lists the entry as dirty; flush turns that
 * list into one batch and empties it only when the commit succeeds. The end of a frame and the
 * destructor both go through flush.
 */
#include "platform/store/progress_store.h"

#include <bit>

namespace bolt::store {

namespace {

// Floats compare by their bits, so that a NaN written twice is "unchanged" and -0 differs from 0.
bool sameValue(const StoredValue& stored, int32_t v) {
  // Another stored type gives null here, so writing integer 1 over float 1.0 counts as a change.
  const auto* s = std::get_if<int32_t>(&stored);
  return s && *s == v;
}
bool sameValue(const StoredValue& stored, float v) {
  const auto* s = std::get_if<float>(&stored);
  return s && std::bit_cast<uint32_t>(*s) == std::bit_cast<uint32_t>(v);
}
bool sameValue(const StoredValue& stored, std::string_view v) {
  const auto* s = std::get_if<std::string>(&stored);
  return s && *s == v;
}

}  // namespace

Result<std::shared_ptr<ProgressStore>> ProgressStore::open(std::unique_ptr<StoreBackend> backend, Log& log) {
  auto entries = backend->loadAll();
  if (!entries) return fail(entries.error());
  std::shared_ptr<ProgressStore> store(new ProgressStore(std::move(backend), log));
  store->values_.reserve(entries->size());
  // Loaded entries start clean, since the back-end already has them.
  for (StoredEntry& e : *entries) store->values_.insert_or_assign(std::move(e.key), Entry{std::move(e.value), false});
  return store;
}

ProgressStore::ProgressStore(std::unique_ptr<StoreBackend> backend, Log& log) : backend_(std::move(backend)), log_(log) {}

ProgressStore::~ProgressStore() {
  if (!flush()) log_.print("progress store: {} changed values were not saved to {}", dirty_.size(), describe());
}

const StoredValue* ProgressStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

int32_t ProgressStore::getInt(std::string_view key, int32_t def) const {
  const StoredValue* v = find(key);
  // Nothing is converted: a stored float 3.0 read as an integer gives `def`, not 3.
  const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : def;
}

float ProgressStore::getFloat(std::string_view key, float def) const {
  const StoredValue* v = find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string ProgressStore::getString(std::string_view key) const { return getString(key, {}); }

std::string ProgressStore::getString(std::string_view key, std::string_view def) const {
  const StoredValue* v = find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

bool ProgressStore::has(std::string_view key) const { return find(key) != nullptr; }

template <class V>
void ProgressStore::write(std::string_view key, V&& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    // A new key enters clean so that the shared step below lists it as dirty.
    it = values_.emplace(std::string(key), Entry{StoredValue(std::in_place_type<std::decay_t<V>>, std::forward<V>(value)), false}).first;
  } else if (sameValue(it->second.value, value)) {
    return;
  } else {
    // Emplacing replaces the stored type along with the value.
    it->second.value.template emplace<std::decay_t<V>>(std::forward<V>(value));
  }
  // The flag keeps an entry from being listed twice. Writing 5, 6, then 5 again over a committed 5
  // still sends one change, holding the final 5.
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
}

void ProgressStore::setInt(std::string_view key, int32_t value) { write(key, value); }
void ProgressStore::setFloat(std::string_view key, float value) { write(key, value); }
void ProgressStore::setString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  // Checking first avoids building a string when the text is unchanged.
  if (it != values_.end() && sameValue(it->second.value, value)) return;
  write(key, std::string(value));
}

void ProgressStore::seed(std::span<const Seed> seeds) {
  // If two seeds share an absent key, the first wins, because the second finds it present.
  for (const Seed& s : seeds)
    if (!has(s.key)) setInt(s.key, s.value);
}

bool ProgressStore::flush() {
  if (dirty_.empty()) return true;
  batch_.clear();
  // Changes point into the map, so a retry after a failure picks up values written in the
  // meantime.
  for (Map::value_type* node : dirty_) batch_.push_back(Change{node->first, &node->second.value});
  if (Result<void> r = backend_->commit(batch_); !r) {
    if (!failing_)
      log_.print("progress store: cannot save {} changed values to {}: {}; they stay in memory and saving is retried "
                 "every frame",
                 dirty_.size(), describe(), r.error());
    failing_ = true;
    return false;
  }
  if (failing_) log_.print("progress store: saving to {} works again", describe());
  failing_ = false;
  // Flags and list must be cleared together: an entry left flagged but unlisted would have its
  // later writes skipped by every commit.
  for (Map::value_type* node : dirty_) node->second.dirty = false;
  dirty_.clear();
  return true;
}

void ProgressStore::endFrame(Engine&) {
  // The result can be dropped, since a failed flush keeps its entries listed for the next frame.
  if (!dirty_.empty()) flush();
}

}  // namespace bolt::store
