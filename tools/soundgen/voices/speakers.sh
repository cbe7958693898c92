# The speakers of the spoken lines: which synthesiser voice says them and how that voice is then
# shaped into the character. Sourced by tools/generate-audio.sh and tools/voice-intelligibility.sh.
#
# Per speaker:
#   synth    festival:VOICE (Festival's voice function without "voice_") or flite:VOICE
#   rate     the synthesiser's own speaking rate (above 1: faster; its timing model, not a stretch)
#   pitch    semitones up (or down), the formants and the tempo kept (rubberband)
#   formant  factor on the formants (above 1: a shorter vocal tract, a smaller speaker); applied as a
#            resampling whose pitch and tempo change rubberband has already taken back out
#   tempo    speed factor (above 1: faster), without a change of pitch
#   lowpass  Hz, soundgen's gentle top cut
# A plain speed-up (pitch, formants and tempo all lifted together) makes a line much harder to
# understand; the children get a higher pitch and only a little of formant and tempo.
declare -A synth rate pitch formant tempo lowpass
speaker_set() {  # name synth rate pitch formant tempo lowpass
  synth[$1]=$2 rate[$1]=$3 pitch[$1]=$4 formant[$1]=$5 tempo[$1]=$6 lowpass[$1]=$7
}
#           name     synth                              rate    pitch formant tempo lowpass
speaker_set helper   festival:cmu_us_slt_arctic_hts     1.0     1       1.0     1.0   6000
speaker_set kid      festival:cmu_us_slt_arctic_hts     1.1     5       1.0     0.95  6000
speaker_set officer  flite:rms                          1.0     0       1.0     1.0   5500
speaker_set Brom     festival:cmu_us_slt_arctic_hts     1.05    2       0.98    1.0   6000
speaker_set Pellin   festival:cmu_us_slt_arctic_hts     1.0     4       1.0     0.92  6000
speaker_set Oska     festival:cmu_us_slt_arctic_hts     0.9     5       1.0     0.9   6000
speaker_set Mother   festival:cmu_us_slt_arctic_hts     1.0     -2      1.0     0.95  6000

# Words of the lines that Festival's dictionary lacks or says wrong: "Wheee" is one drawn-out
# syllable, not "wee-ee".
festival_words="(lex.add.entry '(\"wheee\" nil (((w iy) 1))))"

# speak SPEAKER TEXT OUT.wav: the synthesiser's plain line, nothing shaped.
speak() {
  local who="$1" text="$2" out="$3" engine voice
  engine="${synth[$who]%%:*}" voice="${synth[$who]#*:}"
  case "$engine" in
    festival)
      local txt
      txt="$(mktemp --suffix=.txt)"
      printf '%s\n' "$text" >"$txt"
      text2wave -eval "(voice_$voice)" -eval "$festival_words" \
        -eval "(set! hts_engine_params (append hts_engine_params '((\"-r\" ${rate[$who]}))))" \
        "$txt" -o "$out" >/dev/null 2>&1
      rm -f "$txt" ;;
    flite)
      flite -voice "$voice" --setf duration_stretch="$(awk -v r="${rate[$who]}" 'BEGIN { printf "%.4f", 1 / r }')" \
        -t "$text" -o "$out" ;;
    *) echo "speakers: unknown synthesiser '${synth[$who]}' for $who" >&2; return 1 ;;
  esac
}

# shape SPEAKER IN.wav OUT.wav: the character's pitch, formants and tempo. The formant factor f is
# a resampling by f at the end (soundgen voice --shift f), which also lifts the pitch by f and
# shortens the line by f; rubberband (formants kept) therefore shifts the pitch by the rest and
# stretches the line by f / tempo beforehand.
shape() {
  local who="$1" in="$2" out="$3" semis ratio
  semis="$(awk -v p="${pitch[$who]}" -v f="${formant[$who]}" 'BEGIN { printf "%.4f", p - 12 * log(f) / log(2) }')"
  ratio="$(awk -v f="${formant[$who]}" -v t="${tempo[$who]}" 'BEGIN { printf "%.4f", f / t }')"
  if [ "$semis" = 0.0000 ] && [ "$ratio" = 1.0000 ]; then
    cp "$in" "$out"
  else
    rubberband --fine --formant --pitch "$semis" --time "$ratio" --quiet "$in" "$out" >/dev/null 2>&1
  fi
}
