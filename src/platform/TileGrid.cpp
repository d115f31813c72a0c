/*
 * Stores tile ids in one row-by-row array and reduces them to rectangles. Merge works in two
 * passes over At: it first cuts each row into horizontal runs, then stretches each run downwards
 * over identical runs and marks those as used.
 */
#include "platform/TileGrid.h"

#include <utility>

namespace paso {

TileGrid::TileGrid(int columns, int rows, std::vector<std::int32_t> ids)
    : columns_(columns), rows_(rows), ids_(std::move(ids)) {
    // Makes the array match the grid: missing cells become 0, surplus ids are dropped, and a
    // non-positive side leaves no cells. At relies on this, as it checks only column and row.
    ids_.resize(static_cast<std::size_t>(columns_ > 0 && rows_ > 0 ? columns_ * rows_ : 0), 0);
}

std::int32_t TileGrid::At(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return ids_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

// Tells whether no cell holds a tile, so a sized grid full of zeros is empty too.
bool TileGrid::empty() const {
    for (std::int32_t id : ids_) {
        if (id != 0) return false;
    }
    return true;
}

std::vector<TileGrid::Rect> TileGrid::Merge(
    const std::function<bool(std::int32_t)>& joins,
    const std::function<bool(std::int32_t, std::int32_t)>& same) const {
    // Runs of each row, then a run grows downwards while the row below has the same run.
    struct Run {
        int column, columns;
        std::int32_t first;
    };
    std::vector<std::vector<Run>> runs(static_cast<std::size_t>(rows_));
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_;) {
            const std::int32_t id = At(column, row);
            if (!joins(id)) {
                ++column;
                continue;
            }
            // Each further cell is compared with the run's first id, not with its left neighbour.
            int end = column + 1;
            while (end < columns_ && joins(At(end, row)) && same(id, At(end, row))) ++end;
            runs[static_cast<std::size_t>(row)].push_back({column, end - column, id});
            column = end;
        }
    }
    std::vector<Rect> out;
    for (int row = 0; row < rows_; ++row) {
        // With equal runs {0, 3} in rows 0 and 1, row 0 yields the rectangle {0, 0, 3, 2}, and the
        // zeroed run of row 1 is skipped when its turn comes.
        for (const Run& run : runs[static_cast<std::size_t>(row)]) {
            if (run.columns == 0) continue;
            int rows = 1;
            for (int below = row + 1; below < rows_; ++below) {
                bool merged = false;
                for (Run& next : runs[static_cast<std::size_t>(below)]) {
                    if (next.columns > 0 && next.column == run.column && next.columns == run.columns &&
                        same(run.first, next.first)) {
                        next.columns = 0;
                        merged = true;
                        break;
                    }
                }
                // A gap or a run of another width ends the rectangle, which keeps it free of cells
                // that `joins` refused.
                if (!merged) break;
                ++rows;
            }
            out.push_back({run.column, row, run.columns, rows});
        }
    }
    return out;
}

}  // namespace paso
