/*
 * Plays one object's sounds as voices of the AudioSystem. Play and PlayOneShot go through
 * startVoice, which checks the source and the clip and hands back a voice id, where 0 stands for
 * no voice. update then compares the public fields with the mix last passed on, pushes differences
 * to live voices and lets go of those that ran out. Stop, disabling and destruction share stopAll.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace bolt::audio {

// Looked up on each call rather than kept, so a service replaced through install is picked up.
AudioSystem* AudioSource::system() const { return &AudioSystem::of(engine()); }

VoiceMix AudioSource::mainMix() const {
  return VoiceMix{.volume = mute ? 0.0f : std::max(0.0f, volume), .pitch = pitch, .loop = loop, .paused = paused_};
}

// Takes neither loop nor paused_ from the source, so Pause leaves one-shots running. With volume
// 0.5 and scale 0.5 the voice gets 0.25.
VoiceMix AudioSource::oneShotMix(float scale) const {
  return VoiceMix{.volume = mute ? 0.0f : std::max(0.0f, volume * scale), .pitch = pitch, .loop = false, .paused = false};
}

// Writes `out` only on success; callers must clear their id beforehand.
bool AudioSource::startVoice(const ClipRef& c, const VoiceMix& mix, VoiceId& out, const char* what) {
  if (!isActiveAndEnabled()) {
    engine().log().print("{}: cannot {} {}: the audio source is disabled", object().path(), what, c.path);
    return false;
  }
  if (c.empty()) {
    engine().log().print("{}: cannot {}: no clip", object().path(), what);
    return false;
  }
  AudioSystem* s = system();
  auto made = s->clips().get(c.path);
  if (!made) {
    engine().log().print("{}: cannot {} {}: {}", object().path(), what, c.path, made.error());
    return false;
  }
  out = s->play(*made, mix, volumeGroup());
  return true;
}

VolumeGroup AudioSource::volumeGroup() const {
  if (group == "music") return VolumeGroup::Music;
  if (group != "effects") engine().log().print("{}: unknown volume group \"{}\" (music or effects); playing as effects", object().path(), group);
  return VolumeGroup::Effects;
}

void AudioSource::Play() {
  // The old id is dropped before the new start, so a failed start leaves no stale voice. paused_
  // must be cleared before mainMix reads it, or the new voice would begin held.
  if (voice_) system()->stop(voice_);
  voice_ = 0;
  paused_ = false;
  pushed_ = mainMix();
  startVoice(clip, pushed_, voice_, "play");
}

void AudioSource::stopAll() {
  // With nothing held, the service is not even looked up; a destroy after a disable ends here.
  if (!voice_ && oneShots_.empty()) return;
  AudioSystem* s = system();
  if (voice_) s->stop(voice_);
  for (const OneShot& o : oneShots_) s->stop(o.voice);
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Stop() { stopAll(); }

void AudioSource::Pause() {
  if (!voice_ || paused_) return;
  // The flag has to change first, because mainMix copies it into the mix.
  paused_ = true;
  pushed_ = mainMix();
  system()->change(voice_, pushed_);
}

void AudioSource::UnPause() {
  if (!voice_ || !paused_) return;
  paused_ = false;
  pushed_ = mainMix();
  system()->change(voice_, pushed_);
}

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
  VoiceId v = 0;
  if (!startVoice(c, oneShotMix(volumeScale), v, "play one shot of")) return;
  // update returns early while nothing plays, so pushedShots_ may be stale by now. With older
  // shots still alive it is left alone, so that the next update still sends them the changed
  // fields.
  if (oneShots_.empty()) pushedShots_ = ShotMix{volume, pitch, mute};
  oneShots_.push_back({v, volumeScale});
}

void AudioSource::playOneShotAt(std::string address) { PlayOneShot(ClipRef{{std::move(address)}}); }

bool AudioSource::isPlaying() const {
  if (!voice_ && oneShots_.empty()) return false;
  const AudioSystem* s = system();
  if (voice_ && !paused_ && s->playing(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return s->playing(o.voice); });
}

float AudioSource::time() const { return voice_ ? static_cast<float>(system()->position(voice_)) : 0.0f; }

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::onDisable() { stopAll(); }

void AudioSource::destroyed() { stopAll(); }

void AudioSource::update() {
  if (!voice_ && oneShots_.empty()) return;
  AudioSystem* s = system();
  if (voice_) {
    // A paused voice still counts as playing, so it is kept. Stopping a run-out voice frees its
    // entry and its output channel.
    if (!s->playing(voice_)) {
      s->stop(voice_);
      voice_ = 0;
      paused_ = false;
    } else if (const VoiceMix want = mainMix(); want != pushed_) {
      s->change(voice_, want);
      pushed_ = want;
    }
  }
  const ShotMix shots{volume, pitch, mute};
  const bool mixChanged = !(shots == pushedShots_);
  // The predicate also does the work: it stops ended shots and sends the rest the new mix, each
  // with its own scale.
  std::erase_if(oneShots_, [&](const OneShot& o) {
    if (!s->playing(o.voice)) {
      s->stop(o.voice);
      return true;
    }
    if (mixChanged) s->change(o.voice, oneShotMix(o.scale));
    return false;
  });
  pushedShots_ = shots;
}

void AudioSource::reflect() {
  Registry::get()
      .type<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("group", &AudioSource::group)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("Pause", &AudioSource::Pause)
      .op("UnPause", &AudioSource::UnPause)
      .op("PlayOneShot", &AudioSource::playOneShotAt)
      .op("IsPlaying", &AudioSource::isPlaying);
}

}  // namespace bolt::audio
