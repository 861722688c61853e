/*
 * Keeps the timing of voices apart from the device that sounds them. play stores a voice and
 * starts it on the output; whether it still plays, and where it is, is computed from the clock
 * when asked. The clock is the engine's unscaled time less the time spent unfocused. Volume, pitch
 * and pause changes go through change, which settles the elapsed time first.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace bolt::audio {

namespace {
// Frame deltas are floats summed into a double clock; without this a clip would play one
// frame longer than its length now and then.
constexpr double kClockSlack = 1e-6;
}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::filesystem::path contentRoot, std::unique_ptr<AudioOutput> output)
    : engine_(engine), clips_(std::move(contentRoot)), output_(output ? std::move(output) : std::make_unique<NullOutput>()) {
  // Takes over the present focus before listening for changes. The listener captures `this`, so
  // the destructor has to remove it.
  setFocused(engine.windowFocused());
  focusListener_ = engine.addFocusListener([this](bool focused) { setFocused(focused); });
}

AudioSystem::~AudioSystem() { engine_.removeFocusListener(focusListener_); }

AudioSystem& AudioSystem::install(Engine& engine, std::filesystem::path contentRoot, std::unique_ptr<AudioOutput> output) {
  return engine.setService(std::make_shared<AudioSystem>(engine, std::move(contentRoot), std::move(output)));
}

AudioSystem& AudioSystem::of(Engine& engine) {
  return engine.require<AudioSystem>("audio", "audio::AudioSystem::install(engine, contentRoot, output)", [&] {
    return std::make_shared<AudioSystem>(engine, std::filesystem::path{}, std::make_unique<NullOutput>());
  });
}

// Unfocused, this stays at the moment focus was lost: lost at 10 with no earlier gaps, at 13 it
// gives 13 - 0 - 3 = 10.
double AudioSystem::clock() const {
  const double now = engine_.time().unscaledTime;
  return now - unfocusedTotal_ - (focused_ ? 0.0 : now - unfocusedSince_);
}

// With played 1, since 10 and pitch 2, the position at clock 11.5 is 1 + 1.5 * 2 = 4.
double AudioSystem::positionOf(const Voice& v, double now) const {
  return v.played + (v.mix.paused ? 0.0 : (now - v.since) * v.mix.pitch);
}

bool AudioSystem::runOut(const Voice& v, double now) const {
  return !v.mix.loop && positionOf(v, now) >= v.clip->length() - kClockSlack;
}

void AudioSystem::sweep() {
  const double now = clock();
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (runOut(it->second, now)) {
      output_->stop(it->first);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

// Scales a copy; the stored mix stays unscaled, so a later group volume applies to the original
// value.
VoiceMix AudioSystem::heard(const Voice& v) const {
  VoiceMix m = v.mix;
  m.volume *= groupVolume(v.group);
  return m;
}

VoiceId AudioSystem::play(std::shared_ptr<const AudioClip> clip, const VoiceMix& mix, VolumeGroup group) {
  // Clears ended voices first, so their output channels are free for this one.
  sweep();
  const VoiceId id = nextId_++;
  // Id 0 means no voice to callers, so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  VoiceMix m = mix;
  if (!(m.pitch > 0)) m.pitch = 1;  // a stopped or reversed clock would never end
  // The voice must copy `clip` before the next line moves it away.
  const Voice& v = voices_[id] = Voice{clip, m, group, 0.0, clock()};
  output_->start(id, std::move(clip), heard(v));
  return id;
}

bool AudioSystem::playing(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && !runOut(it->second, clock());
}

double AudioSystem::position(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return 0.0;
  const double p = positionOf(it->second, clock());
  const double length = it->second.clip->length();
  return it->second.mix.loop ? std::fmod(p, length) : std::min(p, length);
}

void AudioSystem::change(VoiceId id, const VoiceMix& mix) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  const double now = clock();
  // Banks the time so far at the old pitch. After 3 s at pitch 1, a switch to 2 goes on from 3
  // rather than jumping to 6.
  v.played = positionOf(v, now);
  v.since = now;
  // Drops finished passes: 7 s into a 3 s loop becomes 1, leaving 2 s to play. Otherwise the voice
  // would count as run out at once.
  if (v.mix.loop && !mix.loop) v.played = std::fmod(v.played, v.clip->length());
  v.mix = mix;
  if (!(v.mix.pitch > 0)) v.mix.pitch = 1;
  output_->change(id, heard(v));
}

void AudioSystem::setGroupVolume(VolumeGroup group, float volume) {
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  float& current = groupVolume_[static_cast<int>(group)];
  if (v == current) return;
  current = v;
  for (const auto& [id, voice] : voices_)
    if (voice.group == group) output_->change(id, heard(voice));
}

void AudioSystem::stop(VoiceId id) {
  if (voices_.erase(id)) output_->stop(id);
}

void AudioSystem::setFocused(bool focused) {
  // A repeated notice must not reach the lines below, where it would restart or re-add the
  // unfocused span.
  if (focused == focused_) return;
  const double now = engine_.time().unscaledTime;
  if (focused) unfocusedTotal_ += now - unfocusedSince_;
  else unfocusedSince_ = now;
  focused_ = focused;
  output_->setPaused(!focused);
}

}  // namespace bolt::audio
