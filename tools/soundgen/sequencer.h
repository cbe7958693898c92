// The music sequencer: a score in text (tempo, bars, patterns of notes, tracks that play patterns
// on instruments) rendered to a stereo track that loops sample-exactly. Instruments are recipes
// whose layers play relative to each note; drum kits map names to one-shot recipes.
//
// Score lines ("#" starts a comment):
//   tempo 100            beats per minute ("#" after a space or at the start is a comment)
//   meter 4              beats per bar
//   bars 16              the loop's length
//   transpose 2          semitones added to every pitched note
//   reverb 0.2 1.0       wet level and room size
//   legato 0.9           how much of each note's length it holds
//   accent 0.15          how much softer notes off the bar's first beat are (half on other beats)
//   level -22            loudness target (dB); the command line may override it
//   pattern A = C5:1 E5:0.5 G5:0.5 | C5+E5+G5:2 r:2
//   pattern A += ...     appends
//   track lead marimba -6 0.3 : A A^5 B*2    (name, instrument, gain dB, pan -1..1, items)
//   track lead += ...    appends
// Notes: a letter, optional # or b, an octave (C4 is middle C), optional ":beats" (a number or a
// fraction like 1/3; the last length holds until changed), optional "!velocity" (0..1).
// "r" is a rest, "a+b" a chord, "|" only reads well. Pattern items take "^n" (transpose) and
// "*n" (repeat). A track shorter than the loop repeats until the loop is full.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "soundgen/recipe.h"
#include "soundgen/sound_buffer.h"

namespace soundgen {

struct Instrument {
  std::string name;
  std::vector<Layer> layers;
  double lowPass = 0.0;
  double gainDb = 0.0;
  std::map<std::string, Recipe> kit;  // for drums: piece name -> one-shot
};

bool LoadInstruments(const std::string& path, std::map<std::string, Instrument>* instruments, std::string* error);

struct NoteEvent {
  double beat = 0.0;
  double beats = 1.0;  // length
  int midi = -1;       // pitched note, or -1
  std::string piece;   // kit piece when midi < 0
  float velocity = 1.0f;
};

struct Track {
  std::string name;
  std::string instrument;
  double gainDb = 0.0;
  double pan = 0.0;
  std::vector<NoteEvent> events;
  double lengthBeats = 0.0;
};

struct Score {
  std::string name;
  double tempo = 100.0;
  int meter = 4;
  int bars = 16;
  int transpose = 0;
  double reverbWet = 0.18, reverbSize = 1.0;
  double legato = 0.9;
  double accent = 0.15;
  double levelDb = -20.0;
  bool hasLevel = false;
  std::vector<Track> tracks;

  double LoopSeconds() const { return bars * meter * 60.0 / tempo; }
};

// Parses a score's text; the error names the line.
bool ParseScore(const std::string& name, const std::string& text, const std::map<std::string, Instrument>& instruments,
                Score* score, std::string* error);
bool LoadScore(const std::string& path, const std::map<std::string, Instrument>& instruments, Score* score,
               std::string* error);

// MIDI number of a note name ("C4" = 60, "A4" = 69), or -1.
int ParseNoteName(const std::string& s);
double MidiToFreq(double midi);

// Renders two passes of the loop and keeps the second, so that every tail (notes ringing on,
// reverb) wraps into the beginning: the result's last frame runs on into its first. Stereo, at
// rate, loudness-normalised to the score's level (peak at most peakCeilingDb).
// With normalize false the level is left as the tracks' gains make it (for weighing a mix).
SoundBuffer RenderScore(const Score& score, const std::map<std::string, Instrument>& instruments, int rate,
                        double peakCeilingDb = -1.5, bool normalize = true);

}  // namespace soundgen
