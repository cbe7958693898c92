#!/usr/bin/env bash
# How well an automatic recogniser (pocketsphinx with its general US English model) understands
# the spoken lines, as a rough stand-in for how well a listener does: per speaker, the word error
# rate over that speaker's clips in assets/sounds/ and over the plain synthesis of the same lines
# (the synthesiser's voice before it is shaped into the character, tools/soundgen/voices/speakers.sh),
# and the pitch of the clips (sphinx_pitch over voiced frames: the median, and the 10th to the 90th
# percentile).
#
#   tools/voice-intelligibility.sh          the table
#   tools/voice-intelligibility.sh -v       also every line: the words, then what was recognised
#   tools/voice-intelligibility.sh --clips  only the clips (no synthesis; needs only pocketsphinx)
#   tools/voice-intelligibility.sh --sounds DIR   the clips in DIR instead of assets/sounds (say, an
#                                           older checkout's, to compare)
#
# The word error rate is (substitutions + deletions + insertions) / words said, over all of a
# speaker's lines, with the number of word errors in brackets; 0 is perfect, 1 is as bad as
# recognising nothing. The last row, "once", counts each distinct plain line once (the drivers
# share a synthesiser voice, so the same plain line would otherwise count up to four times). Punctuation and case do not
# count, a hyphen splits words, and a drawn-out spelling ("Wheee") counts as the word ("whee").
# The recogniser's dictionary lacks two of the lines' words: "whee" counts as recognised when the
# recogniser gives a word spoken the same ("we", "wee": the best it can write for it), "oopsie" has
# no such word and is always an error, for the clips and the plain synthesis alike.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sounds="$root/assets/sounds"
lines="$root/tools/soundgen/voices/lines.txt"
verbose=0 plain=1
while [ $# -gt 0 ]; do
  case "$1" in
    -v) verbose=1 ;;
    --clips) plain=0 ;;
    --sounds) sounds="$(cd "${2:?--sounds needs a folder}" && pwd)"; shift ;;
    *) echo "usage: tools/voice-intelligibility.sh [-v] [--clips] [--sounds DIR]"; exit 2 ;;
  esac
  shift
done

"$root/tools/install-deps.sh" audio
# shellcheck source=soundgen/voices/speakers.sh
source "$root/tools/soundgen/voices/speakers.sh"

model=/usr/share/pocketsphinx/model/en-us
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

recognise() {  # clip -> the recognised words on one line
  sox -R "$1" -r 16000 -b 16 -c 1 "$work/16k.wav"  # -R: the same dither every time
  if [ "${2:-}" ]; then  # voiced frames' pitch, for the speaker's range
    sphinx_pitch -i "$work/16k.wav" -o "$work/pitch.txt" >/dev/null 2>&1 &&
      awk '$2 >= 0.8 && $3 < 900 { print $3 }' "$work/pitch.txt" >>"$work/pitch_$2"
  fi
  pocketsphinx_continuous -infile "$work/16k.wav" -hmm "$model/en-us" -lm "$model/en-us.lm.bin" \
    -dict "$model/cmudict-en-us.dict" -logfn /dev/null 2>/dev/null | tr '\n' ' ' || true
}

# One row per clip: speaker, what, reference, recognised.
rows="$work/rows.tsv"
: >"$rows"
one() {  # speaker text clip
  local who="$1" text="$2" clip="$3"
  if [ ! -f "$clip" ]; then echo "voice-intelligibility: $clip is missing" >&2; return; fi
  printf '%s\tclips\t%s\t%s\n' "$who" "$text" "$(recognise "$clip" "$who")" >>"$rows"
  if [ $plain = 1 ]; then
    speak "$who" "$text" "$work/plain.wav"
    printf '%s\tplain\t%s\t%s\t%s\n' "$who" "$text" "$(recognise "$work/plain.wav")" \
      "${synth[$who]} ${rate[$who]}" >>"$rows"
  fi
}

declare -A count=()
while read -r kind name rest; do
  case "$kind" in
    ""|\#*) continue ;;
    voice)
      who="${rest%% *}" text="$(echo "${rest#* }" | sed 's/^ *//')"
      count[$name]=$(( ${count[$name]:-0} + 1 ))
      one "$who" "$text" "$sounds/voice/${name}_${count[$name]}.ogg" ;;
    charvoice)
      count[cv_$name]=$(( ${count[cv_$name]:-0} + 1 ))
      for driver in Brom Pellin Mother Oska; do
        one "$driver" "$rest" "$sounds/charvoice/$driver/${name}_${count[cv_$name]}.ogg"
      done ;;
  esac
done <"$lines"

for f in "$work"/pitch_*; do
  sort -n "$f" | awk -v who="${f##*/pitch_}" '{ v[NR] = $1 }
    END { if (NR) printf "%s\t%d\t%d\t%d\n", who, v[int(NR * 0.1) + 1], v[int(NR / 2) + 1], v[int(NR * 0.9) + 1] }'
done >"$work/pitch.tsv"

awk -F'\t' -v verbose=$verbose -v pitchfile="$work/pitch.tsv" '
  function words(s, out) {
    s = tolower(s); gsub(/-/, " ", s); gsub(/[^a-z'"'"' ]/, "", s)
    while (match(s, /eee/)) s = substr(s, 1, RSTART) substr(s, RSTART + 2)
    return split(s, out, " ")
  }
  # A reference word the dictionary lacks, and the words the recogniser would write for its sound.
  BEGIN { split("we wee", like, " "); for (i in like) sounds["whee", like[i]] = 1 }
  function same(r, h) { return r == h || ((r, h) in sounds) }
  function distance(n, m,   i, j, a, b, c) {
    for (i = 0; i <= n; i++) D[i, 0] = i
    for (j = 0; j <= m; j++) D[0, j] = j
    for (i = 1; i <= n; i++)
      for (j = 1; j <= m; j++) {
        a = D[i - 1, j] + 1; b = D[i, j - 1] + 1; c = D[i - 1, j - 1] + !same(R[i], H[j])
        D[i, j] = a < b ? (a < c ? a : c) : (b < c ? b : c)
      }
    return D[n, m]
  }
  {
    n = words($3, R); m = words($4, H); e = distance(n, m)
    key = $1 SUBSEP $2; E[key] += e; N[key] += n; L[key]++
    E["all" SUBSEP $2] += e; N["all" SUBSEP $2] += n; L["all" SUBSEP $2]++
    # The drivers share a synthesiser voice: a plain line said the same way counts once here.
    if ($2 == "plain" && !(($5, $3) in once)) {
      once[$5, $3] = 1; k = "once" SUBSEP "plain"; E[k] += e; N[k] += n; L[k]++
    }
    if (!($1 in seen)) { seen[$1] = 1; order[++speakers] = $1 }
    if (verbose) printf "%-8s %-6s %-20s -> %s\n", $1, $2, $3, $4
  }
  END {
    while ((getline line < pitchfile) > 0) {
      split(line, f, "\t"); P[f[1]] = sprintf("%d (%d-%d)", f[3], f[2], f[4])
    }
    if (verbose) print ""
    printf "| %-8s | %5s | %5s | %14s | %14s | %18s |\n", "speaker", "lines", "words", "WER clips", "WER plain", "pitch of clips, Hz"
    printf "| %-8s | %5s | %5s | %14s | %14s | %18s |\n", "---", "---:", "---:", "---:", "---:", "---:"
    order[++speakers] = "all"
    if (N["once" SUBSEP "plain"]) order[++speakers] = "once"
    for (s = 1; s <= speakers; s++) {
      w = order[s]; c = w SUBSEP "clips"; p = w SUBSEP "plain"
      printf "| %-8s | %5d | %5d | %14s | %14s | %18s |\n", w, L[c] ? L[c] : L[p], N[c] ? N[c] : N[p],
        N[c] ? sprintf("%.2f (%d)", E[c] / N[c], E[c]) : "-", N[p] ? sprintf("%.2f (%d)", E[p] / N[p], E[p]) : "-",
        (w in P) ? P[w] : "-"
    }
  }' "$rows"
