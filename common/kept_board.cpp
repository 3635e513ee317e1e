/*
 * Writes a board in play as one line of text, reads it back, and decides whether it still fits its
 * level. ToText and FromText share a fixed field order, with ' ' between fields, ';' between list
 * entries, '/' between an entry's parts, ',' between cells and '.' inside a cell. FromText judges
 * only the form of the text; Check then compares the values with the level and with each other. A
 * board read from text therefore needs both steps before its indices and cells can be relied on.
 */
#include "common/kept_board.h"

#include <charconv>
#include <cstdlib>

namespace {

// ---- writing ----

void PutHex(std::string& s, std::uint64_t v, int digits) {
  // Writes the highest digit first and pads with zeros: 0x1f in 4 digits becomes "001f". Bits
  // above the given width are dropped.
  static const char* hex = "0123456789abcdef";
  for (int k = digits - 1; k >= 0; --k) s += hex[(v >> (4 * k)) & 15];
}

// Red takes the top byte and alpha the lowest, so r 255, g 128, b 0, a 255 is written "ff8000ff".
// ReadColor shifts in the same order.
void PutColor(std::string& s, eng::Color c) {
  PutHex(s, (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a, 8);
}

void PutCell(std::string& s, const Coord& c) {
  s += std::to_string(c.i);
  s += '.';
  s += std::to_string(c.j);
}

void PutCells(std::string& s, const std::vector<Coord>& cells) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k) s += ',';
    PutCell(s, cells[k]);
  }
}

// ---- reading ----

// Splits at `sep`, keeping empty pieces; an empty text has no pieces.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  // "a,,b" gives "a", "" and "b". The pieces are views into the caller's text and must not outlive
  // it.
  std::vector<std::string_view> out;
  if (text.empty()) return out;
  for (;;) {
    const std::size_t at = text.find(sep);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return out;
    text.remove_prefix(at + 1);
  }
}

// The piece must be a number to its last character: "12x", "+3" and a value too large for int
// fail. A minus sign passes, so ranges are left to Check.
bool ReadInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The width must be exact, so a value cut short is refused instead of being read as a smaller
// number.
bool ReadHex(std::string_view s, std::size_t digits, std::uint64_t& out) {
  if (s.size() != digits) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ReadColor(std::string_view s, eng::Color& out) {
  std::uint64_t v = 0;
  if (!ReadHex(s, 8, v)) return false;
  out = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
         static_cast<std::uint8_t>(v)};
  return true;
}

bool ReadFlag(std::string_view s, bool& out) {
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

bool ReadCell(std::string_view s, Coord& out) {
  const std::size_t dot = s.find('.');
  return dot != std::string_view::npos && ReadInt(s.substr(0, dot), out.i) && ReadInt(s.substr(dot + 1), out.j);
}

// Empty text succeeds with no cells; whether that is acceptable is for Check to say.
bool ReadCells(std::string_view s, std::vector<Coord>& out) {
  for (std::string_view piece : Split(s, ',')) {
    Coord c;
    if (!ReadCell(piece, c)) return false;
    out.push_back(c);
  }
  return true;
}

// Each list entry is pieces joined by '/', `n` of them.
template <class Fn>
bool ReadList(std::string_view s, std::size_t n, Fn&& each) {
  // An empty list succeeds without calling `each`. The count is tested first, so `each` may index
  // its n parts freely.
  for (std::string_view entry : Split(s, ';')) {
    const std::vector<std::string_view> parts = Split(entry, '/');
    if (parts.size() != n || !each(parts)) return false;
  }
  return true;
}

// ---- checking ----

bool OnGrid(const Coord& c, int rows, int cols) { return c.i >= 0 && c.i < rows && c.j >= 0 && c.j < cols; }

// Diagonal steps count, giving up to eight neighbours; the sum above 0 rules out the cell itself.
bool Neighbours(const Coord& a, const Coord& b) {
  const int di = std::abs(a.i - b.i);
  const int dj = std::abs(a.j - b.j);
  return di <= 1 && dj <= 1 && di + dj > 0;
}

// "" when the cells are on the grid, distinct, and each beside the one before.
std::string ChainProblem(const std::vector<Coord>& cells, int rows, int cols) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (!OnGrid(cells[k], rows, cols)) return "a cell off the grid";
    if (k > 0 && !Neighbours(cells[k - 1], cells[k])) return "not a chain of neighbours";
    for (std::size_t m = 0; m < k; ++m)
      if (cells[m] == cells[k]) return "a cell twice";
  }
  return "";
}

// The digits lie row by row: with 5 columns, cell 2.3 is index 2 * 5 + 3 = 13. The cells must
// already be known to be on the grid, so Check runs ChainProblem before this.
std::string Spelled(const std::string& digits, const std::vector<Coord>& cells, int cols) {
  std::string s;
  for (const Coord& c : cells) s += digits[static_cast<std::size_t>(c.i * cols + c.j)];
  return s;
}

}  // namespace

std::uint64_t KeptBoard::HashList(const std::vector<std::string>& targetStrs) {
  // FNV-1a over the entries, each closed by a byte no entry holds.
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto add = [&h](unsigned char c) {
    h ^= c;
    h *= 0x100000001b3ull;
  };
  for (const std::string& s : targetStrs) {
    for (char c : s) add(static_cast<unsigned char>(c));
    // Without the closing byte, {"12", "3"} and {"1", "23"} would feed the same bytes and give the
    // same hash.
    add(0);
  }
  return h;
}

// The order of the fields must stay that of kKeys in FromText, which reads them by position.
// Values are not escaped, so digits and target strings must hold none of the separators. A list
// with no entries leaves just its key, as in " F=".
std::string KeptBoard::ToText() const {
  std::string s;
  s.reserve(1024);
  s += "v" + std::to_string(kVersion);
  s += " L=" + std::to_string(level);
  s += " H=";
  PutHex(s, listHash, 16);
  s += " R=" + std::to_string(rows) + " C=" + std::to_string(cols);
  s += " G=" + digits;
  s += lettersCleared ? " Z=1" : " Z=0";
  s += " T=";
  for (std::size_t k = 0; k < targets.size(); ++k) {
    if (k) s += ';';
    s += targets[k].str;
    s += targets[k].found ? "/1/" : "/0/";
    PutCells(s, targets[k].cells);
  }
  s += " F=";
  for (std::size_t k = 0; k < trails.size(); ++k) {
    if (k) s += ';';
    s += std::to_string(trails[k].target) + "/";
    PutCells(s, trails[k].cells);
  }
  s += " B=";
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (k) s += ';';
    s += labels[k].done ? "1/" : "0/";
    PutColor(s, labels[k].color);
  }
  s += " D=";
  for (std::size_t k = 0; k < colors.size(); ++k) {
    if (k) s += ';';
    PutCell(s, colors[k].cell);
    s += '/';
    PutColor(s, colors[k].color);
  }
  s += " S=";
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const Segment& g = segments[k];
    if (k) s += ';';
    s += std::to_string(g.group) + "." + std::to_string(g.index) + "/";
    PutCell(s, g.from);
    s += '/';
    PutCell(s, g.to);
    s += '/';
    PutColor(s, g.color);
    s += "/" + std::to_string(g.order);
  }
  s += " X=" + std::to_string(testIndex);
  return s;
}

// Resets `out` first, so nothing of an earlier board remains. On failure `why` gives the reason
// and `out` may be partly filled; use it only when the result is true.
bool KeptBoard::FromText(std::string_view text, KeptBoard& out, std::string& why) {
  out = KeptBoard{};
  // Tested before any splitting, which bounds the work and memory spent on an oversized text.
  if (text.size() > kMaxText) {
    why = "larger than " + std::to_string(kMaxText) + " bytes";
    return false;
  }
  std::vector<std::string_view> fields = Split(text, ' ');
  const std::string version = "v" + std::to_string(kVersion);
  // The version comes before the field count, so a text in another format is reported by its
  // version and not as damaged.
  if (fields.empty() || fields[0] != version) {
    why = fields.empty() || fields[0].empty() || fields[0][0] != 'v' ? "no format version"
                                                                     : "format version " + std::string(fields[0]);
    return false;
  }
  static constexpr std::string_view kKeys = "LHRCGZTFBDSX";
  // Twelve keys and the version make 13 pieces; a stray space inside a value adds a piece and is
  // refused here.
  if (fields.size() != kKeys.size() + 1) {
    why = "damaged (" + std::to_string(fields.size() - 1) + " fields)";
    return false;
  }
  auto bad = [&why](const char* what) {
    why = std::string("damaged ") + what;
    return false;
  };
  // Checks each key in its place and strips it, leaving the bare value: v[1] is the level, v[12]
  // the test index. A length of 2 is enough, since an empty list is written as its key and '='
  // alone.
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    const std::string_view f = fields[k + 1];
    if (f.size() < 2 || f[0] != kKeys[k] || f[1] != '=') return bad("field order");
    fields[k + 1] = f.substr(2);
  }
  const auto& v = fields;
  std::uint64_t hash = 0;
  if (!ReadInt(v[1], out.level) || !ReadHex(v[2], 16, hash) || !ReadInt(v[3], out.rows) || !ReadInt(v[4], out.cols))
    return bad("header");
  out.listHash = hash;
  out.digits = std::string(v[5]);
  if (!ReadFlag(v[6], out.lettersCleared)) return bad("letters flag");
  // "123/1/0.0,0.1,0.2" is target 123, found, on the first three cells of the top row.
  if (!ReadList(v[7], 3, [&out](const std::vector<std::string_view>& p) {
        Target t;
        t.str = std::string(p[0]);
        if (!ReadFlag(p[1], t.found) || !ReadCells(p[2], t.cells)) return false;
        out.targets.push_back(std::move(t));
        return true;
      }))
    return bad("targets");
  if (!ReadList(v[8], 2, [&out](const std::vector<std::string_view>& p) {
        Trail t;
        if (!ReadInt(p[0], t.target) || !ReadCells(p[1], t.cells)) return false;
        out.trails.push_back(std::move(t));
        return true;
      }))
    return bad("trails");
  if (!ReadList(v[9], 2, [&out](const std::vector<std::string_view>& p) {
        Label l;
        if (!ReadFlag(p[0], l.done) || !ReadColor(p[1], l.color)) return false;
        out.labels.push_back(l);
        return true;
      }))
    return bad("labels");
  if (!ReadList(v[10], 2, [&out](const std::vector<std::string_view>& p) {
        CellColor c;
        if (!ReadCell(p[0], c.cell) || !ReadColor(p[1], c.color)) return false;
        out.colors.push_back(c);
        return true;
      }))
    return bad("digit colours");
  if (!ReadList(v[11], 5, [&out](const std::vector<std::string_view>& p) {
        Segment g;
        // The group and index are written like a cell, so ReadCell reads them too: in
        // "2.5/0.1/0.2/ff8000ff/3" the group is 2, the index 5, the line runs from 0.1 to 0.2, and
        // the order is 3.
        Coord gk;
        if (!ReadCell(p[0], gk) || !ReadCell(p[1], g.from) || !ReadCell(p[2], g.to) || !ReadColor(p[3], g.color) ||
            !ReadInt(p[4], g.order))
          return false;
        g.group = gk.i;
        g.index = gk.j;
        out.segments.push_back(g);
        return true;
      }))
    return bad("segments");
  if (!ReadInt(v[12], out.testIndex)) return bad("test index");
  return true;
}

// Returns an empty string when the board fits the level, otherwise the first mismatch. The order
// matters: grid size and digit count are settled before any cell is used as an index into the
// digits. lv.targetStrs must point to a list.
std::string KeptBoard::Check(const Level& lv) const {
  if (listHash != lv.listHash) return "the level's targets have changed";
  if (rows != lv.rows || cols != lv.cols) return "a grid of another size";
  if (digits.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) return "digits missing";
  for (char c : digits)
    if (c < '0' || c > '9') return "a cell without a digit";

  // The placed targets: the level's, in its order, each on its own cells.
  const std::vector<std::string>& strs = *lv.targetStrs;
  if (targets.empty()) return "no targets";
  // `next` only moves forward, so the kept targets must follow the level's order but may leave
  // some out. For a level of 12, 34, 56, the list 12, 56 passes, while 56, 12 fails because
  // nothing is left after 56.
  std::size_t next = 0;
  for (const Target& t : targets) {
    while (next < strs.size() && strs[next] != t.str) ++next;
    if (next == strs.size()) return "a target the level does not have";
    ++next;
    // Each digit needs a cell of its own, so the counts must agree before the spelling is
    // compared.
    if (t.cells.size() != t.str.size()) return "a target's cells do not match its digits";
    if (std::string why = ChainProblem(t.cells, rows, cols); !why.empty()) return "a target's cells: " + why;
    if (Spelled(digits, t.cells, cols) != t.str) return "wrong digits under a placed target";
  }

  // Found trails: one per found target, each spelling it.
  std::vector<bool> seen(targets.size(), false);
  for (const Trail& tr : trails) {
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    if (tr.target < 0 || static_cast<std::size_t>(tr.target) >= targets.size()) return "a trail of no target";
    const Target& t = targets[static_cast<std::size_t>(tr.target)];
    if (!t.found) return "a trail of a target not found";
    if (seen[static_cast<std::size_t>(tr.target)]) return "a target found twice";
    seen[static_cast<std::size_t>(tr.target)] = true;
    if (tr.cells.empty() || tr.cells.size() > static_cast<std::size_t>(lv.maxPathLen)) return "a trail too long";
    if (std::string why = ChainProblem(tr.cells, rows, cols); !why.empty()) return "a found trail: " + why;
    // Only the spelling has to agree: the trail may run over other cells than those the target was
    // placed on.
    if (Spelled(digits, tr.cells, cols) != t.str) return "wrong digits under a found trail";
  }
  // Each trail has been shown to belong to a different found target, so equal counts mean that
  // every found target has its trail.
  std::size_t found = 0;
  for (const Target& t : targets) found += t.found ? 1 : 0;
  if (found != trails.size()) return "a found target without its trail";
  // At least one target must still be open; a finished board is refused.
  if (found == targets.size()) return "every target is found";
  if (trails.size() > lv.groupSizes.size()) return "more trails than line groups";

  if (labels.size() != lv.labels) return "labels missing";
  for (const CellColor& c : colors)
    if (!OnGrid(c.cell, rows, cols)) return "a coloured cell off the grid";
  for (const Segment& g : segments) {
    // The tests run left to right, so the group is known to be valid before it picks a size from
    // groupSizes.
    if (g.group < 0 || static_cast<std::size_t>(g.group) >= lv.groupSizes.size() || g.index < 0 ||
        static_cast<std::size_t>(g.index) >= lv.groupSizes[static_cast<std::size_t>(g.group)])
      return "a segment outside the pools";
    if (!OnGrid(g.from, rows, cols) || !OnGrid(g.to, rows, cols)) return "a segment off the grid";
    if (!Neighbours(g.from, g.to)) return "a segment between cells that are not neighbours";
    if (g.order < -1000 || g.order > 1000) return "a segment's drawing order";
  }
  // The index may equal the number of targets, one past the last: with 8 targets, 0 to 8 pass.
  if (testIndex < 0 || static_cast<std::size_t>(testIndex) > targets.size()) return "the test index";
  return "";
}
