#pragma once

// A grid cell: row i (0 = top), column j (0 = left).
struct Coord {
  int i = 0;
  int j = 0;
  Coord() = default;
  Coord(int _i, int _j) : i(_i), j(_j) {}
  friend bool operator==(const Coord& a, const Coord& b) { return a.i == b.i && a.j == b.j; }
};
