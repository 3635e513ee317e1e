#pragma once
#include <cstddef>
#include <vector>

// A rows x cols array indexed [i, j] (row i, column j), stored row-major.
// An empty grid stands for "not created yet".
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool exists() const { return !cells_.empty(); }
  bool contains(int i, int j) const { return i >= 0 && i < rows_ && j >= 0 && j < cols_; }
  // vector's own reference types, so that Grid<bool> works too.
  typename std::vector<T>::reference operator()(int i, int j) {
    return cells_[static_cast<std::size_t>(i * cols_ + j)];
  }
  typename std::vector<T>::const_reference operator()(int i, int j) const {
    return cells_[static_cast<std::size_t>(i * cols_ + j)];
  }
  typename std::vector<T>::iterator begin() { return cells_.begin(); }
  typename std::vector<T>::iterator end() { return cells_.end(); }
  typename std::vector<T>::const_iterator begin() const { return cells_.begin(); }
  typename std::vector<T>::const_iterator end() const { return cells_.end(); }

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> cells_;
};
