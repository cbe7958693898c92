// The mixer's cost: 32 looping voices, each at its own pitch, mixed into float stereo, against a
// bare loop that sums the same 32 clips' samples with a gain (no resampling, no commands). One
// iteration is one second of audio at 48 kHz in device-sized blocks of 512 frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include <fstream>
#include <iterator>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

#include "ratio_reporter.h"

using namespace platform;

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::vector<AudioClipPtr> MakeClips() {
  std::vector<AudioClipPtr> clips;
  for (int v = 0; v < kVoices; ++v) {
    int channels = v % 4 == 0 ? 2 : 1;  // a few stereo tracks among mono effects
    int rate = v % 3 == 0 ? 44100 : 48000;
    std::vector<float> s(static_cast<size_t>(rate) * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.02f * std::sin(0.01f * static_cast<float>(i) * (v + 1));
    clips.push_back(AudioClip::FromSamples("v" + std::to_string(v), channels, rate, std::move(s)));
  }
  return clips;
}

void BM_Mix32PitchedVoices_Ours(benchmark::State& state) {
  auto clips = MakeClips();
  Mixer mixer(kRate);
  for (int v = 0; v < kVoices; ++v) {
    VoiceParams p;
    p.loop = true;
    p.pitch = 0.8f + 0.8f * v / kVoices;  // engine sounds and effects at many pitches
    p.volume = 0.8f;
    mixer.Play(clips[v], p);
  }
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      mixer.Render(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_Mix32PitchedVoices_Ours)->Unit(benchmark::kMillisecond);

// Bare: each voice's samples read straight (pitch 1), scaled and summed into the same blocks.
void BM_Mix32PitchedVoices_Bare(benchmark::State& state) {
  auto clips = MakeClips();
  std::vector<int64_t> pos(kVoices, 0);
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      std::fill(out.begin(), out.end(), 0.0f);
      for (int v = 0; v < kVoices; ++v) {
        const AudioClip& c = *clips[v];
        const float* d = c.data();
        int64_t p = pos[v];
        for (int f = 0; f < kBlock; ++f) {
          if (c.channels() == 2) {
            out[2 * f] += d[2 * p] * 0.8f;
            out[2 * f + 1] += d[2 * p + 1] * 0.8f;
          } else {
            out[2 * f] += d[p] * 0.8f;
            out[2 * f + 1] += d[p] * 0.8f;
          }
          if (++p == c.samples()) p = 0;
        }
        pos[v] = p;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_Mix32PitchedVoices_Bare)->Unit(benchmark::kMillisecond);

// A music track streamed through a voice (decoded as it plays), against decoding the same file
// with libvorbisfile alone. One iteration is one second of audio.
std::vector<uint8_t> MusicFile() {
  std::ifstream in(std::string(BUSYROAD_ASSETS_DIR) + "/sounds/music/Menu.ogg", std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_StreamedMusic_Ours(benchmark::State& state) {
  auto bytes = MusicFile();
  std::string error;
  AudioClipPtr clip = AudioClip::Decode(bytes.data(), bytes.size(), "menu", &error);
  if (!clip || !clip->streamed()) return state.SkipWithError("no streamed music track");
  Mixer mixer(kRate);
  VoiceParams p;
  p.loop = true;
  p.group = AudioGroup::Music;
  mixer.Play(clip, p);
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      mixer.Render(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_StreamedMusic_Ours)->Unit(benchmark::kMillisecond);

void BM_StreamedMusic_Bare(benchmark::State& state) {
  auto bytes = MusicFile();
  FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  OggVorbis_File vf;
  if (!f || ov_open(f, &vf, nullptr, 0) != 0) return state.SkipWithError("no music track");
  const long rate = ov_info(&vf, -1)->rate;
  for (auto _ : state) {
    long frames = 0;
    while (frames < rate * kRate / 48000) {
      float** pcm;
      int section;
      long n = ov_read_float(&vf, &pcm, kBlock, &section);
      if (n <= 0) {
        ov_pcm_seek(&vf, 0);
        continue;
      }
      benchmark::DoNotOptimize(pcm[0][0]);
      frames += n;
    }
  }
  ov_clear(&vf);  // closes f
}
BENCHMARK(BM_StreamedMusic_Bare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, [](const std::string&, double ours, double) {
    return bench::Format("%.2f ms of CPU per second of audio (%.2f%% of a core)", ours, ours / 10.0);
  });
}
