/*
 * Checks that a text is well-formed XML with an svg root and returns the first problem found with
 * its byte offset, or an empty string. A Reader scans all bytes for control characters and broken
 * UTF-8, then walks the document with one cursor, i_, and a stack of open element names. Attribute
 * names are mapped to a kind of value, and the value is tested for the form of that kind. Names
 * and values are views into the input, which must outlive the Reader.
 */
#include "platform/core/svg_check.h"

#include <array>
#include <cctype>
#include <vector>

namespace platform {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The cast is needed because std::isalpha is undefined for negative values, which a char above
// 0x7F can have.
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return IsAlpha(c) || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '.' || c == '-'; }

std::string_view Trim(std::string_view v) {
  while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
  return v;
}

// Reads one number (sign, digits, fraction, exponent) from the front of v; false when none is there.
bool TakeNumber(std::string_view& v) {
  // i runs ahead and v is cut only at the end, so the caller's view is unchanged on failure.
  size_t i = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  size_t digits = 0;
  while (i < v.size() && IsDigit(v[i])) ++i, ++digits;
  if (i < v.size() && v[i] == '.') {
    ++i;
    while (i < v.size() && IsDigit(v[i])) ++i, ++digits;
  }
  // Digits on one side of the point are enough: '.5' and '5.' pass, '-.' does not.
  if (digits == 0) return false;
  // An exponent counts only with digits after it, so '2em' gives 2 and leaves 'em' to be read as a
  // unit.
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    size_t e = i + 1;
    if (e < v.size() && (v[e] == '+' || v[e] == '-')) ++e;
    size_t expDigits = 0;
    while (e < v.size() && IsDigit(v[e])) ++e, ++expDigits;
    if (expDigits > 0) i = e;
  }
  v.remove_prefix(i);
  return true;
}

// A length or a plain number: one number with, at most, a unit after it.
bool IsLength(std::string_view v) {
  // Outer spaces are dropped, but none may stand before the unit: '10 px' leaves ' px', which
  // matches no entry.
  v = Trim(v);
  if (!TakeNumber(v)) return false;
  // The empty entry lets a bare number pass.
  static constexpr std::array<std::string_view, 10> kUnits = {"", "px", "%", "pt", "pc", "mm", "cm", "in", "em", "ex"};
  for (std::string_view u : kUnits) {
    if (v == u) return true;
  }
  return false;
}

// Numbers apart by spaces or commas; count 0 takes any number of them (at least one).
bool IsNumberList(std::string_view v, int count) {
  v = Trim(v);
  int n = 0;
  while (!v.empty()) {
    // Separators are optional between numbers, so '10-5' reads as 10 and -5. Each success takes at
    // least one character, which keeps the loop moving.
    if (!TakeNumber(v)) return false;
    ++n;
    while (!v.empty() && (IsSpace(v.front()) || v.front() == ',')) v.remove_prefix(1);
  }
  return count == 0 ? n > 0 : n == count;
}

bool IsColour(std::string_view v) {
  v = Trim(v);
  if (v.empty()) return false;
  if (v.front() == '#') {
    // The length without '#': 3 or 4 digits for the short forms, 6 or 8 for the long ones, the
    // larger of each pair including alpha.
    size_t n = v.size() - 1;
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    for (char c : v.substr(1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }
  // The prefix takes 5 characters and the bracket 1, so 'url(#a)' with its 7 leaves a name of 1.
  // The test for ')' guarantees at least 6, so the subtraction cannot wrap; exactly 6 means an
  // empty name and fails at the end.
  if (v.substr(0, 5) == "url(#" && v.back() == ')') {
    for (char c : v.substr(5, v.size() - 6)) {
      if (!IsNameChar(c)) return false;
    }
    return v.size() > 6;
  }
  if ((v.substr(0, 4) == "rgb(" || v.substr(0, 5) == "rgba(") && v.back() == ')') {
    // For 'rgb(1,2,3)' the bracket is at 3 and the size is 10, so the 5 characters from index 4
    // are tested.
    for (char c : v.substr(v.find('(') + 1, v.size() - v.find('(') - 2)) {
      if (!IsDigit(c) && c != '.' && c != ',' && c != '%' && !IsSpace(c)) return false;
    }
    return true;
  }
  for (char c : v) {  // a named colour: none, currentColor, red, ...
    if (!IsAlpha(c)) return false;
  }
  // Three letters is the length of the shortest colour names, such as red.
  return v.size() >= 3;
}

// Path data: commands and numbers only, starting with a move.
bool IsPathData(std::string_view v) {
  v = Trim(v);
  if (v.empty()) return true;  // no path: drawn as nothing, which is allowed
  if (v.front() != 'M' && v.front() != 'm') return false;
  // Only the character set is tested, not how many numbers a command takes. 'e' and 'E' are there
  // for exponents.
  static constexpr std::string_view kAllowed = "MmLlHhVvCcSsQqTtAaZz0123456789eE.,+- \t\n\r";
  for (char c : v) {
    if (kAllowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Reads items of the form name(numbers) one after another, such as 'translate(10 20) rotate(45)'.
// An empty value fails, since at least one item must be found.
bool IsTransform(std::string_view v) {
  static constexpr std::array<std::string_view, 6> kNames = {"matrix", "translate", "scale",
                                                             "rotate", "skewX",     "skewY"};
  v = Trim(v);
  bool any = false;
  while (!v.empty()) {
    size_t n = 0;
    while (n < v.size() && IsAlpha(v[n])) ++n;
    std::string_view name = v.substr(0, n);
    bool known = false;
    for (std::string_view k : kNames) known = known || name == k;
    // An empty name matches nothing either, so a stray character ends the loop here.
    if (!known) return false;
    v.remove_prefix(n);
    v = Trim(v);
    if (v.empty() || v.front() != '(') return false;
    size_t close = v.find(')');
    // v starts at '(' here, so '(45)' has close at 3 and passes on the 2 characters between. Empty
    // brackets fail, as a list with count 0 still needs one number.
    if (close == std::string_view::npos || !IsNumberList(v.substr(1, close - 1), 0)) return false;
    v.remove_prefix(close + 1);
    while (!v.empty() && (IsSpace(v.front()) || v.front() == ',')) v.remove_prefix(1);
    any = true;
  }
  return any;
}

// Tests the shape of a keyword, not whether the attribute knows the word.
bool IsKeyword(std::string_view v) {
  v = Trim(v);
  if (v.empty()) return false;
  for (char c : v) {
    if (!IsAlpha(c) && c != '-' && !IsSpace(c)) return false;
  }
  return true;
}

// Unlike the other value tests this one does not trim, so an id with a space at either end fails.
// Reference uses it for entity names as well.
bool IsName(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

// Number4 is exactly four numbers, Numbers is one or more, and Any is accepted untested.
enum class ValueKind { Any, Length, Number4, Numbers, Path, Colour, Transform, Keyword, Name };

// Looks up the exact, case-sensitive name. The element is not considered, so an attribute has the
// same kind wherever it stands, and one that is not in the table gets Any.
ValueKind KindOf(std::string_view attribute) {
  struct Entry {
    std::string_view name;
    ValueKind kind;
  };
  // The size must grow with the table: a row beyond 36 does not compile.
  static constexpr std::array<Entry, 36> kKinds = {{
      {"x", ValueKind::Length},
      {"y", ValueKind::Length},
      {"width", ValueKind::Length},
      {"height", ValueKind::Length},
      {"cx", ValueKind::Length},
      {"cy", ValueKind::Length},
      {"r", ValueKind::Length},
      {"rx", ValueKind::Length},
      {"ry", ValueKind::Length},
      {"x1", ValueKind::Length},
      {"y1", ValueKind::Length},
      {"x2", ValueKind::Length},
      {"y2", ValueKind::Length},
      {"fx", ValueKind::Length},
      {"fy", ValueKind::Length},
      {"stroke-width", ValueKind::Length},
      {"offset", ValueKind::Length},
      {"opacity", ValueKind::Length},
      {"fill-opacity", ValueKind::Length},
      {"stroke-opacity", ValueKind::Length},
      {"stop-opacity", ValueKind::Length},
      {"viewBox", ValueKind::Number4},
      {"points", ValueKind::Numbers},
      {"d", ValueKind::Path},
      {"fill", ValueKind::Colour},
      {"stroke", ValueKind::Colour},
      {"stop-color", ValueKind::Colour},
      {"color", ValueKind::Colour},
      {"transform", ValueKind::Transform},
      {"gradientTransform", ValueKind::Transform},
      {"stroke-linejoin", ValueKind::Keyword},
      {"stroke-linecap", ValueKind::Keyword},
      {"fill-rule", ValueKind::Keyword},
      {"clip-rule", ValueKind::Keyword},
      {"gradientUnits", ValueKind::Keyword},
      {"id", ValueKind::Name},
  }};
  for (const Entry& e : kKinds) {
    if (e.name == attribute) return e.kind;
  }
  return ValueKind::Any;
}

bool ValueFits(ValueKind kind, std::string_view v) {
  switch (kind) {
    case ValueKind::Length: return IsLength(v);
    case ValueKind::Number4: return IsNumberList(v, 4);
    case ValueKind::Numbers: return IsNumberList(v, 0);
    case ValueKind::Path: return IsPathData(v);
    case ValueKind::Colour: return IsColour(v);
    case ValueKind::Transform: return IsTransform(v);
    case ValueKind::Keyword: return IsKeyword(v);
    case ValueKind::Name: return IsName(v);
    case ValueKind::Any: return true;
  }
  return true;
}

// Elements whose character data means something; elsewhere only white space may stand between tags.
bool HoldsText(std::string_view element) {
  // Names are compared as written, so a prefixed name such as svg:text does not match.
  static constexpr std::array<std::string_view, 7> kText = {"text", "tspan", "textPath", "title",
                                                            "desc", "style", "script"};
  for (std::string_view t : kText) {
    if (t == element) return true;
  }
  return false;
}

// Good for one call of Problem, since i_ and problem_ are never reset. Most steps record a problem
// through Fail and return false, and the caller then stops. Misc and Reference differ: their false
// means that nothing was read or that the reference is malformed, and the caller decides what to
// report.
class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {}

  std::string Problem() {
    // The byte scan covers the whole text first, so a bad byte near the end is reported before a
    // broken tag near the start.
    if (!Characters()) return problem_;
    Document();
    return problem_;
  }

 private:
  // Keeps the first problem only. It returns false so that a caller can record and leave in one
  // statement.
  bool Fail(const std::string& what, size_t at) {
    if (problem_.empty()) problem_ = what + " at byte " + std::to_string(at);
    return false;
  }

  // Control characters (other than tab and line ends) and broken UTF-8 sequences.
  bool Characters() {
    for (size_t i = 0; i < t_.size(); ++i) {
      auto c = static_cast<unsigned char>(t_[i]);
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return Fail("a control character", i);
      if (c < 0x80) continue;
      // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0
      // gives 3. A lone continuation byte such as 0x80 fits no pattern and fails.
      int follow = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
      if (follow < 0) return Fail("a byte that is not UTF-8", i);
      for (size_t k = 1; k <= static_cast<size_t>(follow); ++k) {
        // A sequence cut off by the end of the text fails too; the offset reported is that of its
        // lead byte.
        if (i + k >= t_.size() || (static_cast<unsigned char>(t_[i + k]) & 0xC0) != 0x80) {
          return Fail("a byte that is not UTF-8", i);
        }
      }
      // Skips the continuation bytes; the loop's own step covers the lead byte.
      i += static_cast<size_t>(follow);
    }
    return true;
  }

  // Near the end substr yields a shorter view, which cannot match. i_ must never pass the size,
  // because substr would throw.
  bool StartsWith(std::string_view s) const { return t_.substr(i_, s.size()) == s; }
  void SkipSpace() {
    while (i_ < t_.size() && IsSpace(t_[i_])) ++i_;
  }
  // Skips to just after `end`; false (a problem) when it never comes.
  bool SkipPast(std::string_view end, const char* what) {
    size_t at = t_.find(end, i_);
    if (at == std::string_view::npos) return Fail(std::string(what) + " that never ends", i_);
    i_ = at + end.size();
    return true;
  }
  // Comments, processing instructions and (before the root) a document type; true when one was read.
  bool Misc(bool prolog, bool* ok) {
    *ok = true;
    // A construct that never ends still returns true, with *ok false, so callers must look at
    // both.
    if (StartsWith("<!--")) {
      *ok = SkipPast("-->", "a comment");
    } else if (StartsWith("<?")) {
      *ok = SkipPast("?>", "a processing instruction");
    } else if (prolog && StartsWith("<!DOCTYPE")) {
      size_t bracket = t_.find('[', i_), close = t_.find('>', i_);
      // The bracketed part may hold '>' characters of its own, so the end is sought after ']'. A
      // '[' beyond the first '>' belongs to later content and is ignored.
      if (bracket != std::string_view::npos && bracket < close) {
        i_ = bracket;
        *ok = SkipPast("]", "a document type") && SkipPast(">", "a document type");
      } else {
        *ok = SkipPast(">", "a document type");
      }
    } else {
      return false;
    }
    return true;
  }

  bool Name(std::string_view* out) {
    size_t start = i_;
    if (i_ >= t_.size() || !IsNameStart(t_[i_])) return Fail("a tag or attribute without a proper name", i_);
    while (i_ < t_.size() && IsNameChar(t_[i_])) ++i_;
    *out = t_.substr(start, i_ - start);
    return true;
  }

  // An entity or character reference at i_ ('&'), in text or a value.
  bool Reference(size_t at, std::string_view in) {
    size_t semi = in.find(';', at);
    // The limit leaves up to 11 characters between '&' and ';', enough for '#x10FFFF' with 8.
    // Refusing an empty body keeps front() below valid.
    if (semi == std::string_view::npos || semi == at + 1 || semi - at > 12) return false;
    std::string_view body = in.substr(at + 1, semi - at - 1);
    if (body.front() == '#') {
      // XML marks hex with a lower-case x only, so '&#X41;' fails at the X as a non-digit.
      bool hex = body.size() > 1 && body[1] == 'x';
      std::string_view digits = body.substr(hex ? 2 : 1);
      if (digits.empty()) return false;
      for (char c : digits) {
        if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !IsDigit(c)) return false;
      }
      return true;
    }
    // Only the form of a named entity is tested, not whether it is declared.
    return IsName(body);
  }

  bool CharacterData(size_t from, size_t to, std::string_view element) {
    for (size_t k = from; k < to; ++k) {
      char c = t_[k];
      if (c == '&') {
        // The view starts at byte 0, so k indexes both it and the text; it stops at to, so a ';'
        // beyond the next tag cannot complete the reference.
        if (!Reference(k, t_.substr(0, to))) return Fail("a stray '&'", k);
      } else if (c == '>' && k >= from + 2 && t_.substr(k - 2, 3) == "]]>") {
        return Fail("a stray ']]>'", k);
      }
      // A well-formed reference reaches this test as well, so '&amp;' directly inside <g> counts
      // as text and fails.
      if (!IsSpace(c) && !HoldsText(element)) return Fail("text inside <" + std::string(element) + ">", k);
    }
    return true;
  }

  // Reads a start tag's attributes up to '>' or '/>'; *empty says which.
  bool Attributes(std::string_view element, bool* empty) {
    // A member rather than a local, so its storage is reused from tag to tag.
    std::vector<std::string_view>& seen = seen_;
    seen.clear();
    for (;;) {
      size_t before = i_;
      SkipSpace();
      if (i_ >= t_.size()) return Fail("<" + std::string(element) + "> that never closes", before);
      if (t_[i_] == '>') {
        ++i_;
        *empty = false;
        return true;
      }
      if (StartsWith("/>")) {
        i_ += 2;
        *empty = true;
        return true;
      }
      // No white space was skipped since the last name or value, as in x="1"y="2".
      if (i_ == before) return Fail("attributes run together", i_);
      std::string_view name;
      if (!Name(&name)) return false;
      for (std::string_view s : seen) {
        if (s == name) return Fail("the attribute " + std::string(name) + " twice", i_);
      }
      seen.push_back(name);
      SkipSpace();
      if (i_ >= t_.size() || t_[i_] != '=') return Fail("an attribute without a value", i_);
      ++i_;
      SkipSpace();
      if (i_ >= t_.size() || (t_[i_] != '"' && t_[i_] != '\'')) return Fail("an attribute value not in quotes", i_);
      char quote = t_[i_];
      size_t start = ++i_;
      // Only the same quote closes the value, so the other kind may stand inside it.
      size_t close = t_.find(quote, start);
      if (close == std::string_view::npos) return Fail("an attribute value that never ends", start);
      std::string_view value = t_.substr(start, close - start);
      for (size_t k = 0; k < value.size(); ++k) {
        // k counts from the start of the value; adding start turns it into an offset in the text.
        if (value[k] == '<') return Fail("a '<' inside an attribute value", start + k);
        if (value[k] == '&' && !Reference(k, value)) return Fail("a stray '&'", start + k);
      }
      // The value is tested as written, with references left undecoded, so a colour spelled with
      // '&#114;' fails.
      if (!ValueFits(KindOf(name), value)) {
        return Fail("the attribute " + std::string(name) + " with a value it cannot have", start);
      }
      i_ = close + 1;
    }
  }

  void Document() {
    bool ok = true;
    for (;;) {  // the prolog
      SkipSpace();
      if (!Misc(true, &ok)) break;
      if (!ok) return;
    }
    if (!StartsWith("<") || StartsWith("</")) {
      Fail("no root element", i_);
      return;
    }
    std::vector<std::string_view> open;
    size_t textFrom = i_;
    bool rootDone = false;
    while (i_ < t_.size() && !rootDone) {
      // What lies before the next '<' is character data of the innermost open element. With no '<'
      // left, the rest of the text is taken and the loop ends.
      size_t lt = t_.find('<', i_);
      if (lt == std::string_view::npos) lt = t_.size();
      if (!open.empty() && !CharacterData(i_, lt, open.back())) return;
      if (open.empty() && lt > textFrom && Trim(t_.substr(i_, lt - i_)).size() > 0) {
        Fail("text outside the root element", i_);
        return;
      }
      i_ = lt;
      if (i_ >= t_.size()) break;
      // Handled before tags, since '<!' would otherwise fail as a bad name. The content skips
      // CharacterData, so '<' and '&' may stand in it.
      if (StartsWith("<![CDATA[")) {
        size_t start = i_;
        if (!SkipPast("]]>", "a CDATA section")) return;
        if (open.empty() || !HoldsText(open.back())) {
          Fail("text inside <" + std::string(open.empty() ? "" : open.back()) + ">", start);
          return;
        }
        continue;
      }
      // With prolog false a document type is not skipped here; its '!' then fails as a tag name.
      if (Misc(false, &ok)) {
        if (!ok) return;
        continue;
      }
      if (StartsWith("</")) {
        // Kept so that a mismatch is reported at the start of the closing tag, not after it.
        size_t at = i_;
        i_ += 2;
        std::string_view name;
        if (!Name(&name)) return;
        SkipSpace();
        if (i_ >= t_.size() || t_[i_] != '>') {
          Fail("a closing tag that does not end with '>'", i_);
          return;
        }
        ++i_;
        // A closing tag must match the element opened last, so '<g><path></g>' fails at '</g>'.
        if (open.empty() || open.back() != name) {
          Fail("</" + std::string(name) + "> where another element is open", at);
          return;
        }
        open.pop_back();
        rootDone = open.empty();
        continue;
      }
      ++i_;  // '<'
      std::string_view name;
      if (!Name(&name)) return;
      if (open.empty() && name != "svg") {
        Fail("a root element that is not <svg>", i_);
        return;
      }
      bool empty = false;
      if (!Attributes(name, &empty)) return;
      // An empty element is never pushed, so '<svg/>' leaves the stack empty and completes the
      // root at once.
      if (!empty) open.push_back(name);
      rootDone = open.empty();
    }
    // Reached with names on the stack when the text ran out first; the innermost one is named.
    if (!open.empty()) {
      Fail("<" + std::string(open.back()) + "> never closed", t_.size());
      return;
    }
    for (;;) {  // after the root: white space, comments and processing instructions only
      SkipSpace();
      // The only way out of Document that leaves no problem recorded.
      if (i_ >= t_.size()) return;
      if (!Misc(false, &ok)) {
        Fail("something after the root element", i_);
        return;
      }
      if (!ok) return;
    }
  }

  std::string_view t_;
  size_t i_ = 0;
  std::string problem_;
  std::vector<std::string_view> seen_;
};

}  // namespace

std::string SvgProblem(std::string_view text) { return Reader(text).Problem(); }

}  // namespace platform
