/*
 * Builds the audio object tree from a JSON manifest and registers the builder as a template. The
 * manifest is read synchronously, so the components for its usable entries exist when the builder
 * returns; the clips come later through callbacks. Each callback holds a platform::Ref to its
 * component and tests it, since the component may be gone by then. The load handles gather in one
 * component on the root, which releases them on destruction. Entries with an unknown name or
 * unusable files are skipped without a message.
 */
#include "shell/audio_player_template.h"

#include <nlohmann/json.hpp>

#include "platform/assets/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/audio_controller.h"

namespace shell {

namespace {

constexpr const char* kManifest = "sounds/manifest.json";

// Holds the template's clip loads and gives them back when the controller goes.
class ClipLoads : public platform::Component {
 public:
  std::vector<platform::AssetHandle> handles;
  void OnDestroy() override {
    for (auto& h : handles) h.Release();
    handles.clear();
  }

  // Loads one clip; done(clip) runs on the main thread once it is there.
  void Load(const std::string& file, std::function<void(platform::AudioClipPtr)> done) {
    platform::AssetHandle h = platform::Assets::LoadAsync(platform::AssetRef::Audio("sounds/" + file));
    h.Completed([done = std::move(done)](const platform::AssetHandle& loaded) {
      // A load that yields no AudioClip does not call done, so the callbacks in Build need no null
      // test on the clip.
      if (auto clip = loaded.ResultShared<platform::AudioClip>()) done(clip);
    });
    handles.push_back(h);
  }
};

// Wrong shapes give a shorter or empty list instead of an exception: {"files": ["a.ogg", 3]} gives
// one name, and an entry that is not an object gives none. A non-empty result therefore also
// proves that entry is an object, which the entry.value() calls in Build rely on.
std::vector<std::string> Files(const nlohmann::json& entry) {
  std::vector<std::string> out;
  if (entry.is_object() && entry.contains("files") && entry["files"].is_array()) {
    for (auto& f : entry["files"]) {
      if (f.is_string()) out.push_back(f.get<std::string>());
    }
  }
  return out;
}

// A Ref that outlives the builder: clips arrive after it returns.
template <typename T>
platform::Ref<T> RefTo(T* t) {
  return platform::Ref<T>(t);
}

void Build(platform::GameObject& root) {
  using platform::GameObject;
  auto* music = root.AddComponent<platform::AudioSource>();
  music->SetGroup(platform::AudioGroup::Music);
  auto* loads = root.AddComponent<ClipLoads>();
  auto* controller = root.AddComponent<AudioController>();
  GameObject* musics = GameObject::Create("Musics", &root.transform());
  GameObject* sounds = GameObject::Create("Sounds", &root.transform());
  GameObject* voices = GameObject::Create("Voices", &root.transform());
  controller->musicsTransform = musics;
  controller->soundsTransform = sounds;
  controller->voiceTransform = voices;

  platform::AssetHandle manifestHandle = platform::Assets::LoadNow(platform::AssetRef::Text(kManifest));
  const std::string* text = manifestHandle.Result<std::string>();
  // Parsing with exceptions off turns bad text into a discarded value, and a missing text becomes
  // null; neither is an object, so the one test below catches both. The parse comes before Release
  // because text points at the handle's result.
  nlohmann::json manifest = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  manifestHandle.Release();
  if (!manifest.is_object()) {
    platform::Log::Error("AudioPlayer: the sound manifest '", kManifest,
                         "' is missing or broken; the game plays without sound");
    return;
  }

  if (manifest.contains("music") && manifest["music"].is_object()) {
    for (auto& [name, entry] : manifest["music"].items()) {
      auto type = ParseMusicType(name);
      std::vector<std::string> files = Files(entry);
      if (!type || files.empty()) continue;
      Music* m = musics->AddComponent<Music>();
      m->musicType = *type;
      // Further files of a music entry are ignored.
      loads->Load(files.front(), [ref = RefTo(m)](platform::AudioClipPtr clip) {
        if (Music* mm = ref.Get()) mm->audioClip = clip;
      });
    }
  }

  if (manifest.contains("sounds") && manifest["sounds"].is_object()) {
    for (auto& [name, entry] : manifest["sounds"].items()) {
      auto type = ParseSoundType(name);
      std::vector<std::string> files = Files(entry);
      if (!type || files.empty()) continue;
      GameObject* go = GameObject::Create(name, &sounds->transform());
      auto* source = go->AddComponent<platform::AudioSource>();
      if (entry.contains("volume") && entry["volume"].is_number()) source->SetVolume(entry["volume"].get<float>());
      Sound* s;
      // Two or more files make a random variant whose tracks fill in order of arrival, which need
      // not be the manifest's order. The first file is also requested once more below as the
      // source's starting clip: files a, b and c lead to four loads, a twice.
      if (files.size() > 1) {
        auto* r = go->AddComponent<SoundRandom>();
        for (auto& f : files) {
          loads->Load(f, [ref = RefTo(r)](platform::AudioClipPtr clip) {
            if (SoundRandom* rr = ref.Get()) rr->tracks.push_back(clip);
          });
        }
        s = r;
      } else {
        s = go->AddComponent<Sound>();
      }
      s->soundType = *type;
      s->unstopable = entry.value("unstopable", false);
      loads->Load(files.front(), [ref = RefTo(source)](platform::AudioClipPtr clip) {
        // A clip that something else has set on the source while this load ran is kept.
        if (auto* src = ref.Get(); src && !src->clip()) src->SetClip(clip);
      });
    }
  }

  if (manifest.contains("voices") && manifest["voices"].is_object()) {
    for (auto& [name, entry] : manifest["voices"].items()) {
      auto type = ParseVoiceType(name);
      std::vector<std::string> files = Files(entry);
      if (!type || files.empty()) continue;
      GameObject* go = GameObject::Create(name, &voices->transform());
      auto* source = go->AddComponent<platform::AudioSource>();
      Voice* v;
      if (files.size() > 1) {
        auto* r = go->AddComponent<VoiceRandom>();
        // The component's own default is passed as the fallback, so a manifest without the key
        // leaves the delay unchanged.
        r->minLoopDelay = entry.value("minLoopDelay", r->minLoopDelay);
        r->maxLoopDelay = entry.value("maxLoopDelay", r->maxLoopDelay);
        for (auto& f : files) {
          loads->Load(f, [ref = RefTo(r)](platform::AudioClipPtr clip) {
            if (VoiceRandom* rr = ref.Get()) rr->tracks.push_back(clip);
          });
        }
        v = r;
      } else {
        v = go->AddComponent<Voice>();
      }
      v->voiceType = *type;
      loads->Load(files.front(), [ref = RefTo(source)](platform::AudioClipPtr clip) {
        if (auto* src = ref.Get(); src && !src->clip()) src->SetClip(clip);
      });
    }
  }

  if (manifest.contains("charVoices") && manifest["charVoices"].is_object()) {
    for (auto& [name, entry] : manifest["charVoices"].items()) {
      auto type = ParseCharVoiceType(name);
      if (!type || !entry.contains("drivers") || !entry["drivers"].is_object()) continue;
      GameObject* go = GameObject::Create(name, &voices->transform());
      // This source gets no clip here; the clips go into the per-driver lists of the CharVoice.
      go->AddComponent<platform::AudioSource>();
      auto* cv = go->AddComponent<CharVoice>();
      cv->voiceType = *type;
      for (auto& [driver, list] : entry["drivers"].items()) {
        auto who = ParseCharacterType(driver);
        if (!who || !list.is_array()) continue;
        for (auto& f : list) {
          if (!f.is_string()) continue;
          // Copied into a local so that the callback captures the value; who may be gone by the
          // time the clip arrives.
          CharacterType c = *who;
          loads->Load(f.get<std::string>(), [ref = RefTo(cv), c](platform::AudioClipPtr clip) {
            CharVoice* v = ref.Get();
            if (!v) return;
            switch (c) {
              // The list names differ from the enum names: Pellin's clips go to pelloTracks and
              // Mother's to momTracks. A driver that parses to some other character has its clips
              // loaded and then dropped.
              case CharacterType::Brom: v->bromTracks.push_back(clip); break;
              case CharacterType::Pellin: v->pelloTracks.push_back(clip); break;
              case CharacterType::Mother: v->momTracks.push_back(clip); break;
              case CharacterType::Oska: v->oskaTracks.push_back(clip); break;
              default: break;
            }
          });
        }
      }
    }
  }
}

}  // namespace

void RegisterAudioPlayerTemplate() { platform::Registry::RegisterTemplate("AudioPlayer", Build); }

}  // namespace shell
