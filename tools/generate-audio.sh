#!/usr/bin/env bash
# Regenerates every sound of the game into assets/sounds/ from its sources in tools/soundgen/:
# the effect recipes, the animals' voices, the spoken lines (Festival and flite, shaped by rubberband,
# finished by soundgen) and the music scores; then writes assets/sounds/manifest.json.
#
#   tools/generate-audio.sh            everything
#   tools/generate-audio.sh sfx|voice|music|manifest
#   tools/generate-audio.sh sheets [DIR]   pictures of every clip (waveform over spectrogram, a dotted
#                                          line at 8 kHz) for looking over them; default build/sound/sheets
#
# Installs what it needs first (tools/install-deps.sh audio). Builds soundgen in build/sound. The
# same sources give the same files, byte for byte. tools/voice-intelligibility.sh scores the lines.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/tools/soundgen"
out="$root/assets/sounds"
build="${SOUNDGEN_BUILD_DIR:-$root/build/sound}"
what="${1:-all}"

"$root/tools/install-deps.sh" audio
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSYROAD_BENCH=OFF >/dev/null
fi
log="$(mktemp)"
if ! cmake --build "$build" -j3 --target soundgen >"$log" 2>&1; then
  cat "$log"; rm -f "$log"; echo "generate-audio: soundgen did not build"; exit 1
fi
rm -f "$log"
sg="$build/tools/soundgen/soundgen"

# The speakers' synthesiser voices and how each is shaped into its character.
# shellcheck source=soundgen/voices/speakers.sh
source "$src/voices/speakers.sh"

# Phones and tablets play little below 250 Hz: the lines keep most of their energy above it, by a
# high-pass under the voices' fundamentals and a lift of the consonants (above 1.2 kHz); a line
# still left with less than 30 % above 250 Hz gets a higher high-pass. Not higher for all: the
# recogniser (tools/voice-intelligibility.sh) understands the lines much worse at 200 Hz.
voice_highpass=150 voice_presence=0.6 voice_above250=0.3

say() {  # speaker text out.ogg
  local who="$1" text="$2" ogg="$3" tmp
  tmp="$(mktemp -d)"
  speak "$who" "$text" "$tmp/plain.wav"
  shape "$who" "$tmp/plain.wav" "$tmp/shaped.wav"
  "$sg" voice "$tmp/shaped.wav" "$ogg" --shift "${formant[$who]}" --highpass "$voice_highpass" \
    --presence "$voice_presence" --lowpass "${lowpass[$who]}" --level -18 --above250 "$voice_above250" >/dev/null
  rm -rf "$tmp"
}

# Loudness targets (soundgen's loudness, close to LUFS): voices -18, effects about -16 to -28
# (median about -20), music a little below the effects.
music_level=-23

start=$(date +%s)

if [ "$what" = sheets ]; then
  dir="${2:-$build/sheets}"
  mkdir -p "$dir"
  (cd "$out" && "$sg" sheet "$dir/sfx.png" sfx/*.ogg)
  (cd "$out" && "$sg" sheet "$dir/voice.png" voice/*.ogg charvoice/*/*.ogg)
  (cd "$out" && "$sg" sheet "$dir/music.png" music/*.ogg)
  for f in "$out"/music/*.ogg; do "$sg" picture "$f" "$dir/music_$(basename "$f" .ogg).png" --seconds 10 --width 1000; done
  echo "generate-audio: sheets in $dir"
  exit 0
fi

# Each folder is made in $stage and only then put in place of the old one: a run that stops
# halfway (an error, ^C) leaves assets/sounds as it was, never with half its clips.
stage="$build/stage"
rm -rf "$stage" && mkdir -p "$stage"
put() {  # folder...: the staged folders replace those in assets/sounds
  for d in "$@"; do rm -rf "${out:?}/$d" && mv "$stage/$d" "$out/$d"; done
}

if [ "$what" = all ] || [ "$what" = sfx ]; then
  mkdir -p "$stage/sfx"
  "$sg" sfx "$src/recipes/sfx.json" "$stage/sfx" >/dev/null
  put sfx
  echo "generate-audio: $(ls "$out/sfx" | wc -l) effects"
fi

if [ "$what" = all ] || [ "$what" = voice ]; then
  mkdir -p "$stage/voice" "$stage/charvoice"
  "$sg" sfx "$src/recipes/animals.json" "$stage/voice" >/dev/null
  declare -A count=()
  while read -r kind name rest; do
    case "$kind" in
      ""|\#*) continue ;;
      voice)
        speaker="${rest%% *}"; text="${rest#* }"
        text="$(echo "$text" | sed 's/^ *//')"
        count[$name]=$(( ${count[$name]:-0} + 1 ))
        say "$speaker" "$text" "$stage/voice/${name}_${count[$name]}.ogg" ;;
      charvoice)
        count[cv_$name]=$(( ${count[cv_$name]:-0} + 1 ))
        for driver in Brom Pellin Mother Oska; do
          mkdir -p "$stage/charvoice/$driver"
          say "$driver" "$rest" "$stage/charvoice/$driver/${name}_${count[cv_$name]}.ogg"
        done ;;
      *) echo "generate-audio: unknown line kind '$kind'"; exit 1 ;;
    esac
  done < "$src/voices/lines.txt"
  put voice charvoice
  echo "generate-audio: $(find "$out/voice" "$out/charvoice" -name '*.ogg' | wc -l) voice lines"
fi

if [ "$what" = all ] || [ "$what" = music ]; then
  mkdir -p "$stage/music"
  pids=()
  for score in "$src"/scores/*.score; do
    name="$(basename "$score" .score)"
    "$sg" music "$score" "$stage/music/$name.ogg" --instruments "$src/recipes/instruments.json" \
      --level "$music_level" >/dev/null &
    pids+=($!)
    if [ ${#pids[@]} -ge 3 ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
  for p in "${pids[@]}"; do wait "$p"; done
  put music
  echo "generate-audio: $(ls "$out/music" | wc -l) music tracks"
fi

# The manifest lists what is there; it fails (after writing) when a value has no clip.
status=0
"$sg" manifest "$out" "$src/recipes/sfx.json" --playback "$src/recipes/playback.json" || status=$?

echo "generate-audio: done in $(( $(date +%s) - start )) s, assets/sounds is $(du -sh "$out" | cut -f1)"
exit $status
