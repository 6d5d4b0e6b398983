#pragma once
// The list sort of every move list: an unstable introspective sort (insertion sort for small partitions,
// median-of-three quicksort, heap sort past the depth limit). The engines break ties by list order, so the
// exact order of equal elements is part of the behaviour; keep every step as it is.
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace rules {

template <typename T, typename Less>
class ktListSorter {
  public:
    ktListSorter(std::vector<T>& v, Less less) : _v(v), _less(less) {}

    void run() {
        const int n = static_cast<int>(_v.size());
        if (n < 2) return;
        const int depth = 2 * (static_cast<int>(std::bit_width(static_cast<unsigned>(n))) - 1 + 1);
        sort(0, n - 1, depth);
    }

  private:
    std::vector<T>& _v;
    Less _less;

    void swap(int i, int j) { std::swap(_v[i], _v[j]); }
    void swapIfGreater(int i, int j) {
        if (i != j && _less(_v[j], _v[i])) swap(i, j);
    }

    void sort(int lo, int hi, int depth) {
        while (hi > lo) {
            const int size = hi - lo + 1;
            if (size <= 16) {
                if (size == 2) {
                    swapIfGreater(lo, hi);
                } else if (size == 3) {
                    swapIfGreater(lo, hi - 1);
                    swapIfGreater(lo, hi);
                    swapIfGreater(hi - 1, hi);
                } else {
                    insertionSort(lo, hi);
                }
                return;
            }
            if (depth == 0) {
                heapSort(lo, hi);
                return;
            }
            --depth;
            const int p = partition(lo, hi);
            sort(p + 1, hi, depth);
            hi = p - 1;
        }
    }

    int partition(int lo, int hi) {
        const int mid = lo + (hi - lo) / 2;
        swapIfGreater(lo, mid);
        swapIfGreater(lo, hi);
        swapIfGreater(mid, hi);
        const T pivot = _v[mid];
        swap(mid, hi - 1);
        int left = lo;
        int right = hi - 1;
        while (left < right) {
            while (_less(_v[++left], pivot)) {
            }
            while (_less(pivot, _v[--right])) {
            }
            if (left >= right) break;
            swap(left, right);
        }
        if (left != hi - 1) swap(left, hi - 1);
        return left;
    }

    void insertionSort(int lo, int hi) {
        for (int i = lo; i < hi; ++i) {
            T t = _v[i + 1];
            int j = i;
            while (j >= lo && _less(t, _v[j])) {
                _v[j + 1] = _v[j];
                --j;
            }
            _v[j + 1] = t;
        }
    }

    // Positions 1..m of the heap map to lo..hi.
    void heapSort(int lo, int hi) {
        const int m = hi - lo + 1;
        for (int i = m / 2; i >= 1; --i) sift(lo, i, m);
        for (int i = m; i > 1; --i) {
            swap(lo, lo + i - 1);
            sift(lo, 1, i - 1);
        }
    }

    void sift(int lo, int i, int m) {
        T d = _v[lo + i - 1];
        while (i <= m / 2) {
            int c = 2 * i;
            if (c < m && _less(_v[lo + c - 1], _v[lo + c])) ++c;
            if (!_less(d, _v[lo + c - 1])) break;
            _v[lo + i - 1] = _v[lo + c - 1];
            i = c;
        }
        _v[lo + i - 1] = d;
    }
};

// Sorts v with the comparison less(a, b) ("a before b").
template <typename T, typename Less>
void ktListSort(std::vector<T>& v, Less less) {
    ktListSorter<T, Less>(v, less).run();
}

}  // namespace rules
