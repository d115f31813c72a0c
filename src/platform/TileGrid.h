#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace paso {

// A rectangular grid of tile ids read from a tile-map layer (row 0 at the top, 0 = no tile), and the
// merging of its tiles into as few rectangles as possible: one collider or one tiled sprite per
// rectangle instead of one per tile, and no seams inside a floor for a sliding body to catch on.
class TileGrid {
public:
    // Cells in tiles, row 0 at the top of the grid.
    struct Rect {
        int column = 0;
        int row = 0;
        int columns = 0;
        int rows = 0;
    };

    TileGrid() = default;
    TileGrid(int columns, int rows, std::vector<std::int32_t> ids);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // 0 outside the grid.
    std::int32_t At(int column, int row) const;
    bool empty() const;

    // Rectangles covering exactly the cells whose id `joins` accepts; two cells share a rectangle
    // only when `joins` accepts both and `same` says they belong together. Rows are merged first (a
    // floor is one rectangle across its whole run), then equal runs of consecutive rows.
    std::vector<Rect> Merge(const std::function<bool(std::int32_t)>& joins,
                            const std::function<bool(std::int32_t, std::int32_t)>& same) const;

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::int32_t> ids_;
};

}  // namespace paso
