/*
 * Splits a string with bold and colour tags into runs of uniform style. ParseRange walks a range,
 * gathers plain characters in a literal and recurses into the inside of a tag pair with the
 * changed style. A tag takes effect only if its closing tag is found within the same range;
 * otherwise its characters remain visible text.
 */
#include "engine/ui/text_markup.h"

namespace engine {

namespace {

// Position of the close tag that matches an open tag ending at `from`, or npos.
size_t MatchingClose(const std::string& s, size_t from, size_t end, const std::string& open,
                     const std::string& close) {
  // Counts nested tags of the same kind, so an outer tag pairs with the outer close and not with
  // the first one met. Other kinds of tag are stepped over as plain characters.
  int depth = 1;
  size_t i = from;
  while (i < end) {
    if (s.compare(i, close.size(), close) == 0 && i + close.size() <= end) {
      if (--depth == 0) return i;
      i += close.size();
    } else if (s.compare(i, open.size(), open) == 0) {
      ++depth;
      i += open.size();
    } else {
      ++i;
    }
  }
  return std::string::npos;
}

// Joins text to the previous run when the style matches, so redundant tags do not split it. The
// literal is emptied for reuse.
void Emit(std::vector<TextRun>& out, std::string& literal, Color c, bool b) {
  if (literal.empty()) return;
  if (!out.empty() && out.back().color == c && out.back().bold == b)
    out.back().text += literal;
  else
    out.push_back({literal, c, b});
  literal.clear();
}

void ParseRange(const std::string& s, size_t begin, size_t end, Color c, bool b,
                std::vector<TextRun>& out) {
  std::string literal;
  size_t i = begin;
  while (i < end) {
    if (s[i] == '<') {
      if (s.compare(i, 7, "<color=") == 0) {
        const size_t gt = s.find('>', i);
        Color nc;
        // Bounding the search by end keeps a nested tag from borrowing characters beyond its
        // enclosing pair.
        if (gt != std::string::npos && gt < end &&
            Color::TryParseHtml(s.substr(i + 7, gt - i - 7), &nc)) {
          const size_t close = MatchingClose(s, gt + 1, end, "<color=", "</color>");
          if (close != std::string::npos) {
            // Text gathered so far must go out before the recursion, or it would land behind the
            // tagged text.
            Emit(out, literal, c, b);
            ParseRange(s, gt + 1, close, nc, b, out);
            i = close + 8;
            continue;
          }
        }
      } else if (s.compare(i, 3, "<b>") == 0) {
        const size_t close = MatchingClose(s, i + 3, end, "<b>", "</b>");
        if (close != std::string::npos) {
          Emit(out, literal, c, b);
          ParseRange(s, i + 3, close, c, true, out);
          i = close + 4;
          continue;
        }
      }
    }
    // Reached by ordinary characters and by the opening bracket of a tag that was not accepted;
    // the rest of that tag follows one character at a time.
    literal += s[i++];
  }
  Emit(out, literal, c, b);
}

}  // namespace

std::vector<TextRun> TextMarkup::Parse(const std::string& text, Color base, bool base_bold,
                                       bool rich) {
  std::vector<TextRun> out;
  if (!rich) {
    if (!text.empty()) out.push_back({text, base, base_bold});
    return out;
  }
  ParseRange(text, 0, text.size(), base, base_bold, out);
  return out;
}

// The colour and weight passed here do not affect the result, since just the text of the runs is
// joined.
std::string TextMarkup::Strip(const std::string& text) {
  std::string out;
  for (const TextRun& r : Parse(text, Color::white(), false)) out += r.text;
  return out;
}

}  // namespace engine
