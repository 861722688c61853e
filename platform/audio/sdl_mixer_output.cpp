/*
 * Sounds voices on SDL_mixer channels. start turns a clip into a chunk at the wanted pitch, takes
 * a free channel and records the pairing in voices_ and owner_, which must be updated together.
 * change, stop and setPaused find the channel through voices_ and do nothing for a voice without
 * one. Chunks are cached until the output is destroyed.
 */
#include "platform/audio/sdl_mixer_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bolt::audio {

namespace {

// Writes the low byte first, as WAV requires, whatever the machine's own byte order.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

/// A mono 16-bit WAV file in memory: SDL_mixer converts it to the device's format on load.
std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples) {
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + bytes);
  for (char c : std::string_view("RIFF")) out.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own first 8 bytes: 3 samples make 6 data bytes, a size of 42 and
  // a file of 50.
  put32(out, 36 + bytes);
  for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  for (char c : std::string_view("data")) out.push_back(static_cast<uint8_t>(c));
  put32(out, bytes);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

/// The clip played `pitch` times faster (and higher), by linear interpolation.
std::vector<int16_t> resample(const std::vector<int16_t>& in, float pitch) {
  // 1000 samples at pitch 2 give 500, and output 3 reads input 6. At least one sample comes out
  // however high the pitch.
  const size_t n = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(in.size()) / pitch));
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double at = static_cast<double>(i) * pitch;
    const size_t a = std::min(in.size() - 1, static_cast<size_t>(at));
    // Past the last sample both neighbours are the last one, so the end is held: 4 samples at
    // pitch 0.5 give 8, and output 7 reads position 3.5.
    const size_t b = std::min(in.size() - 1, a + 1);
    const double f = at - static_cast<double>(a);
    out[i] = static_cast<int16_t>(std::lround(in[a] * (1.0 - f) + in[b] * f));
  }
  return out;
}

int mixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

}  // namespace

Result<std::unique_ptr<SdlMixerOutput>> SdlMixerOutput::open(int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(fmt::format("cannot start SDL audio: {}", SDL_GetError()));
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    // Copied before SDL shuts down, since later SDL calls may overwrite the message.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(fmt::format("cannot open the audio device: {}", why));
  }
  // SDL_mixer marks a paused channel with the tick count, so a pause in the very first
  // millisecond of SDL's clock would not hold.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  return std::unique_ptr<SdlMixerOutput>(new SdlMixerOutput(channels));
}

SdlMixerOutput::SdlMixerOutput(int channels) {
  const int got = Mix_AllocateChannels(std::max(1, channels));
  owner_.assign(static_cast<size_t>(got), 0);
}

SdlMixerOutput::~SdlMixerOutput() {
  // Order matters: silence the channels, free the chunks they used, then close the device and undo
  // the SDL start made in open.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerOutput::chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
  // Pitches a hundredth apart share a chunk; nobody hears the difference.
  const int hundredths = std::max(1, static_cast<int>(std::lround(pitch * 100.0f)));
  const auto key = std::make_pair(clip.get(), hundredths);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
  const std::vector<uint8_t> wav =
      wavFile(hundredths == 100 ? clip->samples : resample(clip->samples, static_cast<float>(hundredths) / 100.0f));
  // The memory is only borrowed, but loading converts it into the chunk's own buffer, so `wav` may
  // go when this returns. The final 1 closes the SDL_RWops.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (chunk) chunks_[key] = Chunk{clip, chunk};
  return chunk;
}

// A channel runs only if neither the whole output nor its own voice is paused, so regaining focus
// does not wake a voice that was paused by itself.
void SdlMixerOutput::applyPause(int channel, const VoiceMix& mix) {
  if (paused_ || mix.paused) Mix_Pause(channel);
  else Mix_Resume(channel);
}

void SdlMixerOutput::start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceMix& mix) {
  Mix_Chunk* chunk = chunkFor(clip, mix.pitch);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, mix.loop ? -1 : 0);
  // No entry is made, so the voice stays silent for its whole life and later changes or stops of
  // it do nothing.
  if (channel < 0 || static_cast<size_t>(channel) >= owner_.size()) return;  // every channel busy: silent
  // The channel's earlier voice ended on the device before its clock ran out; it has no channel now.
  if (VoiceId before = owner_[static_cast<size_t>(channel)]) voices_.erase(before);
  owner_[static_cast<size_t>(channel)] = id;
  voices_[id] = Playing{channel, mix};
  // A channel keeps its volume from one sound to the next, so it is set at each start.
  Mix_Volume(channel, mixVolume(mix.volume));
  applyPause(channel, mix);
}

void SdlMixerOutput::change(VoiceId id, const VoiceMix& mix) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // Kept so that setPaused can later tell which voices are paused on their own.
  it->second.mix = mix;
  Mix_Volume(it->second.channel, mixVolume(mix.volume));
  applyPause(it->second.channel, mix);
}

void SdlMixerOutput::stop(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  const int channel = it->second.channel;
  voices_.erase(it);
  owner_[static_cast<size_t>(channel)] = 0;
  Mix_HaltChannel(channel);
}

void SdlMixerOutput::setPaused(bool paused) {
  paused_ = paused;
  for (const auto& [id, p] : voices_) applyPause(p.channel, p.mix);
}

int SdlMixerOutput::channelOf(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? -1 : it->second.channel;
}

}  // namespace bolt::audio
